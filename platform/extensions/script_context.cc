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

// A lone surrogate becomes U+FFFD, as pages and the binding library convert it.
std::string ToText(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::Local<v8::String> string;
  if (value.IsEmpty() || !value->ToString(isolate->GetCurrentContext()).ToLocal(&string)) return {};
  std::string text(string->Utf8Length(isolate), '\0');
  string->WriteUtf8(isolate, text.data(), static_cast<int>(text.size()), nullptr,
                    v8::String::NO_NULL_TERMINATION | v8::String::REPLACE_INVALID_UTF8);
  return text;
}

}  // namespace extensions
