#pragma once

#include <v8.h>

#include <memory>
#include <optional>

#include "halvek/common/module_source_map.h"
#include "ostrel/common/isolate_holder.h"
#include "platform/extensions/script_context.h"
#include "vexbind/per_isolate_data.h"

namespace ostrel {

// The isolate and the one context in which a thread's scripts run. Both stay locked and entered for
// the environment's whole life, so code on that thread needs no more than a handle scope.
class JavascriptEnvironment {
 public:
  // The thread needs a task runner, and has to run the holder's loop.
  explicit JavascriptEnvironment(std::unique_ptr<IsolateHolder> holder);
  ~JavascriptEnvironment();

  v8::Isolate* isolate() const { return holder_->isolate(); }
  v8::Local<v8::Context> context() const { return holder_->context(); }
  const halvek::ModuleSourceMap& source_map() const { return source_map_; }
  extensions::ScriptContext& script_context() { return *script_context_; }

  // Leaves the isolate and abandons it (see IsolateHolder::Abandon). The environment must not be
  // destroyed afterwards.
  void Abandon();

 private:
  void SetUpModuleSystem();

  const std::unique_ptr<IsolateHolder> holder_;
  const v8::Locker locker_;
  const v8::Isolate::Scope entered_isolate_;
  const v8::HandleScope handles_;
#ifndef NDEBUG
  // A handle made outside any scope of its own would keep its object for good.
  const v8::SealHandleScope seal_{isolate()};
#endif
  std::optional<vexbind::PerIsolateData> bindings_;
  const halvek::ModuleSourceMap source_map_;
  std::optional<extensions::ScriptContext> script_context_;
};

}  // namespace ostrel
