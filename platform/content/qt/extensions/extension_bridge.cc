/*
 * Relays messages between extensions' script contexts and the embedder's delegate, for one
 * DevTools target at a time. Protocol events keep a table of candidate contexts, filled from the
 * origin or world name that the engine reports rather than from anything a message says. A binding
 * call is looked up there by its context id, checked against the frame's present URL and the
 * enabled extensions, and only then parsed and delivered. The first message accepted from a
 * context creates the shared object through which the delegate can answer, and the end of the
 * context detaches it.
 */
#include "platform/content/qt/extensions/extension_bridge.h"

#include <map>

#include "platform/content/browser_context.h"
#include "platform/content/extension_contexts.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"

namespace content {
namespace {

// Null until the embedder sets it. Messages that come before then are dropped, not queued.
ExtensionContextsDelegate* g_delegate = nullptr;

constexpr char kExtensionScheme[] = "chrome-extension";
constexpr std::string_view kExtensionOrigin = "chrome-extension://";

// The main world's binding is kept only for an extension's own document, for the embedder's
// script to take; the privileged pages' alias is none.
constexpr char kKeepBindingScript[] = R"js((() => {
  const post = globalThis.__halvekExtensionPost;
  delete globalThis.__halvekExtensionPost;
  if (location.protocol !== 'chrome-extension:' || origin === 'chrome-extension://halvek') return;
  Object.defineProperty(globalThis, '__halvekExtensionPost', { value: post, configurable: true });
})())js";

// A context as the delegate sees it. The delegate receives it as a shared pointer and may hold it
// longer than the target lives, hence the weak pointer to the target. The frame's facts are looked
// up at each call, so they follow navigation; a frame that is not found gives false, -1 or an
// empty URL.
class QtExtensionContext final : public ExtensionContext {
 public:
  QtExtensionContext(Kind kind, std::string extension_id, DevToolsTarget& target,
                     std::string unique_id, std::string frame_id)
      : kind_(kind),
        extension_id_(std::move(extension_id)),
        target_(target.GetWeakPtr()),
        page_(*target.page()),
        unique_id_(std::move(unique_id)),
        frame_id_(std::move(frame_id)) {}

  // Makes each later Send do nothing, even while the target itself lives on.
  void Detach() { target_.reset(); }

  // ExtensionContext:
  Kind kind() const override { return kind_; }
  const std::string& extension_id() const override { return extension_id_; }
  WebContents& page() const override { return page_; }
  const std::string& frame_id() const override { return frame_id_; }
  bool is_main_frame() const override {
    const EngineFrame* const frame = Engine::Get().FindFrame(frame_id_);
    return frame && !frame->parent;
  }
  int frame_number() const override {
    const EngineFrame* const frame = Engine::Get().FindFrame(frame_id_);
    return frame ? frame->node_id : -1;
  }
  GURL url() const override {
    const EngineFrame* const frame = Engine::Get().FindFrame(frame_id_);
    return frame ? frame->url : GURL();
  }
  void Send(const base::Value& message) override {
    const auto target = target_.lock();
    if (!target) return;
    // The "?." makes the call do nothing in a context that has no receiver, where a plain call
    // would throw.
    target->session().Send("Runtime.evaluate",
                           {{"expression", std::string("globalThis.") + kExtensionReceiverName +
                                               "?.(" + base::ToJson(message) + ")"},
                            {"uniqueContextId", unique_id_}});
  }

 private:
  const Kind kind_;
  const std::string extension_id_;
  std::weak_ptr<DevToolsTarget> target_;
  EnginePage& page_;
  const std::string unique_id_;
  const std::string frame_id_;
};

// The contexts of one target that may be an extension's, by the protocol's id.
class TargetContexts {
 public:
  static constexpr std::string_view kUserDataKey = "ExtensionContexts";

  explicit TargetContexts(DevToolsTarget& target) : target_(target) {}
  ~TargetContexts() { Clear(); }

  void Created(const base::Value& event) {
    const base::Value& context = base::At(event, "context");
    const base::Value& world = base::At(context, "auxData");
    const int id = base::Find<int>(context, "id").value_or(0);
    Destroyed(id);  // Ids start over in each renderer.
    const std::string origin = TextAt(context, "origin");
    Candidate candidate{.unique_id = TextAt(context, "uniqueId"),
                        .frame_id = TextAt(world, "frameId")};
    if (IsTrueAt(world, "isDefault") && origin.starts_with(kExtensionOrigin)) {
      candidate.kind = ExtensionContext::Kind::kExtensionPage;
      candidate.extension_id = origin.substr(kExtensionOrigin.size());
    } else if (TextAt(world, "type") == "isolated") {
      // The name of an isolated world is taken for the extension's id, so worlds must be named by
      // that id to be heard. Other isolated worlds land here too, and IsHeard sorts them out.
      candidate.kind = ExtensionContext::Kind::kContentScript;
      candidate.extension_id = TextAt(context, "name");
    } else {
      // Whatever remains, such as the main world of a web page, never becomes a candidate, so
      // BindingCalled ignores its calls.
      return;
    }
    candidates_[id] = std::move(candidate);
  }

  void Destroyed(int id) {
    candidates_.erase(id);
    if (const auto found = contexts_.find(id); found != contexts_.end()) {
      // The entry leaves the map before the delegate is told, and this reference keeps the object
      // alive through that call. An id that never sent an accepted message has no entry, and the
      // delegate hears nothing of its end.
      const std::shared_ptr<QtExtensionContext> context = std::move(found->second);
      contexts_.erase(found);
      Gone(*context);
    }
  }

  void Clear() {
    candidates_.clear();
    // The loop runs over a local map, so a delegate that causes further changes to contexts_ does
    // not disturb it.
    for (auto& [id, context] : std::exchange(contexts_, {})) Gone(*context);
  }

  void FrameDetached(const std::string& frame_id) {
    // The ids are gathered first because Destroyed erases from candidates_, which would invalidate
    // the iterator of a loop over it.
    std::vector<int> ids;
    for (const auto& [id, candidate] : candidates_) {
      if (candidate.frame_id == frame_id) ids.push_back(id);
    }
    for (const int id : ids) Destroyed(id);
  }

  void BindingCalled(const base::Value& call) {
    if (TextAt(call, "name") != kExtensionBindingName || !g_delegate) return;
    const int id = base::Find<int>(call, "executionContextId").value_or(0);
    const auto found = candidates_.find(id);
    const auto* const payload = base::At(call, "payload").get_ptr<const std::string*>();
    // The check is made for each message, since a frame can navigate and an extension can be
    // disabled after its context was created. IsHeard uses g_delegate, so the null check above has
    // to come first.
    if (found == candidates_.end() || !payload || !IsHeard(found->second)) return;
    std::optional<base::Value> message = base::ParseJson(*payload);
    if (!message) return;

    std::shared_ptr<QtExtensionContext>& context = contexts_[id];
    if (!context) {
      const Candidate& candidate = found->second;
      context = std::make_shared<QtExtensionContext>(
          candidate.kind, candidate.extension_id, target_, candidate.unique_id, candidate.frame_id);
    }
    // `context` refers to the map's own entry, which goes if the delegate's work destroys the
    // context. This copy keeps the object alive until the call returns.
    const std::shared_ptr<ExtensionContext> kept = context;
    g_delegate->MessageReceived(kept, std::move(*message));
  }

 private:
  struct Candidate {
    ExtensionContext::Kind kind = ExtensionContext::Kind::kExtensionPage;
    std::string extension_id;
    std::string unique_id;
    std::string frame_id;
  };

  // An extension's page shows its own document; its content scripts run only in the web's.
  bool IsHeard(const Candidate& candidate) const {
    const EngineFrame* const frame = Engine::Get().FindFrame(candidate.frame_id);
    // The frame must belong to this target's page as well as exist.
    if (!frame || &frame->page != target_.page()) return false;
    const GURL& url = frame->url;
    if (candidate.kind == ExtensionContext::Kind::kExtensionPage) {
      if (!url.SchemeIs(kExtensionScheme) || url.host() != candidate.extension_id) return false;
    } else if (url.SchemeIs(kExtensionScheme) || url.SchemeIs("chrome")) {
      return false;
    }
    return g_delegate->IsEnabledExtension(frame->page.GetBrowserContext(), candidate.extension_id);
  }

  void Gone(QtExtensionContext& context) {
    // Detached first, so that a Send from within ContextGone no longer reaches the target.
    context.Detach();
    if (g_delegate) g_delegate->ContextGone(context);
  }

  DevToolsTarget& target_;
  std::map<int, Candidate> candidates_;
  std::map<int, std::shared_ptr<QtExtensionContext>> contexts_;
};

}  // namespace

void SetExtensionContextsDelegate(ExtensionContextsDelegate* delegate) { g_delegate = delegate; }

void InstallExtensionBridge(DevToolsTarget& target) {
  // The user data doubles as the mark of an earlier call, which keeps the handlers below from
  // being registered twice.
  if (!target.has_frames() || !target.page() || target.GetUserData<TargetContexts>()) return;
  // The target owns this object, and the handlers below hold only a reference to it.
  auto& contexts = target.SetUserData(std::make_unique<TargetContexts>(target));
  target.On("Runtime.executionContextCreated",
            [&contexts](const base::Value& event) { contexts.Created(event); });
  target.On("Runtime.executionContextDestroyed", [&contexts](const base::Value& event) {
    contexts.Destroyed(base::Find<int>(event, "executionContextId").value_or(0));
  });
  target.On("Runtime.executionContextsCleared",
            [&contexts](const base::Value&) { contexts.Clear(); });
  target.On("Page.frameDetached", [&contexts](const base::Value& event) {
    contexts.FrameDetached(TextAt(event, "frameId"));
  });
  target.On("Runtime.bindingCalled",
            [&contexts](const base::Value& call) { contexts.BindingCalled(call); });
  // Enabling reports the contexts that exist already, so the handlers have to be in place before
  // it.
  target.session().Send("Runtime.enable");
  // No context is named, so the binding appears in isolated worlds and main worlds alike. The
  // script added next removes it from the main worlds that should not have it.
  target.session().Send("Runtime.addBinding", {{"name", kExtensionBindingName}});
  target.session().Send("Page.addScriptToEvaluateOnNewDocument", {{"source", kKeepBindingScript}});
}

}  // namespace content
