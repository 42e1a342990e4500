#pragma once

#include <optional>
#include <string_view>

#include "ostrel/browser/api/event.h"
#include "ostrel/common/node_bindings.h"
#include "vexbind/callback.h"
#include "vexbind/dictionary.h"

namespace ostrel::api {

// Emits `name` on Node's process object, with a new event from `sender` that listeners may
// prevent. Answers whether one did, or nothing when there is no Node to ask.
template <typename... Args>
std::optional<bool> EmitOnProcess(v8::Isolate* isolate, std::string_view name,
                                  v8::Local<v8::Object> sender, const Args&... args) {
  const v8::Local<v8::Object> process = NodeBindings::GetProcess(isolate);
  if (process.IsEmpty()) return std::nullopt;
  const v8::Local<v8::Object> event = CreateJSEvent(isolate, sender);
  vexbind::EmitEvent(isolate, process, name, event, args...);
  const auto prevented =
      vexbind::Dictionary(isolate, event).Get<v8::Local<v8::Value>>("defaultPrevented");
  return prevented && (*prevented)->BooleanValue(isolate);
}

}  // namespace ostrel::api
