/*
 * Gives a client its own protocol session on one page and passes replies and events back as
 * messages. The constructor subscribes to every event before it queues the attach request, and the
 * session opens once the engine answers with an id. Commands sent earlier wait inside the session.
 */
#include "platform/content/devtools_agent_host.h"

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

// A session of its own, so that nothing the client turns on or off disturbs the backend's.
class PageAgentHost final : public DevToolsAgentHost, private WebContentsObserver {
 public:
  PageAgentHost(EnginePage& page, Client& client)
      : WebContentsObserver(&page),
        client_(client),
        page_(page.GetWeakPtr()),
        session_(Engine::Get().channel()) {
    page.AgentHostAttached();
    events_ = session_.OnAny([this](const std::string& method, const base::Value& params) {
      client_.DispatchProtocolMessage({{"method", method}, {"params", params}});
    });
    // The target's id is read when the queued task runs, not when the host is made.
    page.RunInOrder(lifetime_.Guard([this, &page] { AttachTo(page.target().id()); }));
  }

  ~PageAgentHost() override {
    // The page is held weakly because it can go before the host does.
    if (!page_.expired()) page_.lock()->AgentHostDetached();
    // Without an id the attach answer has not arrived, and its callback does the detaching
    // instead.
    if (session_.id()) Detach(*session_.id());
  }

  void SendCommand(int id, const std::string& method, base::Value params) override {
    session_.Send(method, std::move(params), lifetime_.Guard([this, id](const auto& reply) {
      client_.DispatchProtocolMessage(
          {{"id", id}, {"result", reply.result}, {"error", reply.error}});
    }));
  }

 private:
  static void Detach(const std::string& session_id) {
    Engine::Get().browser_session().Send("Target.detachFromTarget", {{"sessionId", session_id}});
  }

  void AttachTo(const std::string& target_id) {
    Engine::Get().browser_session().Send(
        "Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}},
        [weak = lifetime_.Weak(this)](const DevToolsSession::Reply& reply) {
          // A failed command has a null result, so the id reads as empty and the client hears that
          // the host closed.
          const std::string session_id = TextAt(reply.result, "sessionId");
          PageAgentHost* const self = weak.lock().get();
          if (session_id.empty()) {
            if (self) self->client_.AgentHostClosed();
          } else if (self) {
            self->session_.Open(session_id);
          } else {
            // The host went while the request was under way. The callback holds a weak pointer so
            // that it still runs then and can detach a session that nobody owns.
            Detach(session_id);
          }
        });
  }

  void WebContentsDestroyed() override { client_.AgentHostClosed(); }

  Client& client_;
  const std::weak_ptr<EnginePage> page_;
  DevToolsSession session_;
  DevToolsSession::Subscription events_;
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<DevToolsAgentHost> DevToolsAgentHost::Attach(WebContents& page, Client& client) {
  return std::make_unique<PageAgentHost>(EnginePage::From(page), client);
}

}  // namespace content
