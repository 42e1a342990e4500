#include "platform/content/windowless_host.h"

#include <QPointer>
#include <QWidget>

#include "platform/content/web_contents.h"
#include "platform/ui/qt/widget_view.h"

namespace content {
namespace {

class WindowlessHost {
 public:
  static constexpr std::string_view kUserDataKey = "WindowlessHost";

  explicit WindowlessHost(QWidget& view) : view_(&view) {
    widget_.setAttribute(Qt::WA_DontShowOnScreen);
    widget_.resize(kSize);
    view.setParent(&widget_);
    view.resize(kSize);
    view.show();
    widget_.show();
  }

  // The page owns its view.
  ~WindowlessHost() {
    if (view_) view_->setParent(nullptr);
  }

 private:
  static constexpr QSize kSize{800, 600};

  QWidget widget_;
  QPointer<QWidget> view_;
};

}  // namespace

void HostWithoutWindow(WebContents& page) {
  page.SetUserData(std::make_unique<WindowlessHost>(ui::WidgetView::WidgetOf(page.GetView())));
}

}  // namespace content
