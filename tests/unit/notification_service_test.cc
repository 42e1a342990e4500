#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>

#include "platform/content/browser_context.h"
#include "sanvo/browser/notifications/notification.h"
#include "sanvo/browser/notifications/notification_delegate.h"
#include "sanvo/browser/notifications/notification_presenter.h"
#include "sanvo/browser/notifications/platform_notification_service.h"

namespace sanvo {
namespace {

using testing::ElementsAre;

// The notifications here never reach a context.
class UnusedContext final : public content::BrowserContext {
 public:
  ~UnusedContext() override { ShutdownEngineProfile(); }

  std::filesystem::path GetPath() const override { return {}; }
  bool IsOffTheRecord() const override { return true; }
  net::URLRequestContext& GetRequestContext() override { std::abort(); }
  content::DownloadManagerDelegate& GetDownloadManagerDelegate() override { std::abort(); }
  content::PermissionManager& GetPermissionManager() override { std::abort(); }
};

// What the page hears, and whether the engine still has its notification.
struct PageLog {
  std::vector<std::string> events;
  bool released = false;
};

class PageNotification final : public content::DesktopNotificationDelegate {
 public:
  explicit PageNotification(PageLog& log) : log_(log) {}
  ~PageNotification() override { log_.released = true; }

  void NotificationDisplayed() override { log_.events.push_back("show"); }
  void NotificationClosed() override { log_.events.push_back("close"); }
  void NotificationClick() override { log_.events.push_back("click"); }

 private:
  PageLog& log_;
};

// Shows at once, and can be clicked.
class ShownNotification final : public Notification {
 public:
  using Notification::Notification;

  void Show(const std::string& title, const std::string& body, const std::string& tag,
            const gfx::Image& icon) override {
    title_ = title;
    delegate()->NotificationDisplayed();
  }
  void Dismiss() override {
    delegate()->NotificationClosed();
    Destroy();
  }
  void Click() {
    delegate()->NotificationClick();
    Destroy();
  }

  const std::string& title() const { return title_; }

 private:
  std::string title_;
};

class Presenter final : public NotificationPresenter {
 public:
  Presenter() : NotificationPresenter([] { return "Test"; }) {}

  ShownNotification* last = nullptr;

 private:
  std::unique_ptr<Notification> CreateNotificationObject(NotificationDelegate* delegate) override {
    auto notification = std::make_unique<ShownNotification>(delegate, this);
    last = notification.get();
    return notification;
  }
};

// Keeps each question until the test answers it.
class Service final : public PlatformNotificationService {
 public:
  Presenter presenter;
  std::vector<std::function<void(bool)>> questions;

 private:
  void CheckAllowed(content::BrowserContext&, const GURL&,
                    std::function<void(bool)> done) override {
    questions.push_back(std::move(done));
  }
  NotificationPresenter* GetPresenter() override { return &presenter; }
};

class NotificationServiceTest : public testing::Test {
 protected:
  std::function<void()> Display(PageLog& log, std::string title = "Title") {
    return service_.DisplayNotification(context_, GURL("https://site.test/"), {.title = title}, {},
                                        std::make_unique<PageNotification>(log));
  }

  // Made before the service, so that the notifications it still holds at the end report to a log
  // that is there.
  PageLog& NewLog() { return logs_.emplace_back(); }

  std::deque<PageLog> logs_;
  UnusedContext context_;
  Service service_;
};

TEST_F(NotificationServiceTest, ShowsWhatIsAllowedAndReleasesWhatIsNot) {
  PageLog &denied = NewLog(), &allowed = NewLog(), &again = NewLog();
  // The engine keeps its way to take a notification back while it has the notification.
  const std::function<void()> cancels[] = {
      Display(denied, "Denied"), Display(allowed, "Allowed"),
      Display(again, "Allowed"),  // The same title and no tag: a new notification all the same.
  };
  service_.questions[0](false);
  EXPECT_TRUE(denied.released);
  EXPECT_TRUE(denied.events.empty());
  service_.questions[1](true);
  service_.questions[2](true);
  EXPECT_EQ(service_.presenter.size(), 2u);
  EXPECT_EQ(service_.presenter.last->title(), "Allowed");
  EXPECT_THAT(allowed.events, ElementsAre("show"));
  EXPECT_FALSE(allowed.released);

  service_.presenter.last->Click();
  EXPECT_THAT(again.events, ElementsAre("show", "click"));
  EXPECT_TRUE(again.released);
  EXPECT_EQ(service_.presenter.size(), 1u);
}

TEST_F(NotificationServiceTest, TheEnginesCancelDismissesOnlyWhatStillShows) {
  PageLog &clicked = NewLog(), &cancelled = NewLog(), &early = NewLog();
  const std::function<void()> cancel_clicked = Display(clicked);
  const std::function<void()> cancel_shown = Display(cancelled);
  service_.questions[0](true);
  service_.presenter.last->Click();
  cancel_clicked();
  EXPECT_THAT(clicked.events, ElementsAre("show", "click"));

  service_.questions[1](true);
  cancel_shown();
  EXPECT_THAT(cancelled.events, ElementsAre("show", "close"));
  EXPECT_TRUE(cancelled.released);

  // Taken back before the answer, or let go of: it never shows.
  Display(early)();
  service_.questions[2](true);
  EXPECT_TRUE(early.events.empty());
  EXPECT_TRUE(early.released);
  EXPECT_EQ(service_.presenter.size(), 0u);
}

TEST_F(NotificationServiceTest, ThePresenterEndsWhatIsLeft) {
  PageLog& log = NewLog();
  {
    Service service;
    const std::function<void()> cancel = service.DisplayNotification(
        context_, GURL("https://site.test/"), {}, {}, std::make_unique<PageNotification>(log));
    service.questions[0](true);
  }
  EXPECT_TRUE(log.released);
}

}  // namespace
}  // namespace sanvo
