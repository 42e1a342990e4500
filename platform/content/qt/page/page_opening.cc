#include "platform/content/qt/page/page_opening.h"

#include <QWebEngineUrlRequestInterceptor>

#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/network/profile_interceptor.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/web_contents_delegate.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

// The opener may hold on to its new window without ever deciding, so the held requests are few.
constexpr size_t kMaxHeldRequests = 64;

// Fails whatever a refused page still asks for until it is gone. Its target's session, and with it
// the hold, may go first: the opener's renderer only then asks for the page's document.
class RequestBlocker final : public QWebEngineUrlRequestInterceptor {
 public:
  explicit RequestBlocker(QObject& page) : QWebEngineUrlRequestInterceptor(&page) {}

 private:
  void interceptRequest(QWebEngineUrlRequestInfo& request) override { request.block(true); }
};

}  // namespace

PageOpening::PageOpening(EnginePage& page, Request request)
    : page_(page), request_(std::move(request)) {}

// The requests still held fail with their pauses. The profile, which outlives its pages, goes on
// failing the document for a while.
PageOpening::~PageOpening() {
  if (refused_by_) refused_by_->RefusedPageGone(request_.url, refused_opener_);
}

void PageOpening::TargetAttached(DevToolsTarget& target) {
  if (state_ != State::kUndecided || target_) return;
  target_ = &target;
  FetchPatterns::Of(target).Set(FetchPatterns::User::kOpenedPage, {{}},
                                std::bind_front(&PageOpening::Held, this));
  // A page that a link opens, or a script without access to its opener, has no renderer until its
  // document's request goes on, if it makes one. That request comes at once and is held, and the
  // decision follows it (see Held), so that the page goes only once the engine has been told to
  // fail it. A script's blank page is ready without.
  if (!target.opener_id().empty()) page_.RunInOrder(lifetime_.Guard([this] { Decide(); }));
}

void PageOpening::Held(const base::Value& paused, RequestPause& pause) {
  // A pause that is not released goes on.
  if (state_ == State::kRefused) return pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
  if (state_ == State::kResumed) return;
  if (held_.size() >= kMaxHeldRequests) return pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
  held_.emplace_back(paused, std::move(pause));
  if (held_.size() == 1 && AwaitsItsDocument())
    Engine::Get().AfterRoundTrip(lifetime_.Guard([this] { Decide(); }));
}

bool PageOpening::AwaitsItsDocument() const {
  return target_->opener_id().empty() || !target_->can_access_opener();
}

void PageOpening::Decide() {
  if (state_ != State::kUndecided || !target_) return;
  const auto opener = request_.opener.lock();
  if (!opener || opener->IsBeingDestroyed()) return Refuse();
  // Only a script's page has an opener in the engine's eyes.
  if (target_->opener_id().empty()) return OpenElsewhere(*opener);

  const auto delegate = [&] {
    return opener->IsBeingDestroyed() ? nullptr : opener->GetDelegate();
  };
  // Each call may have destroyed either page, or taken the delegate away.
  const auto gone = [&] { return page_.IsBeingDestroyed() || state_ != State::kUndecided; };
  const std::string frame_name = opener->TakeWindowName();

  if (!delegate() || !delegate()->ShouldCreateWebContents(*opener, WindowContainerType::kNormal,
                                                          frame_name, request_.url)) {
    return Refuse();
  }
  if (gone()) return;
  if (!delegate()) return Refuse();
  delegate()->WebContentsCreated(*opener, page_, request_.url, frame_name);
  if (gone()) return;
  if (!delegate()) return Refuse();
  const bool resume = delegate()->ShouldResumeRequestsForCreatedWindow();
  bool was_blocked = false;
  delegate()->AddNewContents(*opener, page_, request_.disposition, request_.bounds,
                             request_.user_gesture, was_blocked);
  if (gone()) return;
  // Ended here, not by whoever refused it, it asks no server for its document.
  if (was_blocked) return Refuse();
  if (resume) Resume();
}

void PageOpening::Resume() {
  if (state_ != State::kUndecided) return;
  state_ = State::kResumed;
  auto held = std::exchange(held_, {});
  if (!target_) return;
  // The users after us, such as the profile's hooks, have their say.
  FetchPatterns& patterns = FetchPatterns::Of(*target_);
  patterns.Set(FetchPatterns::User::kOpenedPage, {}, nullptr);
  for (auto& [paused, pause] : held)
    patterns.PassOn(FetchPatterns::User::kOpenedPage, paused, std::move(pause));
}

void PageOpening::OpenElsewhere(EnginePage& opener) {
  const OpenURLParams params{.url = request_.url,
                             .referrer = opener.GetLastCommittedURL(),
                             .disposition = request_.disposition,
                             .user_gesture = request_.user_gesture};
  if (WebContentsDelegate* const delegate = opener.GetDelegate())
    delegate->OpenURLFromTab(opener, params);
  if (state_ == State::kUndecided && !page_.IsBeingDestroyed()) Refuse();
}

void PageOpening::Refuse() {
  if (state_ == State::kRefused) return;
  state_ = State::kRefused;
  for (auto& [paused, pause] : held_) pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
  held_.clear();
  // A page that has no renderer yet has only its document's request, which is held. Requests that
  // are held when their session goes are let go, so the page waits for the engine to have failed
  // them.
  if (!target_ || AwaitsItsDocument())
    return Engine::Get().AfterRoundTrip(lifetime_.Guard([this] { page_.Destroy(); }));
  // The engine outlives a page that it closes unasked, and the opener's renderer may still ask for
  // its document. So the renderer closes it, and the hold stays until then; the profile fails the
  // document even after that.
  if ((refused_by_ = page_.profile().GetUserData<ProfileInterceptor>())) {
    const auto opener = request_.opener.lock();
    refused_opener_ = opener ? opener->GetLastCommittedURL() : GURL();
    refused_by_->RefuseDocument(request_.url, refused_opener_);
  }
  QtPage& qt_page = page_.qt_page();
  delete qt_page.findChild<QWebEngineUrlRequestInterceptor*>();
  qt_page.setUrlRequestInterceptor(new RequestBlocker(qt_page));
  qt_page.triggerAction(QtPage::RequestClose);
}

}  // namespace content
