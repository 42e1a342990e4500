#include "ostrel/browser/native_window_views.h"

#include "ostrel/browser/browser.h"
#include "ostrel/browser/ui/app_command_names.h"
#include "ostrel/browser/ui/views/frameless_view.h"
#include "ostrel/browser/window_list.h"
#include "ostrel/browser/window_options.h"
#include "ostrel/common/color_util.h"
#include "platform/content/web_contents.h"

namespace ostrel {
namespace {

ui::Window::Params WidgetParams(ui::View& contents, const WindowOptions& options,
                                NativeWindow* parent) {
  return {.contents = contents,
          .parent = parent ? &parent->widget() : nullptr,
          .has_frame = options.frame,
          .is_toolbar = options.type == "toolbar",
          .style = options.style};
}

}  // namespace

NativeWindowViews::NativeWindowViews(content::WebContents& contents, const WindowOptions& options,
                                     NativeWindowViews* parent)
    : NativeWindow(contents, options),
      parent_(parent ? parent->GetWeakPtr() : std::weak_ptr<NativeWindow>()),
      is_modal_(parent && options.modal),
      thick_frame_(options.thick_frame),
      use_content_size_(options.frame && options.use_content_size),
      widget_(ui::Window::Create(WidgetParams(contents.GetView(), options, parent), *this)),
      taskbar_host_(ui::Taskbar::Create(*widget_)) {}

NativeWindowViews::~NativeWindowViews() { CloseImmediately(); }

void NativeWindowViews::InitFromOptions(const WindowOptions& options) {
  InitSizeConstraints(options);
  if (use_content_size_) {
    SetContentSize({options.width, options.height});
  } else {
    SetSize({options.width, options.height});
  }
  if (options.x && options.y) {
    SetPosition({*options.x, *options.y});
  } else {
    Center();
  }

  if (options.always_on_top) widget_->SetAlwaysOnTop(true);
  SetFullScreenable(options.fullscreenable);
  if (options.fullscreen || options.kiosk) SetFullScreen(true);
  menu_.SetAutoHideMenuBar(options.auto_hide_menu_bar);
  SetSkipTaskbar(options.skip_taskbar);
  SetBackgroundColor(options.background_color);
  SetTitle(options.title.value_or(Browser::Get().GetName()));
  if (options.show) Show();
}

void NativeWindowViews::Close() {
  if (widget_->GetStyle().closable) {
    RequestClose();
  } else {
    WindowList::WindowCloseCancelled(*this);
  }
}

void NativeWindowViews::CloseImmediately() {
  if (IsClosed()) return;
  widget_->Close();
  SetBlocksParent(false);
  if (is_modal_ && parent()) parent()->Focus(true);
  NotifyWindowClosed();
}

void NativeWindowViews::Show() {
  SetBlocksParent(true);
  widget_->SetMinimized(false);
  widget_->ShowInactive();
  widget_->Activate();
  Notify(&NativeWindowObserver::OnWindowShow);
}

void NativeWindowViews::ShowInactive() {
  if (is_modal_) return;
  widget_->ShowInactive();
  Notify(&NativeWindowObserver::OnWindowShow);
}

void NativeWindowViews::Hide() {
  SetBlocksParent(false);
  widget_->Hide();
  Notify(&NativeWindowObserver::OnWindowHide);
}

void NativeWindowViews::Focus(bool focus) {
  if (!widget_->IsVisible()) return;
  if (focus) {
    widget_->Activate();
  } else {
    widget_->Deactivate();
  }
}

void NativeWindowViews::OnActivationChanged(bool active) {
  NotifySoon(active ? &NativeWindowObserver::OnWindowFocus : &NativeWindowObserver::OnWindowBlur);
  if (active) {
    FocusOnWebView();
  } else {
    menu_.OnWindowDeactivated();
  }
}

void NativeWindowViews::SetEnabled(bool enable) {
  disable_count_ += enable ? -1 : 1;
  widget_->SetEnabled(disable_count_ == 0);
}

void NativeWindowViews::SetBlocksParent(bool blocks) {
  if (!is_modal_ || std::exchange(blocks_parent_, blocks) == blocks) return;
  if (parent()) parent()->SetEnabled(!blocks);
}

NativeWindowViews* NativeWindowViews::parent() const {
  return static_cast<NativeWindowViews*>(parent_.lock().get());
}

void NativeWindowViews::SetStyleFlag(bool ui::WindowStyle::*flag, bool on) {
  ui::WindowStyle style = widget_->GetStyle();
  if (std::exchange(style.*flag, on) != on) widget_->SetStyle(style);
}

void NativeWindowViews::SetFocusable(bool focusable) {
  SetStyleFlag(&ui::WindowStyle::focusable, focusable);
  SetSkipTaskbar(!focusable);
  Focus(false);
}

void NativeWindowViews::SetSkipTaskbar(bool skip) {
  widget_->SetSkipTaskbar(skip);
  if (!skip) taskbar_host_.RestoreThumbarButtons();
}

void NativeWindowViews::SetBackgroundColor(const std::string& color) {
  widget_->SetBackgroundColor(ParseHexColor(color));
}

void NativeWindowViews::SetTitle(const std::string& title) {
  title_ = title;
  widget_->SetTitle(title);
}

void NativeWindowViews::SetMenu(OstrelMenuModel* model) {
  if (!menu_.RegisterAccelerators(model) || !has_frame() || IsClosed()) return;

  const bool keeps_content_size = use_content_size_ && model && !menu_.has_bar();
  const gfx::Size content_size = GetContentBounds().size();
  menu_.SetBarMenu(model);
  if (keeps_content_size) SetContentSize(content_size);
}

void NativeWindowViews::PlaceMenuBar(ui::View* bar) {
  menu_bar_height_ = bar ? MenuBar::kHeight : 0;
  widget_->SetBar(bar, menu_bar_height_);
  SetContentSizeConstraints(content_size_constraints_);
}

void NativeWindowViews::OnAppCommand(ui::AppCommand command) {
  Notify(&NativeWindowObserver::OnExecuteAppCommand, AppCommandToString(command));
}

ui::HitTest NativeWindowViews::NonClientHitTest(gfx::Point point) const {
  return has_frame() ? ui::HitTest::kClient : FramelessView(*this).NonClientHitTest(point);
}

}  // namespace ostrel
