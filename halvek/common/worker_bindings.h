#pragma once

#include "platform/extensions/object_backed_native_handler.h"

namespace halvek {

class V8WorkerThread;

// The native handler "worker": the global object of a worker's script, and its messages.
class WorkerBindings : public extensions::ObjectBackedNativeHandler {
 public:
  WorkerBindings(extensions::ScriptContext& context, V8WorkerThread& worker);

  // Posts a message from the UI thread to a worker, if there is one of that id. False when `value`
  // cannot be serialised.
  static bool OnMessage(v8::Isolate* isolate, int worker_id, v8::Local<v8::Value> value);

 private:
  void SetUpGlobal();

  v8::Local<v8::Value> PostMessage(Arguments arguments);
  v8::Local<v8::Value> Close(Arguments arguments);
  v8::Local<v8::Value> OnError(Arguments arguments);

  V8WorkerThread& worker_;
};

}  // namespace halvek
