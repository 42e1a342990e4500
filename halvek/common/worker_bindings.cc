#include "halvek/common/worker_bindings.h"

#include "halvek/common/v8_worker_thread.h"
#include "halvek/common/value_serialization.h"
#include "platform/base/logging.h"
#include "platform/extensions/module_system.h"
#include "platform/extensions/script_context.h"
#include "vexbind/dictionary.h"

namespace halvek {
namespace {

std::optional<std::string> TrySerialize(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const v8::TryCatch ignore_errors(isolate);
  return SerializeValue(isolate, value);
}

void CallOnMessage(const std::string& message) {
  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  const v8::Local<v8::Value> value = DeserializeValue(isolate, message);
  if (!value.IsEmpty())
    vexbind::CallMethod(isolate, isolate->GetCurrentContext()->Global(), "onmessage", value);
}

void ReportError(v8::Isolate* isolate, v8::Local<v8::Value> error) {
  std::string message = "Error message not available";
  std::string stack = "<stack trace unavailable>";
  if (const auto object = vexbind::ConvertFromV8<v8::Local<v8::Object>>(isolate, error)) {
    const vexbind::Dictionary fields(isolate, *object);
    message = fields.Get<std::string>("message").value_or(message);
    stack = fields.Get<std::string>("stack").value_or(stack);
  }
  V8WorkerThread::current()->PostToOwner(
      [message, stack](WorkerOwner& owner, int id) { owner.OnWorkerError(id, message, stack); });
}

// Only the log can tell where a syntax error lies, or what a thrown string said.
void OnUncaughtException(v8::Local<v8::Message> message, v8::Local<v8::Value> exception) {
  if (V8WorkerThread::current()->out_of_memory()) return;
  v8::Isolate* const isolate = message->GetIsolate();
  LOG(ERROR) << extensions::ToText(isolate, message->GetScriptResourceName()) << ':'
             << message->GetLineNumber(isolate->GetCurrentContext()).FromMaybe(0) << ": "
             << extensions::ToText(isolate, message->Get());
  ReportError(isolate, exception);
}

}  // namespace

WorkerBindings::WorkerBindings(extensions::ScriptContext& context, V8WorkerThread& worker)
    : ObjectBackedNativeHandler(context), worker_(worker) {
  RouteFunction("postMessage", &WorkerBindings::PostMessage);
  RouteFunction("close", &WorkerBindings::Close);
  RouteFunction("onerror", &WorkerBindings::OnError);
  SetUpGlobal();
  isolate()->AddMessageListener(&OnUncaughtException);
}

bool WorkerBindings::OnMessage(v8::Isolate* isolate, int worker_id, v8::Local<v8::Value> value) {
  auto message = TrySerialize(isolate, value);
  if (!message) return false;
  if (V8WorkerThread* const worker = V8WorkerThread::FromId(worker_id))
    worker->PostTask([message = std::move(*message)] { CallOnMessage(message); });
  return true;
}

void WorkerBindings::SetUpGlobal() {
  const auto object_with = [this](std::string_view name, std::string_view text) {
    const v8::Local<v8::Object> object = v8::Object::New(isolate());
    context().Define(object, name, vexbind::StringToV8(isolate(), text), v8::ReadOnly);
    return object;
  };
  const v8::Local<v8::Object> global = context().v8_context()->Global();
  context().Define(global, "onmessage", v8::Undefined(isolate()));
  context().Define(global, "self", global, v8::ReadOnly);
  context().Define(global, "navigator", v8::Object::New(isolate()), v8::ReadOnly);
  context().Define(global, "location", object_with("pathname", worker_.module_name()),
                   v8::ReadOnly);
  context().Define(global, "performance", v8::Object::New(isolate()), v8::ReadOnly);
  context().Define(global, "process", object_with("type", "worker"), v8::ReadOnly);
  for (const char* route : {"postMessage", "close", "onerror"})
    context().module_system().SetNativeLazyField(global, route, "worker", route, v8::ReadOnly);
}

v8::Local<v8::Value> WorkerBindings::PostMessage(Arguments arguments) {
  if (arguments.empty()) throw Failure{"`message` is a required field"};
  if (arguments.size() > 1) throw Failure{"`transferList` is not supported yet"};
  auto message = TrySerialize(isolate(), arguments[0]);
  if (!message) throw Failure{"`postMessage` could not serialize message"};
  worker_.PostToOwner([message = std::move(*message)](WorkerOwner& owner, int id) {
    owner.OnWorkerMessage(id, message);
  });
  return {};
}

v8::Local<v8::Value> WorkerBindings::Close(Arguments) {
  worker_.PostTask(&V8WorkerThread::Shutdown);
  return {};
}

v8::Local<v8::Value> WorkerBindings::OnError(Arguments arguments) {
  ReportError(isolate(), arguments.empty() ? v8::Local<v8::Value>() : arguments[0]);
  return {};
}

}  // namespace halvek
