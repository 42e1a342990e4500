#include "ostrel/browser/api/ostrel_api_debugger.h"

#include <algorithm>

#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/content/web_contents.h"
#include "vexbind/callback.h"

namespace ostrel::api {
namespace {

constexpr std::string_view kProtocolVersions[] = {"", "1.0", "1.1", "1.2", "1.3"};

base::DictionaryValue DictionaryAt(const base::Value& message, std::string_view key) {
  return base::Find<base::DictionaryValue>(message, key).value_or(base::DictionaryValue());
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("Debugger", Debugger::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_debugger", &Initialize);

}  // namespace

void Debugger::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("attach", &Debugger::Attach)
      .SetMethod("isAttached", &Debugger::IsAttached)
      .SetMethod("detach", &Debugger::Detach)
      .SetMethod("sendCommand", &Debugger::SendCommand);
}

vexbind::Handle<Debugger> Debugger::Create(v8::Isolate* isolate, content::WebContents& page) {
  return Init(isolate, std::make_unique<Debugger>(page));
}

void Debugger::WillDestroy() {
  agent_host_.reset();
  pending_requests_.clear();
  Observe(nullptr);
}

void Debugger::Attach(std::optional<std::string> protocol_version) {
  if (!std::ranges::count(kProtocolVersions, protocol_version.value_or("")))
    throw vexbind::Error("Requested protocol version is not supported");
  if (!web_contents() || web_contents()->IsBeingDestroyed())
    throw vexbind::Error("No target available");
  if (agent_host_) throw vexbind::Error("Another debugger is already attached to this target");
  agent_host_ = content::DevToolsAgentHost::Attach(*web_contents(), *this);
}

void Debugger::Detach() {
  if (!agent_host_) return;
  agent_host_.reset();
  pending_requests_.clear();
  Emit("detach", "target closed");
}

void Debugger::SendCommand(vexbind::Arguments& args) {
  if (!agent_host_) return;
  const auto method = args.Require<std::string>();
  auto params = args.GetNext<base::DictionaryValue>().value_or(base::DictionaryValue());
  auto callback = args.GetNext<ReplyCallback>();
  if (!agent_host_) return;  // A getter among the parameters may have detached.

  const int id = ++last_request_id_;
  if (callback) pending_requests_[id] = std::move(*callback);
  agent_host_->SendCommand(id, method, std::move(params));
}

void Debugger::DispatchProtocolMessage(const base::Value& message) {
  if (const std::optional<int> id = base::Find<int>(message, "id")) {
    if (const auto request = pending_requests_.extract(*id))
      request.mapped()(DictionaryAt(message, "error"), DictionaryAt(message, "result"));
  } else if (const auto method = base::Find<std::string>(message, "method")) {
    Emit("message", *method, DictionaryAt(message, "params"));
  }
}

}  // namespace ostrel::api
