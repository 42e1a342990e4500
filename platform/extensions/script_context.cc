#include "platform/extensions/script_context.h"

#include "platform/extensions/module_system.h"

namespace extensions {

ScriptContext::ScriptContext(v8::Local<v8::Context> context, const SourceMap& source_map)
    : isolate_(context->GetIsolate()),
      context_(isolate_, context),
      module_system_(std::make_unique<ModuleSystem>(*this, source_map)) {}

ScriptContext::~ScriptContext() = default;

void ScriptContext::Define(v8::Local<v8::Object> object, std::string_view name,
                           v8::Local<v8::Value> value, v8::PropertyAttribute attributes) const {
  std::ignore =
      object->DefineOwnProperty(v8_context(), ToV8String(isolate_, name), value, attributes);
}

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, std::string_view text) {
  if (text.empty() || text.size() > v8::String::kMaxLength) return v8::String::Empty(isolate);
  return v8::String::NewFromUtf8(isolate, text.data(), v8::NewStringType::kNormal, text.size())
      .ToLocalChecked();
}

std::string ToText(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const v8::String::Utf8Value text(isolate, value);
  return *text ? std::string(*text, text.length()) : std::string();
}

}  // namespace extensions
