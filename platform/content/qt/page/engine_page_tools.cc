// The page's tools: saving, printing, finding, capture and input of its own.

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineSettings>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/page_jobs.h"
#include "platform/content/qt/page/page_view.h"
#include "platform/ui/clipboard.h"

namespace content {
namespace {

// Hands one answer back, from a later task: the engine answers from inside its own calls.
template <typename Result>
class Answer {
 public:
  explicit Answer(std::function<void(Result)> done) : done_(std::move(done)) {}

  // Answers at most once: done_ is emptied as it moves into the task, so a later Give, such as
  // that of a cancelled job whose result has already come, does nothing. A null callback is
  // allowed and is simply not called. A job's work and its cancel handler share one Answer for
  // this reason.
  void Give(Result result) {
    if (!done_) return;
    base::UiThread().PostTask(
        [done = std::exchange(done_, nullptr), result = std::move(result)] { done(result); });
  }

 private:
  std::function<void(Result)> done_;
};

QWebEngineDownloadRequest::SavePageFormat ToQt(SavePageType type) {
  switch (type) {
    case SavePageType::kHtmlOnly:
      return QWebEngineDownloadRequest::SingleHtmlSaveFormat;
    case SavePageType::kHtmlComplete:
      return QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
    case SavePageType::kMhtml:
      return QWebEngineDownloadRequest::MimeHtmlSaveFormat;
  }
  return QWebEngineDownloadRequest::MimeHtmlSaveFormat;
}

QPageLayout ToQt(const PdfSettings& settings) {
  // A page 210000 microns wide becomes 210 millimetres.
  const auto millimetres = [](int microns) { return microns / 1000.0; };
  // The settings list the margins as top, right, bottom, left, while QMarginsF takes left, top,
  // right, bottom. Hence the order 3, 0, 1, 2 below; reading them straight through would turn the
  // margins round the page.
  const auto& margins = settings.margins_microns;
  return QPageLayout(QPageSize(QSizeF(millimetres(settings.page_size_microns.width),
                                      millimetres(settings.page_size_microns.height)),
                               QPageSize::Millimeter),
                     settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(millimetres(margins[3]), millimetres(margins[0]),
                               millimetres(margins[1]), millimetres(margins[2])),
                     QPageLayout::Millimeter);
}

// The protocol's modifier bits.
int ToProtocol(int modifiers) {
  // The bits add up: Control with Shift gives 2 | 8 = 10.
  return (modifiers & ui::InputEvent::kAltKey ? 1 : 0) |
         (modifiers & ui::InputEvent::kControlKey ? 2 : 0) |
         (modifiers & ui::InputEvent::kMetaKey ? 4 : 0) |
         (modifiers & ui::InputEvent::kShiftKey ? 8 : 0);
}

std::string_view ToProtocol(ui::MouseEvent::Button button) {
  switch (button) {
    case ui::MouseEvent::Button::kLeft:
      return "left";
    case ui::MouseEvent::Button::kMiddle:
      return "middle";
    case ui::MouseEvent::Button::kRight:
      return "right";
  }
  return "none";
}

// Fills in what all mouse events share. "buttons" holds those that are down during the event, so
// left and middle together give 1 | 4 = 5. The one button that a press or release is about is
// added by the caller.
base::Value MouseParams(const ui::MouseEvent& event, std::string_view type) {
  const int held = (event.modifiers & ui::InputEvent::kLeftButtonDown ? 1 : 0) |
                   (event.modifiers & ui::InputEvent::kRightButtonDown ? 2 : 0) |
                   (event.modifiers & ui::InputEvent::kMiddleButtonDown ? 4 : 0);
  return {{"type", type},
          {"x", event.position.x},
          {"y", event.position.y},
          {"modifiers", ToProtocol(event.modifiers)},
          {"buttons", held}};
}

}  // namespace

// Qt's save has no callback; it raises a download request instead. So the job leaves a handler in
// save_download_, TakeSaveDownload passes the request to it, and the job is finished only when
// that download ends.
void EnginePage::SavePage(const std::filesystem::path& path, SavePageType type,
                          std::function<void(bool)> done) {
  const auto answer = std::make_shared<Answer<bool>>(std::move(done));
  jobs_->Add(
      [this, answer, path, type](std::function<void()> finished) {
        // A crashed page, or one that has committed nothing, has no document to save. The job must
        // still call finished, or it would never count as ended.
        if (is_crashed_ || GetLastCommittedURL().is_empty()) {
          answer->Give(false);
          return finished();
        }
        // Set before save() is called below, so that the handler is in place whenever the request
        // comes.
        save_download_ = [answer, finished, path](QWebEngineDownloadRequest& request) {
          // Qt keeps the item until the profile goes: let go of the caller once it is done.
          const auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
          // Runs for whichever signal comes first, then cuts both connections, so an item
          // destroyed after a good save does not report a failure or finish the job twice. The
          // vector is shared by pointer because it is filled only after this lambda has taken its
          // copy.
          const auto end = [answer, finished, connections](bool saved) {
            answer->Give(saved);
            finished();
            for (const QMetaObject::Connection& connection : *connections)
              QObject::disconnect(connection);
          };
          connections->push_back(QObject::connect(
              &request, &QWebEngineDownloadRequest::isFinishedChanged, &request,
              [&request, end, path] {
                // The engine calls a save complete that could not write its file.
                std::error_code error;
                // The overload with an error code does not throw, which would be out of place
                // inside a Qt signal. A file that cannot be examined counts as not saved.
                end(request.state() == QWebEngineDownloadRequest::DownloadCompleted &&
                    std::filesystem::is_regular_file(path, error));
              }));
          // An item that goes before it is done, as at the end, has failed.
          connections->push_back(
              QObject::connect(&request, &QObject::destroyed, [end] { end(false); }));
          // Accepted last, when both connections stand, so that no early end of the download goes
          // unheard.
          request.accept();
        };
        qt_page_.save(QString::fromStdString(path.string()), ToQt(type));
      },
      [this, answer] {
        // With the handler gone, a request that still arrives for this save is cancelled by
        // TakeSaveDownload.
        save_download_ = nullptr;
        answer->Give(false);
      });
}

// The handler is taken out before it runs, so it serves one download only. A request that finds no
// handler, as after a cancelled save, is turned away.
void EnginePage::TakeSaveDownload(QWebEngineDownloadRequest& request) {
  if (const auto take = std::exchange(save_download_, nullptr)) return take(request);
  request.cancel();
}

void EnginePage::PrintToPdf(const PdfSettings& settings,
                            std::function<void(std::optional<std::string>)> done) {
  const auto answer = std::make_shared<Answer<std::optional<std::string>>>(std::move(done));
  jobs_->Add(
      [this, answer, settings](std::function<void()> finished) {
        if (is_crashed_ || GetLastCommittedURL().is_empty()) {
          answer->Give(std::nullopt);
          return finished();
        }
        QPageRanges ranges;
        // Ranges count from page 1 and include both ends: {1, 3} and {5, 5} print pages 1, 2, 3
        // and 5. With no ranges at all, Qt prints the whole document.
        for (const auto& [first, last] : settings.page_ranges) ranges.addRange(first, last);
        qt_page_.printToPdf(
            [answer, finished](const QByteArray& pdf) {
              // Qt answers an empty document for a failure, and for a page range beyond the end.
              if (pdf.isEmpty()) {
                answer->Give(std::nullopt);
              } else {
                // The copy goes by length, so zero bytes within the PDF are kept.
                answer->Give(pdf.toStdString());
              }
              finished();
            },
            ToQt(settings), ranges);
      },
      [answer] { answer->Give(std::nullopt); });
}

void EnginePage::Print(std::function<void(bool)> done) {
  const auto answer = std::make_shared<Answer<bool>>(std::move(done));
  jobs_->Add(
      [this, answer](std::function<void()> finished) {
        if (is_crashed_ || GetLastCommittedURL().is_empty()) {
          answer->Give(false);
          return finished();
        }
        // Shared by the callbacks, because the printer has to outlive the dialog, which deletes
        // itself on closing, and must last until Qt reports the print as finished.
        const auto printer = std::make_shared<QPrinter>();
        // Without a loop of its own, so that the page and the scripts go on meanwhile. It goes with
        // the page's view, and the page's jobs answer for it then.
        auto* const dialog = new QPrintDialog(printer.get(), view_.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(
            dialog, &QDialog::finished, dialog, [this, answer, finished, printer](int result) {
              if (result != QDialog::Accepted) {
                answer->Give(false);
                return finished();
              }
              QWebEngineView& view = view_->web_view();
              // The signal belongs to the view, not to this print, so the slot disconnects itself
              // after the first one; otherwise a later print would call finished for this job
              // again. The handle lives behind a pointer because the lambda is made before connect
              // returns it.
              const auto connection = std::make_shared<QMetaObject::Connection>();
              *connection = QObject::connect(&view, &QWebEngineView::printFinished, &view,
                                             [answer, finished, printer, connection](bool printed) {
                                               QObject::disconnect(*connection);
                                               answer->Give(printed);
                                               finished();
                                             });
              // Returns before the printing is done, and the result comes by printFinished, which
              // is why the connection is made first.
              view.print(printer.get());
            });
        dialog->open();
      },
      [answer] { answer->Give(false); });
}

void EnginePage::Find(const std::string& text, const FindOptions& options,
                      std::function<void(const FindResult&)> done) {
  // Qt searches forward and ignores case by default, so only departures from that are flagged. A
  // backward search that matches case sets both flags.
  QWebEnginePage::FindFlags flags;
  if (!options.forward) flags |= QWebEnginePage::FindBackward;
  if (options.match_case) flags |= QWebEnginePage::FindCaseSensitively;
  const auto answer = std::make_shared<Answer<FindResult>>(std::move(done));
  qt_page_.findText(
      QString::fromStdString(text), flags, [answer](const QWebEngineFindTextResult& result) {
        answer->Give(
            {.matches = result.numberOfMatches(), .active_match_ordinal = result.activeMatch()});
      });
}

// The engine clears the selection whatever the action.
void EnginePage::StopFinding(StopFindAction) { qt_page_.findText(QString()); }

void EnginePage::CopyFromSurface(const gfx::Rect& rect, std::function<void(gfx::Image)> done) {
  const auto answer = std::make_shared<Answer<gfx::Image>>(std::move(done));
  const QSize shown = view_->size();
  // An empty rect stands for the whole view: in a view of 800 by 600 it becomes 0, 0, 800, 600. If
  // the view has no area either, the check below answers with an empty image.
  const gfx::Rect area = rect.IsEmpty() ? gfx::Rect{0, 0, shown.width(), shown.height()} : rect;
  // A page that is not shown paints nothing, and the engine would wait for its next picture.
  if (is_crashed_ || area.IsEmpty() || !view_->isVisible()) return answer->Give(gfx::Image());
  session().Send("Page.captureScreenshot",
                 {{"format", "png"},
                  {"clip",
                   {{"x", area.x},
                    {"y", area.y},
                    {"width", area.width},
                    {"height", area.height},
                    {"scale", 1}}}},
                 [answer](const DevToolsSession::Reply& reply) {
                   // A failed command, a missing field and undecodable data all leave the image
                   // empty, and the caller is answered in each case.
                   gfx::Image image;
                   const auto data = base::Find<std::string>(reply.result, "data");
                   const auto png = data ? base::Base64Decode(*data) : std::nullopt;
                   if (png) image.AddRepresentation(*png, 1, {gfx::ImageFormat::kPng});
                   answer->Give(std::move(image));
                 });
}

void EnginePage::ForwardKeyboardEvent(const ui::KeyEvent& event) {
  // Typing one letter takes three calls: rawKeyDown, then char with the text, then keyUp. A type
  // other than the two tested below goes out as keyUp.
  std::string_view type = "keyUp";
  if (event.type == ui::InputEvent::Type::kRawKeyDown) type = "rawKeyDown";
  if (event.type == ui::InputEvent::Type::kChar) type = "char";
  base::Value params = {{"type", type},
                        {"modifiers", ToProtocol(event.modifiers)},
                        {"windowsVirtualKeyCode", static_cast<int>(event.key_code)},
                        {"isSystemKey", event.is_system_key},
                        {"autoRepeat", (event.modifiers & ui::InputEvent::kIsAutoRepeat) != 0}};
  // Only characters carry text: a key down with it would type it too.
  if (event.type == ui::InputEvent::Type::kChar) {
    params["text"] = event.text;
    params["unmodifiedText"] = event.unmodified_text;
  }
  session().Send("Input.dispatchKeyEvent", std::move(params));
}

void EnginePage::ForwardMouseEvent(const ui::MouseEvent& event) {
  using Type = ui::InputEvent::Type;
  // The protocol has no context menu event, so a whole right click is played in its place. The
  // release is a copy of the press with only its type changed, so both fall on the same point, and
  // the press must be sent first.
  if (event.type == Type::kContextMenu) {
    base::Value press = MouseParams(event, "mousePressed");
    press["button"] = "right";
    press["clickCount"] = 1;
    base::Value release = press;
    release["type"] = "mouseReleased";
    session().Send("Input.dispatchMouseEvent", std::move(press));
    return session().Send("Input.dispatchMouseEvent", std::move(release));
  }
  // What is neither a press, a release nor a context menu goes out as a move. It names no button,
  // though any held down still show in "buttons".
  const bool pressed = event.type == Type::kMouseDown;
  const bool released = event.type == Type::kMouseUp;
  base::Value params = MouseParams(event, pressed    ? "mousePressed"
                                          : released ? "mouseReleased"
                                                     : "mouseMoved");
  if (pressed || released) {
    params["button"] = ToProtocol(event.button);
    // A press with a count of 0 would not make a click in the page, so 0 is raised to 1. A double
    // click keeps its 2.
    params["clickCount"] = std::max(event.click_count, 1);
  }
  session().Send("Input.dispatchMouseEvent", std::move(params));
}

void EnginePage::ForwardWheelEvent(const ui::WheelEvent& event) {
  // The protocol's deltas are those of the DOM, which point the other way.
  base::Value params = MouseParams(event, "mouseWheel");
  // A delta_y of 120 goes out as -120, which in the DOM means scrolling up.
  params["deltaX"] = -event.delta_x;
  params["deltaY"] = -event.delta_y;
  session().Send("Input.dispatchMouseEvent", std::move(params));
}

void EnginePage::EnableDeviceEmulation(const DeviceEmulationParams& params) {
  const bool mobile = params.screen_position == DeviceEmulationParams::ScreenPosition::kMobile;
  const QSize shown = view_->size();
  // Both sides must be positive. A size of 400 by 0 counts as none given, and the view's present
  // size is used for both sides.
  const bool sized = params.view_size.width > 0 && params.view_size.height > 0;
  const gfx::Size view = sized ? params.view_size : gfx::Size{shown.width(), shown.height()};
  base::Value metrics = {{"width", view.width},
                         {"height", view.height},
                         {"deviceScaleFactor", params.device_scale_factor},
                         {"mobile", mobile},
                         {"scale", params.scale > 0 ? params.scale : 1},
                         {"positionX", params.view_position.x},
                         {"positionY", params.view_position.y}};
  // The screen size is optional in the protocol, so it is left out unless both sides are given.
  // Unlike the view size, it has no replacement here.
  if (params.screen_size.width > 0 && params.screen_size.height > 0) {
    metrics["screenWidth"] = params.screen_size.width;
    metrics["screenHeight"] = params.screen_size.height;
  }
  session().Send("Emulation.setDeviceMetricsOverride", std::move(metrics));
}

void EnginePage::DisableDeviceEmulation() {
  session().Send("Emulation.clearDeviceMetricsOverride");
}

void EnginePage::ExecuteEditCommand(EditCommand command) {
  const auto act = [this](QWebEnginePage::WebAction action) { qt_page_.triggerAction(action); };
  switch (command) {
    case EditCommand::kUndo:
      return act(QWebEnginePage::Undo);
    case EditCommand::kRedo:
      return act(QWebEnginePage::Redo);
    case EditCommand::kCut:
      return act(QWebEnginePage::Cut);
    case EditCommand::kCopy:
      return act(QWebEnginePage::Copy);
    case EditCommand::kPaste:
      return act(QWebEnginePage::Paste);
    case EditCommand::kPasteAndMatchStyle:
      return act(QWebEnginePage::PasteAndMatchStyle);
    case EditCommand::kSelectAll:
      return act(QWebEnginePage::SelectAll);
    case EditCommand::kCollapseSelection:
      return act(QWebEnginePage::Unselect);
    case EditCommand::kDelete:
      // Qt has no action for it; the key's own editing command does it, by way of the protocol,
      // which may overtake Qt's actions.
      session().Send("Input.dispatchKeyEvent", {{"type", "rawKeyDown"}, {"commands", {"delete"}}});
      // Pairs with the key down above, so that the page does not see the key as held.
      session().Send("Input.dispatchKeyEvent", {{"type", "keyUp"}});
      return;
  }
}

// The text goes in as from an input method, without key events, so the page's key handlers do not
// hear of it.
void EnginePage::Replace(const std::string& text) {
  session().Send("Input.insertText", {{"text", text}});
}

// Acts on Qt's current misspelled word, the one that its context menu request names, so no
// position is passed.
void EnginePage::ReplaceMisspelling(const std::string& word) {
  qt_page_.replaceMisspelledWord(QString::fromStdString(word));
}

// A chain in which each reply starts the next step: find the node at the point, turn it into a
// script object, read its source URL, fetch that resource's bytes and put the image on the
// clipboard. The lambdas stand in reverse order, since each captures the one that follows it. A
// step that brings no result ends the chain without a word and leaves the clipboard as it was.
void EnginePage::CopyImageAt(gfx::Point point) {
  using Reply = DevToolsSession::Reply;
  // Each step asks again for the page, which may go meanwhile.
  const auto send = [weak = GetWeakPtr()](std::string_view method, base::Value params,
                                          DevToolsSession::ReplyCallback next) {
    if (EnginePage* const page = weak.lock().get())
      page->session().Send(method, std::move(params), std::move(next));
  };
  const auto copy = [send](std::string frame, std::string url) {
    send("Page.getResourceContent", {{"frameId", frame}, {"url", url}}, [](const Reply& reply) {
      const auto content = base::Find<std::string>(reply.result, "content");
      if (!content) return;
      // The protocol sends binary content as Base64 and text, such as an SVG image, as it is. A
      // missing flag is read as plain text.
      const std::optional<std::string> bytes =
          base::Find<bool>(reply.result, "base64Encoded").value_or(false)
              ? base::Base64Decode(*content)
              : content;
      gfx::Image image;
      // The clipboard is written only once the image has taken the bytes, so a failure does not
      // wipe what the user had copied before.
      if (bytes && image.AddRepresentation(*bytes, 1)) ui::Clipboard().Write({.image = image});
    });
  };
  const auto read_source = [send, copy](std::string frame, std::string object) {
    send("Runtime.callFunctionOn",
         {{"objectId", object},
          {"functionDeclaration",
           "function() { return this instanceof HTMLImageElement ? this.currentSrc : ''; }"},
          {"returnByValue", true}},
         [send, copy, frame, object](const Reply& reply) {
           // The renderer keeps the node alive for as long as this handle exists, so it is
           // released whether or not a URL came back. Nothing waits for the answer.
           send("Runtime.releaseObject", {{"objectId", object}}, nullptr);
           // currentSrc is the candidate that the browser chose, for instance from a srcset. It is
           // empty when the node is no HTML image or has chosen none, and then there is nothing to
           // fetch.
           const auto url = base::Find<std::string>(base::At(reply.result, "result"), "value");
           if (url && !url->empty()) copy(frame, *url);
         });
  };
  send("DOM.getNodeForLocation", {{"x", point.x}, {"y", point.y}},
       [send, read_source](const Reply& reply) {
         // A backend id can be used without first asking for the document's node tree. The frame
         // id is carried along to the last step, because the resource is looked up in the frame
         // that holds the image, which need not be the main one.
         const auto node = base::Find<int>(reply.result, "backendNodeId");
         const auto frame = base::Find<std::string>(reply.result, "frameId");
         if (!node || !frame) return;
         send("DOM.resolveNode", {{"backendNodeId", *node}},
              [read_source, frame = *frame](const Reply& reply) {
                const auto object =
                    base::Find<std::string>(base::At(reply.result, "object"), "objectId");
                if (object) read_source(frame, *object);
              });
       });
}

// Rounds up as the contentsSizeChanged slot does, so this agrees with the size that observers were
// told: 640.3 by 480 gives 641 by 480.
gfx::Size EnginePage::GetPreferredSize() const {
  const QSizeF size = qt_page_.contentsSize();
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// Qt has a single switch for this, so two policies turn it on and any other turns it off. The
// policy itself is kept in webrtc_policy_, as the switch alone could not tell those two apart when
// asked.
void EnginePage::SetWebRtcIpHandlingPolicy(WebRtcIpHandlingPolicy policy) {
  webrtc_policy_ = policy;
  qt_page_.settings()->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly,
                                    policy == WebRtcIpHandlingPolicy::kDefaultPublicInterfaceOnly ||
                                        policy == WebRtcIpHandlingPolicy::kDisableNonProxiedUdp);
}

void EnginePage::SetAudioMuted(bool muted) { qt_page_.setAudioMuted(muted); }

bool EnginePage::IsAudioMuted() const { return qt_page_.isAudioMuted(); }

}  // namespace content
