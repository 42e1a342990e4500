#include "platform/content/windowless_host.h"

#include "platform/content/web_contents.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"

namespace content {
namespace {

// A window that is never shown: the engine runs its page as if it were on the screen, as it does
// for a hidden window's.
class WindowlessHost final : public ui::WindowDelegate {
 public:
  static constexpr std::string_view kUserDataKey = "WindowlessHost";

  explicit WindowlessHost(WebContents& page)
      : window_(ui::Window::Create({.contents = page.GetView(), .has_frame = false}, *this)) {
    window_->SetBounds({0, 0, 800, 600});
  }
  ~WindowlessHost() { window_->Close(); }

 private:
  // ui::WindowDelegate:
  void OnCloseRequested() override {}
  void OnActivationChanged(bool active) override {}
  void OnShowStateChanged() override {}
  void OnMoved() override {}
  void OnResized() override {}
  void OnAppCommand(ui::AppCommand command) override {}
  ui::HitTest NonClientHitTest(gfx::Point point) const override { return ui::HitTest::kClient; }

  std::unique_ptr<ui::Window> window_;
};

}  // namespace

void HostWithoutWindow(WebContents& page) {
  page.SetUserData(std::make_unique<WindowlessHost>(page));
}

}  // namespace content
