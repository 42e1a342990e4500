#pragma once

#include <v8.h>

#include <memory>
#include <string>
#include <string_view>

namespace extensions {

class ModuleSystem;
class SourceMap;

// A V8 context with its module system. No script may run in the context once this is gone.
class ScriptContext {
 public:
  // `source_map` must outlive the object.
  ScriptContext(v8::Local<v8::Context> context, const SourceMap& source_map);
  ~ScriptContext();

  v8::Isolate* isolate() const { return isolate_; }
  v8::Local<v8::Context> v8_context() const { return context_.Get(isolate_); }
  ModuleSystem& module_system() const { return *module_system_; }

  // Adds an own property without running any script.
  void Define(v8::Local<v8::Object> object, std::string_view name, v8::Local<v8::Value> value,
              v8::PropertyAttribute attributes = v8::None) const;

 private:
  v8::Isolate* const isolate_;
  const v8::Global<v8::Context> context_;
  const std::unique_ptr<ModuleSystem> module_system_;
};

// Text too long for V8 becomes the empty string.
v8::Local<v8::String> ToV8String(v8::Isolate* isolate, std::string_view text);
// What String(value) gives; empty when that throws.
std::string ToText(v8::Isolate* isolate, v8::Local<v8::Value> value);

}  // namespace extensions
