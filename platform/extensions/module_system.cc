#include "platform/extensions/module_system.h"

#include "platform/extensions/console.h"
#include "platform/extensions/script_context.h"

namespace extensions {

ModuleSystem::ModuleSystem(ScriptContext& context, const SourceMap& source_map)
    : ObjectBackedNativeHandler(context), source_map_(source_map) {
  RouteFunction("require", &ModuleSystem::RequireForScript);
  RouteFunction("requireNative", &ModuleSystem::RequireNativeForScript);
  RegisterNativeHandler("console", std::make_unique<Console>(context));
}

void ModuleSystem::Require(const std::string& name) {
  const v8::HandleScope handles(isolate());
  v8::TryCatch try_catch(isolate());
  try_catch.SetVerbose(true);
  LoadModule(name);
}

void ModuleSystem::RegisterNativeHandler(std::string name,
                                         std::unique_ptr<ObjectBackedNativeHandler> handler) {
  natives_.emplace(std::move(name), Native{std::move(handler)});
}

void ModuleSystem::SetNativeLazyField(v8::Local<v8::Object> object, std::string_view field,
                                      std::string_view handler_name, std::string_view route,
                                      v8::PropertyAttribute attributes) {
  lazy_fields_.push_back({*this, std::string(handler_name), std::string(route)});
  object
      ->SetLazyDataProperty(context().v8_context(), ToV8String(isolate(), field), GetLazyField,
                            v8::External::New(isolate(), &lazy_fields_.back()), attributes)
      .Check();
}

v8::Local<v8::Object> ModuleSystem::CreateNativeObject(
    const std::string& name, std::unique_ptr<ObjectBackedNativeHandler> handler,
    std::initializer_list<std::pair<const char*, const char*>> fields) {
  RegisterNativeHandler(name, std::move(handler));
  const v8::Local<v8::Object> object = v8::Object::New(isolate());
  for (const auto& [field, route] : fields) SetNativeLazyField(object, field, name, route);
  return object;
}

void ModuleSystem::GetLazyField(v8::Local<v8::Name>,
                                const v8::PropertyCallbackInfo<v8::Value>& info) {
  const auto& field = *static_cast<LazyField*>(info.Data().As<v8::External>()->Value());
  const v8::Local<v8::Object> native = field.module_system.LoadNative(field.handler_name);
  v8::Local<v8::Value> route;
  if (!native.IsEmpty() && native
                               ->Get(field.module_system.context().v8_context(),
                                     ToV8String(info.GetIsolate(), field.route))
                               .ToLocal(&route))
    info.GetReturnValue().Set(route);
}

v8::Local<v8::Value> ModuleSystem::RequireForScript(Arguments arguments) {
  if (arguments.empty() || !arguments[0]->IsString()) return ThrowError("require needs a name");
  return LoadModule(ToText(isolate(), arguments[0]));
}

v8::Local<v8::Value> ModuleSystem::RequireNativeForScript(Arguments arguments) {
  if (arguments.empty() || !arguments[0]->IsString())
    return ThrowError("requireNative needs a name");
  const std::string name = ToText(isolate(), arguments[0]);
  if (natives_enabled_ == 0) return ThrowError("Natives disabled for requireNative(" + name + ")");
  return LoadNative(name);
}

v8::Local<v8::Object> ModuleSystem::LoadModule(const std::string& name) {
  if (const auto found = modules_.find(name); found != modules_.end())
    return found->second.Get(isolate());

  const v8::Local<v8::String> text = source_map_.GetSource(isolate(), name);
  if (text.IsEmpty()) return ThrowError("No source for require(" + name + ")");

  // Known before it runs, so that modules may require each other.
  const v8::Local<v8::Object> exports = v8::Object::New(isolate());
  modules_[name].Reset(isolate(), exports);
  if (RunModule(name, text, exports)) return exports;
  modules_.erase(name);
  return {};
}

v8::Local<v8::Object> ModuleSystem::LoadNative(const std::string& name) {
  const auto found = natives_.find(name);
  if (found == natives_.end())
    return ThrowError("No native handler for requireNative(" + name + ")");
  Native& native = found->second;
  if (native.instance.IsEmpty()) native.instance.Reset(isolate(), native.handler->NewInstance());
  return native.instance.Get(isolate());
}

bool ModuleSystem::RunModule(const std::string& name, v8::Local<v8::String> text,
                             v8::Local<v8::Object> exports) {
  const v8::Local<v8::Context> v8_context = context().v8_context();
  v8::Local<v8::String> parameters[] = {
      ToV8String(isolate(), "require"), ToV8String(isolate(), "requireNative"),
      ToV8String(isolate(), "exports"), ToV8String(isolate(), "console")};
  v8::Local<v8::Value> values[] = {{}, {}, exports, LoadNative("console")};

  const v8::Local<v8::Object> routes = NewInstance();
  v8::ScriptCompiler::Source source(text, v8::ScriptOrigin(isolate(), ToV8String(isolate(), name)));
  v8::Local<v8::Function> body;
  return routes->Get(v8_context, parameters[0]).ToLocal(&values[0]) &&
         routes->Get(v8_context, parameters[1]).ToLocal(&values[1]) &&
         v8::ScriptCompiler::CompileFunction(v8_context, &source, std::size(parameters), parameters)
             .ToLocal(&body) &&
         !body->Call(v8_context, v8_context->Global(), std::size(values), values).IsEmpty();
}

v8::Local<v8::Object> ModuleSystem::ThrowError(const std::string& message) {
  isolate()->ThrowError(ToV8String(isolate(), message));
  return {};
}

}  // namespace extensions
