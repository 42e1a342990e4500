#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ostrel/browser/api/trackable_object.h"
#include "platform/content/devtools_agent_host.h"
#include "platform/content/web_contents_observer.h"

namespace ostrel::api {

// Lets scripts speak the DevTools protocol with one page.
class Debugger : public TrackableObject<Debugger>,
                 private content::DevToolsAgentHost::Client,
                 private content::WebContentsObserver {
 public:
  static constexpr char kClassName[] = "Debugger";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<Debugger> Create(v8::Isolate* isolate, content::WebContents& page);

  explicit Debugger(content::WebContents& page) : content::WebContentsObserver(&page) {}

 private:
  using ReplyCallback =
      std::function<void(const base::DictionaryValue& error, const base::DictionaryValue& result)>;

  // vexbind::WrappableBase:
  void WillDestroy() override;

  // content::DevToolsAgentHost::Client:
  void DispatchProtocolMessage(const base::Value& message) override;
  void AgentHostClosed() override { Detach(); }

  void Attach(std::optional<std::string> protocol_version);
  bool IsAttached() const { return agent_host_ != nullptr; }
  void Detach();
  void SendCommand(vexbind::Arguments& args);

  std::unique_ptr<content::DevToolsAgentHost> agent_host_;
  std::map<int, ReplyCallback> pending_requests_;
  int last_request_id_ = 0;
};

}  // namespace ostrel::api
