#include "halvek/common/v8_worker_thread.h"
#include "halvek/common/value_serialization.h"
#include "halvek/common/worker_bindings.h"
#include "ostrel/browser/api/ostrel_api_app.h"

namespace ostrel::api {

int App::StartWorker(std::optional<std::string> module_name,
                     std::optional<std::string> thread_name) {
  if (!module_name) throw vexbind::Error("`module_name` is a required field");
  return halvek::V8WorkerThread::Start(thread_name.value_or(*module_name + "_worker"), *module_name,
                                       lifetime_.Weak<halvek::WorkerOwner>(this));
}

void App::StopWorker(std::optional<int> id) {
  if (!id) throw vexbind::Error("`workerId` is a required field");
  if (auto* const worker = halvek::V8WorkerThread::FromId(*id)) worker->Stop();
}

void App::PostMessage(int id, v8::Local<v8::Value> message) {
  if (!halvek::WorkerBindings::OnMessage(isolate(), id, message))
    throw vexbind::Error("Eror serializing message");
}

void App::OnWorkerStart(int id) { Emit("worker-start", id); }

void App::OnWorkerMessage(int id, const std::string& message) {
  const v8::HandleScope handles(isolate());
  if (const auto value = halvek::DeserializeValue(isolate(), message); !value.IsEmpty())
    Emit("worker-post-message", id, value);
  else
    OnWorkerError(id, "`postMessage` could not deserialize message buffer", std::nullopt);
}

void App::OnWorkerError(int id, const std::string& message,
                        const std::optional<std::string>& stack) {
  if (stack)
    Emit("worker-onerror", id, message, *stack);
  else
    Emit("worker-onerror", id, message);
}

void App::OnWorkerStop(int id) { Emit("worker-stop", id); }

}  // namespace ostrel::api
