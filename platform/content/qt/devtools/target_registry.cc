#include "platform/content/qt/devtools/target_registry.h"

#include <QWebEnginePage>
#include <algorithm>

#include "platform/base/startup_trace.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

using Type = DevToolsTarget::Type;

Type TypeOf(const base::Value& event) {
  const std::string name = TextAt(base::At(event, "targetInfo"), "type");
  if (name == "page") return Type::kPage;
  if (name == "iframe") return Type::kFrame;
  if (name == "worker") return Type::kWorker;
  if (name == "shared_worker") return Type::kSharedWorker;
  if (name == "service_worker") return Type::kServiceWorker;
  return Type::kOther;
}

// The engine's announcements of pages that wait for Qt to hand them over: Qt does so at once,
// unless the opener's renderer ends first.
constexpr size_t kMaxEarlyOpened = 16;

void AutoAttach(DevToolsSession& session) {
  session.Send("Target.setAutoAttach",
               {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}});
}

}  // namespace

TargetRegistry::TargetRegistry(Engine& engine) : engine_(engine) {
  DevToolsSession& browser = engine_.browser_session();
  subscriptions_ = {
      browser.On("Target.attachedToTarget",
                 std::bind_front(&TargetRegistry::TopLevelTargetAttached, this)),
      browser.On("Target.detachedFromTarget",
                 [this](const base::Value& event) {
                   shared_workers_.erase(TextAt(event, "sessionId"));
                   if (const auto page = page_sessions_.extract(TextAt(event, "sessionId")))
                     page_ids_.erase(page.mapped());
                 }),
  };
  AutoAttach(browser);
}

void TargetRegistry::Attach(QWebEnginePage& page, DevToolsTarget& target) {
  const base::Task create = [this, &page, target = target.GetWeakPtr()] {
    if (target.expired()) return;
    unannounced_.push_back(target);
    page.runJavaScript({});  // Makes the engine's page without navigating.
  };
  // Targets that are there before auto-attach begins are announced in any order. So only the very
  // first does not wait for that, and its renderer starts while the channel and its window come up.
  if (std::exchange(has_had_page_, true))
    engine_.AfterRoundTrip(create);
  else
    create();
}

void TargetRegistry::Adopt(EnginePage& opener, DevToolsTarget& target) {
  adopted_.push_back({opener.GetWeakPtr(), target.GetWeakPtr()});
  unannounced_.push_back(target.GetWeakPtr());
  const auto early = std::ranges::find_if(
      opened_, [&](const base::Value& event) { return IsOpenedBy(opener, event); });
  if (early == opened_.end()) return;
  const base::Value event = std::move(*early);
  opened_.erase(early);
  OpenedTargetAttached(event);
}

void TargetRegistry::Replace(DevToolsTarget& target, std::function<bool()> replace) {
  const std::optional<std::string> session_id = target.session().id();
  if (!session_id) return;
  // The engine refuses to replace a page that any client is attached to.
  engine_.browser_session().Send(
      "Target.detachFromTarget", {{"sessionId", *session_id}},
      [this, target = target.GetWeakPtr(), replace = std::move(replace)](auto&) {
        if (target.expired()) return;
        DevToolsTarget& renewed = *target.lock();
        const std::string old_id = renewed.id_;
        renewed.Renew();
        // The engine announces the new target before `replace` returns, after any page made
        // earlier, so it keeps its place in the queue.
        unannounced_.push_back(renewed.GetWeakPtr());
        if (replace()) return;
        unannounced_.pop_back();
        Reattach(renewed, old_id);
      });
}

void TargetRegistry::Reattach(DevToolsTarget& target, const std::string& target_id) {
  engine_.browser_session().Send(
      "Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}},
      [this, target = target.GetWeakPtr()](const DevToolsSession::Reply& reply) {
        const std::string session_id = TextAt(reply.result, "sessionId");
        if (session_id.empty()) return;
        if (target.expired()) {
          engine_.browser_session().Send("Target.detachFromTarget", {{"sessionId", session_id}});
          return;
        }
        page_sessions_[session_id] = target.lock()->id_;
        page_ids_.insert(target.lock()->id_);
        target.lock()->session().Open(session_id);
        SetUp(*target.lock());
      });
  target.id_ = target_id;
}

void TargetRegistry::TopLevelTargetAttached(const base::Value& event) {
  const Type type = TypeOf(event);
  if (type == Type::kSharedWorker || type == Type::kServiceWorker)
    return AddChild(shared_workers_, nullptr, event);

  const base::Value& info = base::At(event, "targetInfo");
  if (page_ids_.contains(TextAt(info, "targetId"))) return;  // A further session, such as ours.
  if (type != Type::kPage) return Release(engine_.browser_session(), event);
  if (info.contains("openerId")) return OpenedTargetAttached(event);
  if (unannounced_.empty()) return Release(engine_.browser_session(), event);

  DevToolsTarget* const target = unannounced_.front().lock().get();
  unannounced_.pop_front();
  Remember(event);
  if (!target) return;
  const bool is_replacement = target->is_set_up_;
  Open(*target, event);
  if (!target->page()) return;
  base::MarkStartup("target");
  // Qt has navigated a page that a link opens elsewhere already.
  if (TakeAdoption(*target)) return SetUp(*target);
  // The engine connects a session to the first renderer only when a navigation ends, which would be
  // too late for scripts that must run at the start of the first document. A replaced page keeps
  // its history, and gets its renderer as it loads again.
  if (!is_replacement) target->session().Send("Page.navigate", {{"url", QtPage::kRefusedUrl}});
  SetUp(*target);
  // It has no renderer to answer until it loads again.
  if (is_replacement) target->page()->BecomeReady();
}

void TargetRegistry::OpenedTargetAttached(const base::Value& event) {
  const auto adoption = std::ranges::find_if(adopted_, [&](const Adoption& adoption) {
    const std::shared_ptr<EnginePage> opener = adoption.opener.lock();
    return opener && IsOpenedBy(*opener, event);
  });
  if (adoption == adopted_.end()) {
    // Qt has yet to hand the page over, or never will.
    if (opened_.size() == kMaxEarlyOpened) {
      Release(engine_.browser_session(), opened_.front());
      opened_.pop_front();
    }
    return opened_.push_back(event);
  }
  const std::shared_ptr<DevToolsTarget> target = adoption->target.lock();
  adopted_.erase(adoption);
  if (!target) return Release(engine_.browser_session(), event);
  std::erase_if(unannounced_, [&](const auto& waiting) { return waiting.lock() == target; });
  Remember(event);
  Open(*target, event);
  // Its first document is there already, and its opener may be writing to it: no navigation.
  SetUp(*target);
}

bool TargetRegistry::TakeAdoption(const DevToolsTarget& target) {
  return std::erase_if(adopted_, [&](const Adoption& adoption) {
           return adoption.target.lock().get() == &target;
         }) > 0;
}

bool TargetRegistry::IsOpenedBy(EnginePage& opener, const base::Value& event) {
  const std::string opener_id = TextAt(base::At(event, "targetInfo"), "openerId");
  return std::ranges::any_of(opener.GetFrameTargets(),
                             [&](const DevToolsTarget* frame) { return frame->id() == opener_id; });
}

void TargetRegistry::Remember(const base::Value& event) {
  const std::string id = TextAt(base::At(event, "targetInfo"), "targetId");
  page_sessions_[TextAt(event, "sessionId")] = id;
  page_ids_.insert(id);
}

void TargetRegistry::AddChild(DevToolsTarget::Children& siblings, EnginePage* page,
                              const base::Value& event) {
  auto& child = siblings[TextAt(event, "sessionId")];
  child = std::make_unique<DevToolsTarget>(engine_.channel(), TypeOf(event), page);
  Open(*child, event);
  SetUp(*child);
}

void TargetRegistry::Open(DevToolsTarget& target, const base::Value& event) {
  const base::Value& info = base::At(event, "targetInfo");
  target.id_ = TextAt(info, "targetId");
  target.browser_context_id_ = TextAt(info, "browserContextId");
  target.opener_id_ = TextAt(info, "openerId");
  target.can_access_opener_ = base::Find<bool>(info, "canAccessOpener").value_or(false);
  target.session().Open(TextAt(event, "sessionId"));
}

void TargetRegistry::SetUp(DevToolsTarget& target) {
  if (!std::exchange(target.is_set_up_, true))
    target.lasting_subscriptions_ = target.subscriptions_.size();
  EnginePage* const page = target.page();
  if (page) {
    target.On("Target.attachedToTarget", [this, &target](const base::Value& event) {
      // The browser session has those already.
      if (TypeOf(event) == Type::kServiceWorker) return Release(target.session(), event);
      AddChild(target.children_, target.page(), event);
    });
    target.On("Target.detachedFromTarget", [&target](const base::Value& event) {
      target.children_.extract(TextAt(event, "sessionId"));
    });
    AutoAttach(target.session());
    page->TargetAttached(target);
  }
  engine_.NotifyFeatures(&EngineFeature::TargetAttached, target);

  target.session().Send("Runtime.runIfWaitingForDebugger", {},
                        [target = target.GetWeakPtr()](auto&) {
                          if (!target.expired() && target.lock()->type() == Type::kPage)
                            target.lock()->page()->BecomeReady();
                        });
  // The engine's first renderer is still starting up, and its page's window paints meanwhile.
  // Later pages mostly take a renderer that is up already, and would only wait for the paint. An
  // extension's background page, which is often first, paints nowhere.
  if (page && &target == &page->target() && page->IsOnScreen() &&
      !std::exchange(has_revealed_early_, true))
    page->RevealEarly();
}

// Lets a target that is not ours go its way.
void TargetRegistry::Release(DevToolsSession& parent, const base::Value& event) {
  DevToolsSession session(engine_.channel());
  session.Open(TextAt(event, "sessionId"));
  session.Send("Runtime.runIfWaitingForDebugger");
  parent.Send("Target.detachFromTarget", {{"sessionId", *session.id()}});
}

}  // namespace content
