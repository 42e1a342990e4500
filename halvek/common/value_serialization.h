#pragma once

#include <v8.h>

#include <optional>
#include <string>
#include <string_view>

// V8's structured-clone format, in the isolate's current context.
namespace halvek {

// On failure V8's exception is left pending.
std::optional<std::string> SerializeValue(v8::Isolate* isolate, v8::Local<v8::Value> value);

// Empty on failure, with no exception.
v8::Local<v8::Value> DeserializeValue(v8::Isolate* isolate, std::string_view bytes);

}  // namespace halvek
