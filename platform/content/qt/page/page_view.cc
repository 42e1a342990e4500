/*
 * Wraps a Qt web view in a widget that sees the page's input before the renderer does and hands
 * the delegate what the page leaves over. The event filter sits on the web view and on the
 * children it gains; from there input drives wheel zoom, focus reports and the hang monitor, and
 * the last press is remembered for the next context menu. Docking keeps the other view, the bounds
 * and the hide flag as state, from which Layout works out the geometry again on each resize.
 */
#include "platform/content/qt/page/page_view.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWebEngineContextMenuRequest>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/ui/qt/key_conversions.h"

namespace content {
namespace {

// How long input may wait for a sign of life from the renderer before the page counts as hung.
constexpr std::chrono::seconds kHangDelay(5);
// What a page that is in no window lays itself out for.
constexpr QSize kInitialSize(800, 600);

// Qt keeps these getters for its own menu, but an explicit instantiation may name private members.
using MenuRequest = QWebEngineContextMenuRequest;
// The friend below is defined inside a template, where ordinary lookup does not find it, so it
// needs this declaration in the same namespace.
void ReadPrivateFields(const MenuRequest& request, ContextMenuParams& params);

// Instantiating this defines ReadPrivateFields with the given member pointers built in. A second
// instantiation with other pointers would define the same function twice.
template <auto kFrameUrl, auto kHasImageContent, auto kTitleText>
struct PrivateFields {
  friend void ReadPrivateFields(const MenuRequest& request, ContextMenuParams& params) {
    params.frame_url = ToGURL((request.*kFrameUrl)());
    params.has_image_contents =
        params.media_type == ContextMenuParams::MediaType::kImage && (request.*kHasImageContent)();
    params.title_text = (request.*kTitleText)().toStdString();
  }
};
template struct PrivateFields<&MenuRequest::referrerUrl, &MenuRequest::hasImageContent,
                              &MenuRequest::titleText>;

// Of a key that has text, Qt reports only what became of the text. But the engine swallows that of
// Escape and Backspace, and lets a text field take the letter of Alt+F.
bool HasStrayText(const QKeyEvent& event, const QWidget& receiver) {
  if (event.text().isEmpty()) return false;
  if (event.key() == Qt::Key_Escape || event.key() == Qt::Key_Backspace) return true;
  // A field that hides its text counts even if the input method is off for it.
  const bool is_in_text_field = receiver.testAttribute(Qt::WA_InputMethodEnabled) ||
                                receiver.inputMethodHints().testFlag(Qt::ImhHiddenText);
  return is_in_text_field && event.modifiers() & (Qt::AltModifier | Qt::MetaModifier);
}

bool ResendWithoutStrayText(const QKeyEvent& event, QWidget& receiver) {
  if (!HasStrayText(event, receiver)) return false;
  QKeyEvent bare(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                 event.nativeVirtualKey(), event.nativeModifiers(), {}, event.isAutoRepeat());
  // The copy passes through the event filter again. It has no text, so HasStrayText lets it by and
  // the resending ends after one round. The original is dropped whatever became of the copy.
  QCoreApplication::sendEvent(&receiver, &bare);
  return true;
}

}  // namespace

PageView::PageView(EnginePage& page) : page_(page), web_view_(this) {
  // The filter comes before the page, so that children added from then on are noticed.
  web_view_.installEventFilter(this);
  web_view_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&web_view_, &QWidget::customContextMenuRequested, [this] { ReportContextMenu(); });
  web_view_.setPage(&page.qt_page());
  web_view_.resize(kInitialSize);
  web_view_.hide();
  resize(kInitialSize);
  setFocusProxy(&web_view_);
}

PageView::~PageView() {
  // ~QWidget deletes the children it still has, and these views belong to other pages. The page's
  // own view is a member, gone from the list of children by then.
  for (QWidget* const child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == &web_view_) continue;
    child->hide();
    child->setParent(nullptr);
  }
}

void PageView::Reveal() {
  web_view_.show();
  // It was given the focus while it could not take it.
  if (web_view_.focusWidget()) web_view_.setFocus();
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
  // The original ends here; its copy without text comes back through this filter and does the
  // bookkeeping below.
  if (event->type() == QEvent::KeyPress &&
      ResendWithoutStrayText(*static_cast<QKeyEvent*>(event), *static_cast<QWidget*>(watched)))
    return true;
  switch (event->type()) {
    case QEvent::ChildAdded:
      // Input goes to a child of the view; each renderer has its own.
      if (watched == &web_view_)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
      break;
    case QEvent::FocusIn:
      // The view hands its focus on to the renderer's child, which alone has it.
      if (watched != &web_view_) {
        page_.RunInOrder(
            [&page = page_] { page.NotifyObservers(&WebContentsObserver::OnWebContentsFocused); });
      }
      break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
      // Kept until ReportContextMenu, which gives it as the source of the menu.
      last_press_ = event->type() == QEvent::KeyPress ? ContextMenuParams::SourceType::kKeyboard
                                                      : ContextMenuParams::SourceType::kMouse;
      [[fallthrough]];
    case QEvent::Wheel:
      // A wheel event that zooms never gets to the renderer, so it starts no hang monitor.
      if (event->type() == QEvent::Wheel && watched != &web_view_ &&
          ZoomByWheel(*static_cast<QWheelEvent*>(event)))
        return true;
      StartHangMonitor();
      break;
    default:
      break;
  }
  return false;
}

// Qt gives the renderer's unused wheel events to nobody, so the embedder takes Ctrl's first.
bool PageView::ZoomByWheel(const QWheelEvent& event) {
  // Only the direction counts: 120 and 240 both zoom in by one call, -120 zooms out by one. A
  // purely horizontal turn stays with the page.
  const int delta = event.angleDelta().y();
  if (!(event.modifiers() & Qt::ControlModifier) || delta == 0) return false;
  page_.TellDelegate(
      [zoom_in = delta > 0](auto& delegate) { delegate.ContentsZoomChange(zoom_in); });
  return true;
}

void PageView::RendererGone() {
  StopHangMonitor();
  // If another widget of the window has the focus, such as a text field next to the page, it keeps
  // it. Otherwise the focus goes through the proxy to the web view.
  if (!window()->focusWidget() || isAncestorOf(window()->focusWidget())) setFocus();
}

void PageView::ReportUnhandledKey(const QKeyEvent& event) {
  page_.TellDelegate(
      [key = ui::ToKeyEvent(event)](auto& delegate) { delegate.HandleKeyboardEvent(key); });
}

void PageView::ReportContextMenu() {
  const MenuRequest* const request = web_view_.lastContextMenuRequest();
  if (!request) return;
  // The casts carry numbers over unchanged, so the media types and flags of ContextMenuParams must
  // keep the same values as Qt's.
  ContextMenuParams params{
      .position = {request->position().x(), request->position().y()},
      .link_url = ToGURL(request->linkUrl()),
      .link_text = request->linkText().toStdString(),
      .page_url = page_.GetLastCommittedURL(),
      .src_url = ToGURL(request->mediaUrl()),
      .media_type = static_cast<ContextMenuParams::MediaType>(request->mediaType()),
      .media_flags = static_cast<int>(request->mediaFlags()),
      .is_editable = request->isContentEditable(),
      .edit_flags = static_cast<int>(request->editFlags()),
      .selection_text = request->selectedText().toStdString(),
      .misspelled_word = request->misspelledWord().toStdString(),
      .source_type = last_press_,
  };
  // This has to follow the initialization above, because it reads media_type to decide on
  // has_image_contents.
  ReadPrivateFields(*request, params);
  for (const QString& word : request->spellCheckerSuggestions())
    params.dictionary_suggestions.push_back(word.toStdString());
  page_.TellDelegate([params](auto& delegate) { delegate.HandleContextMenu(params); });
}

void PageView::StartHangMonitor() {
  // A running timer is not restarted, so further input does not put the report off: presses at 0,
  // 2 and 4 seconds with no answer still lead to a report at 5.
  if (hang_timer_.IsRunning() || is_hung_ || page_.IsCrashed()) return;
  hang_timer_.Start(kHangDelay, [this] {
    // During a navigation the engine keeps our question from the renderer.
    if (page_.IsWaitingForResponse()) return;
    is_hung_ = true;
    page_.TellDelegate(&WebContentsDelegate::RendererUnresponsive);
  });
  // Any reply will do, as its content is ignored. It may come after the view has gone, hence the
  // guarded pointer; if it comes after the report, it takes the report back.
  page_.session().Send("Runtime.getIsolateId", {}, [view = QPointer(this)](auto&) {
    if (view) view->StopHangMonitor();
  });
}

void PageView::StopHangMonitor() {
  hang_timer_.Stop();
  // The delegate hears of a recovery only if it was told of a hang before.
  if (std::exchange(is_hung_, false)) page_.TellDelegate(&WebContentsDelegate::RendererResponsive);
}

void PageView::DockDevTools(PageView* devtools, const QRect& page_bounds, bool hide_page) {
  // Another view docked earlier is given back first, as it would otherwise remain a child lying in
  // this one.
  if (docked_devtools_ && docked_devtools_ != devtools) {
    docked_devtools_->hide();
    docked_devtools_->setParent(nullptr);
  }
  docked_devtools_ = devtools;
  page_bounds_ = page_bounds;
  hides_page_ = hide_page;
  if (devtools) {
    if (devtools->parentWidget() != this) devtools->setParent(this);
    devtools->lower();
    // A widget is hidden when its parent changes, so it has to be shown again.
    devtools->show();
    web_view_.raise();
  }
  Layout();
}

void PageView::BecomeWindow(const QRect& bounds, std::function<void()> close_requested) {
  close_requested_ = std::move(close_requested);
  if (parentWidget()) setParent(nullptr);
  setGeometry(bounds);
  show();
}

void PageView::closeEvent(QCloseEvent* event) {
  // Without a handler the event stays accepted and the window closes.
  if (!close_requested_) return;
  event->ignore();
  close_requested_();
}

void PageView::Layout() {
  if (!docked_devtools_) {
    web_view_.setGeometry(rect());
    return;
  }
  docked_devtools_->setGeometry(rect());
  const bool has_bounds = page_bounds_.width() != 0 && page_bounds_.height() != 0;
  // Empty bounds alone mean that the page covers everything, the devtools included. Together with
  // hides_page_ they fall through to the end and give the page a size of zero.
  if (!has_bounds && !hides_page_) {
    web_view_.setGeometry(rect());
    return;
  }
  // Within the view, and never past the largest coordinate.
  const auto cut = [](qint64 extent) { return int(std::clamp<qint64>(extent, 0, INT_MAX)); };
  // In a view of 1000 by 700, bounds of 900 by 700 at (300, 0) leave the page 700 by 700. Bounds
  // that begin at x = 1200 are moved to 1000 and get no width. The subtraction is done in 64 bits
  // since a far negative origin would overflow an int.
  const int left = std::min(page_bounds_.x(), width());
  const int top = std::min(page_bounds_.y(), height());
  web_view_.setGeometry(left, top,
                        cut(std::min<qint64>(page_bounds_.width(), qint64{width()} - left)),
                        cut(std::min<qint64>(page_bounds_.height(), qint64{height()} - top)));
}

}  // namespace content
