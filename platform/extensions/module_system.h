#pragma once

#include <v8.h>

#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/extensions/object_backed_native_handler.h"
#include "platform/extensions/source_map.h"

namespace extensions {

// Loads script modules by name, each once. A module's text runs as the body of a function of
// (require, requireNative, exports, console), with the global object as `this`. Needs only V8.
class ModuleSystem : private ObjectBackedNativeHandler {
 public:
  // `requireNative` works only while one of these exists.
  class NativesEnabledScope {
   public:
    explicit NativesEnabledScope(ModuleSystem& module_system) : module_system_(module_system) {
      ++module_system_.natives_enabled_;
    }
    ~NativesEnabledScope() { --module_system_.natives_enabled_; }

   private:
    ModuleSystem& module_system_;
  };

  ModuleSystem(ScriptContext& context, const SourceMap& source_map);

  // Runs the module unless it has run. What it throws goes to the isolate's message listeners.
  void Require(const std::string& name);

  void RegisterNativeHandler(std::string name, std::unique_ptr<ObjectBackedNativeHandler> handler);

  // Makes `object[field]` fetch a route of a native handler when it is first read.
  void SetNativeLazyField(v8::Local<v8::Object> object, std::string_view field,
                          std::string_view handler_name, std::string_view route,
                          v8::PropertyAttribute attributes = v8::None);

  // Registers `handler`, and answers a new object with a lazy field for each {field, route}.
  v8::Local<v8::Object> CreateNativeObject(
      const std::string& name, std::unique_ptr<ObjectBackedNativeHandler> handler,
      std::initializer_list<std::pair<const char*, const char*>> fields);

 private:
  friend class ObjectBackedNativeHandler;

  struct Native {
    std::unique_ptr<ObjectBackedNativeHandler> handler;
    v8::Global<v8::Object> instance;
  };

  struct LazyField {
    ModuleSystem& module_system;
    std::string handler_name;
    std::string route;
  };

  static void GetLazyField(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info);

  v8::Local<v8::Value> RequireForScript(Arguments arguments);
  v8::Local<v8::Value> RequireNativeForScript(Arguments arguments);

  // These leave an exception pending when their answer is empty.
  v8::Local<v8::Object> LoadModule(const std::string& name);
  v8::Local<v8::Object> LoadNative(const std::string& name);
  bool RunModule(const std::string& name, v8::Local<v8::String> text,
                 v8::Local<v8::Object> exports);
  v8::Local<v8::Object> ThrowError(const std::string& message);

  const SourceMap& source_map_;
  int natives_enabled_ = 0;
  std::map<std::string, Native> natives_;
  std::map<std::string, v8::Global<v8::Object>> modules_;
  std::list<LazyField> lazy_fields_;
};

}  // namespace extensions
