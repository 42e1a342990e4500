#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "platform/base/lifetime.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/content/devtools_frontend_host.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/page_view.h"
#include "platform/content/qt/privileged/main_frame_channel.h"
#include "platform/ui/qt/widget_view.h"

namespace content {
namespace {

// Qt loads the engine's bundled front end from here, and nothing else is heard as it.
constexpr char kFrontendOrigin[] = "devtools://devtools";

// The front end's own world, where answers run.
constexpr auto kFrontendWorld = QWebEngineScript::MainWorld;

// The front end selects an element of its own once it has the page's document, and that must
// not come after ours: wait until its tree of elements has a selection, for a while at most.
constexpr char kRevealNodeScript[] = R"js((() => {
  const event = %s;
  const isSelected = (root) =>
    !!root.querySelector('.elements-tree-outline li.selected') ||
    [...root.querySelectorAll('*')].some((element) => element.shadowRoot && isSelected(element.shadowRoot));
  const until = performance.now() + 5000;
  const reveal = () => {
    if (isSelected(document) || performance.now() > until) DevToolsAPI.dispatchMessage(event);
    else requestAnimationFrame(reveal);
  };
  reveal();
})();)js";

// Runs in the front end's world before its own scripts. It tells the front end whether it may
// dock, which it reads from its URL, and takes the messages for the embedder that Qt's host does
// not answer: they go on through the channel's relay.
QWebEngineScript FrontendScript(const DevToolsFrontendHost::Options& options) {
  QWebEngineScript script;
  script.setName("halvek-devtools");
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(kFrontendWorld);
  script.setSourceCode(QString::fromStdString(
      base::StringPrintf(R"js(
    if (origin === %s) (() => {
      const canDock = %s;
      const embedder = new Set(%s);
      const url = new URL(location.href);
      url.searchParams.set('can_dock', canDock ? 'true' : '');
      history.replaceState(history.state, '', url);

      // The relay listens from before the front end's first script.
      const relay = (text) => {
        const detail = JSON.stringify({ message: text });
        performance.dispatchEvent(new CustomEvent('halvek-send', { detail }));
      };
      const isReload = (message) =>
        message.method === 'dispatchProtocolMessage' &&
        /^\{"id":.*,"method":"Page\.reload","params":.*\}$/s.test(message.params?.[0]);
      const host = globalThis.DevToolsHost;
      if (!host?.sendMessageToEmbedder) return;
      const send = host.sendMessageToEmbedder.bind(host);
      host.sendMessageToEmbedder = (text) => {
        let message;
        try {
          message = JSON.parse(text);
        } catch {}
        if (embedder.has(message?.method) || isReload(message ?? {})) relay(String(text));
        else send(text);
      };
    })();)js",
                         base::ToJson(kFrontendOrigin).c_str(), options.can_dock ? "true" : "false",
                         base::ToJson(base::Value{"bringToFront",
                                                  "closeWindow",
                                                  "loadCompleted",
                                                  "setInspectedPageBounds",
                                                  "inspectElementCompleted",
                                                  "inspectedURLChanged",
                                                  "setIsDocked",
                                                  "openInNewTab",
                                                  "save",
                                                  "append",
                                                  "requestFileSystems",
                                                  "addFileSystem",
                                                  "removeFileSystem",
                                                  "upgradeDraggedFileSystemPermissions",
                                                  "indexPath",
                                                  "stopIndexing",
                                                  "searchInPath",
                                                  "setWhitelistedShortcuts",
                                                  "zoomIn",
                                                  "zoomOut",
                                                  "resetZoom",
                                                  "setDevicesUpdatesEnabled",
                                                  "recordActionUMA",
                                                  "sendJsonRequest",
                                                  "getPreferences",
                                                  "setPreference",
                                                  "removePreference",
                                                  "clearPreferences"})
                             .c_str())));
  return script;
}

class DevToolsFrontendHostQt final : public DevToolsFrontendHost {
 public:
  DevToolsFrontendHostQt(EnginePage& inspected, EnginePage& frontend, const Options& options,
                         HandleMessageCallback handler)
      : inspected_(inspected),
        frontend_(frontend),
        handler_(std::move(handler)),
        channel_(frontend.qt_page(), kFrontendOrigin,
                 [this](base::Value envelope, qint64 process_id) {
                   Receive(std::move(envelope), process_id);
                 }) {
    frontend.qt_page().scripts().insert(FrontendScript(options));
    // Until its target is ours, the engine's new page may still be sent elsewhere.
    frontend.RunInOrder(lifetime_.Guard([this] {
      inspected_.qt_page().setDevToolsPage(&frontend_.qt_page());
      is_attached_ = true;
    }));
  }

  ~DevToolsFrontendHostQt() override {
    PageView& frontend = ViewOf(frontend_);
    ViewOf(inspected_).DockDevTools(nullptr, {}, false);
    frontend.BecomeWindow({}, {});
    frontend.hide();
    if (!is_attached_) return;
    inspected_.qt_page().setDevToolsPage(nullptr);
    frontend_.qt_page().setInspectedPage(nullptr);
  }

  void ExecuteScript(const std::string& script) override {
    frontend_.qt_page().runJavaScript(QString::fromStdString(script), kFrontendWorld);
  }

  // The front end's document has no target of ours to wait for: Qt made the page already.
  void Dock(const gfx::Rect& page_bounds, bool hide_page) override {
    is_window_ = false;
    ViewOf(frontend_).Reveal();
    ViewOf(inspected_)
        .DockDevTools(&ViewOf(frontend_),
                      QRect(page_bounds.x, page_bounds.y, page_bounds.width, page_bounds.height),
                      hide_page);
  }

  void Undock(const gfx::Rect& bounds, std::function<void()> close_requested) override {
    ViewOf(inspected_).DockDevTools(nullptr, {}, false);
    PageView& frontend = ViewOf(frontend_);
    frontend.Reveal();
    frontend.setWindowTitle(QString::fromStdString(title_));
    frontend.BecomeWindow(QRect(bounds.x, bounds.y, bounds.width, bounds.height),
                          std::move(close_requested));
    is_window_ = true;
  }

  std::optional<gfx::Rect> GetWindowBounds() const override {
    if (!is_window_) return std::nullopt;
    const QRect frame = ViewOf(frontend_).geometry();
    return gfx::Rect{frame.x(), frame.y(), frame.width(), frame.height()};
  }

  void SetWindowTitle(const std::string& title) override {
    title_ = title;
    if (is_window_) ViewOf(frontend_).setWindowTitle(QString::fromStdString(title));
  }

  // The engine finds the element on our session, and the front end hears of it as it would
  // from the page's own inspect mode.
  void InspectElementAt(const gfx::Point& point) override {
    inspected_.target().session().Send(
        "DOM.getNodeForLocation", {{"x", point.x}, {"y", point.y}},
        lifetime_.Guard([this](const DevToolsSession::Reply& reply) {
          const std::optional<int> node = base::Find<int>(reply.result, "backendNodeId");
          if (!node) return;
          const base::Value event = {{"method", "Overlay.inspectNodeRequested"},
                                     {"params", {{"backendNodeId", *node}}}};
          ExecuteScript(base::StringPrintf(kRevealNodeScript, base::ToJson(event).c_str()));
        }));
  }

  static PageView& ViewOf(const EnginePage& page) {
    return static_cast<PageView&>(
        ui::WidgetView::WidgetOf(const_cast<EnginePage&>(page).GetView()));
  }

  // A document that the front end navigated to elsewhere has no relay, but its renderer may
  // still be the front end's for a moment.
  void Receive(base::Value envelope, qint64 process_id) {
    // Qt leads the page to the front end itself, past our mirror of its frames.
    const QUrl url = frontend_.qt_page().url();
    if (process_id != frontend_.qt_page().renderProcessPid() ||
        url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() !=
            kFrontendOrigin)
      return;
    if (const auto message = base::Find<std::string>(envelope, "message")) handler_(*message);
  }

  EnginePage& inspected_;
  EnginePage& frontend_;
  const HandleMessageCallback handler_;
  MainFrameChannel channel_;
  bool is_attached_ = false;
  bool is_window_ = false;
  std::string title_ = "Developer Tools";
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<DevToolsFrontendHost> DevToolsFrontendHost::Create(WebContents& inspected,
                                                                   WebContents& frontend,
                                                                   const Options& options,
                                                                   HandleMessageCallback handler) {
  return std::make_unique<DevToolsFrontendHostQt>(
      EnginePage::From(inspected), EnginePage::From(frontend), options, std::move(handler));
}

}  // namespace content
