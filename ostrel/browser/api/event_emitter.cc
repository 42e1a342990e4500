#include "ostrel/browser/api/event_emitter.h"

#include "ostrel/common/node_bindings.h"

namespace ostrel::api {
namespace {

// Made in script, the event costs a fraction of what it does through the API, and most events are
// messages from a page, which wait for it. Where a listener throws, `thrown` keeps what it did.
constexpr std::string_view kPlainEmitter = R"js(
  function preventDefault() {
    this.defaultPrevented = true;
  }
  return function emitWithEvent(name, ...args) {
    const event = { preventDefault, sender: this };
    let emitted = false;
    try {
      if (typeof this.emit === 'function') this.emit(name, event, ...args);
      emitted = true;
    } finally {
      if (!emitted) thrown.prevented = Boolean(event.defaultPrevented);
    }
    return Boolean(event.defaultPrevented);
  };
)js";

struct PlainEmitter {
  v8::Isolate* isolate = nullptr;
  v8::Eternal<v8::Function> function;
  v8::Eternal<v8::Object> thrown;
  // For telling an event that no one hears.
  v8::Eternal<v8::Value> node_emit;
  v8::Eternal<v8::String> emit_key, events_key, error_name;
};

// Made in the context of the isolate's first event, which is Node's one context. Only an isolate
// that is terminating cannot make it, and it would run no listener either.
const PlainEmitter* GetPlainEmitter(v8::Isolate* isolate) {
  static PlainEmitter emitter;
  if (emitter.isolate == isolate) return &emitter;
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const v8::Local<v8::Object> thrown = v8::Object::New(isolate);
  v8::ScriptCompiler::Source source(vexbind::StringToV8(isolate, kPlainEmitter));
  v8::Local<v8::String> parameters[] = {vexbind::StringToSymbol(isolate, "thrown")};
  v8::Local<v8::Value> arguments[] = {thrown};
  v8::Local<v8::Function> make;
  v8::Local<v8::Value> function;
  if (!v8::ScriptCompiler::CompileFunction(context, &source, 1, parameters).ToLocal(&make) ||
      !make->Call(context, v8::Undefined(isolate), 1, arguments).ToLocal(&function) ||
      !function->IsFunction())
    return nullptr;
  const v8::Local<v8::String> emit_key = vexbind::StringToSymbol(isolate, "emit");
  v8::Local<v8::Value> node_emit;
  if (!NodeBindings::GetEmitterPrototype(isolate)->Get(context, emit_key).ToLocal(&node_emit))
    return nullptr;
  emitter.isolate = isolate;
  emitter.function.Set(isolate, function.As<v8::Function>());
  emitter.thrown.Set(isolate, thrown);
  emitter.node_emit.Set(isolate, node_emit);
  emitter.emit_key.Set(isolate, emit_key);
  emitter.events_key.Set(isolate, vexbind::StringToSymbol(isolate, "_events"));
  emitter.error_name.Set(isolate, vexbind::StringToSymbol(isolate, "error"));
  return &emitter;
}

}  // namespace

bool InheritFromNodeEmitter(v8::Isolate* isolate, v8::Local<v8::Function> constructor) {
  const auto prototype =
      vexbind::Dictionary(isolate, constructor).Get<v8::Local<v8::Object>>("prototype");
  return prototype && (*prototype)
                          ->SetPrototype(isolate->GetCurrentContext(),
                                         NodeBindings::GetEmitterPrototype(isolate))
                          .FromMaybe(false);
}

// Not through "newListener", whose listeners the application may remove.
void WatchForListener(v8::Isolate* isolate, v8::Local<v8::Object> emitter, std::string name,
                      std::function<void()> callback) {
  const auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  for (const char* method : {"addListener", "on", "prependListener"}) {
    const auto add = [=](vexbind::Arguments& args, v8::Local<v8::Value> event,
                         v8::Local<v8::Value> listener) {
      if (*pending && vexbind::ConvertFromV8<std::string>(isolate, event) == name)
        std::exchange(*pending, nullptr)();
      const auto inherited =
          vexbind::Dictionary(isolate, NodeBindings::GetEmitterPrototype(isolate))
              .Get<v8::Local<v8::Function>>(method);
      v8::Local<v8::Value> arguments[] = {event, listener};
      // What it throws is for our caller.
      if (inherited)
        std::ignore =
            (*inherited)->Call(isolate->GetCurrentContext(), args.GetThis(), 2, arguments);
      return args.GetThis();
    };
    std::ignore = emitter->DefineOwnProperty(
        isolate->GetCurrentContext(), vexbind::StringToSymbol(isolate, method),
        vexbind::CreateFunction(isolate, vexbind::ToNativeFunction(add)), v8::DontEnum);
  }
}

bool MayBeHeard(v8::Isolate* isolate, v8::Local<v8::Object> emitter, v8::Local<v8::Value> name) {
  const PlainEmitter* const plain = GetPlainEmitter(isolate);
  if (!plain || !name->IsString()) return true;
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const v8::TryCatch thrown(isolate);
  v8::Local<v8::Value> events, listeners, emit;
  if (!emitter->Get(context, plain->events_key.Get(isolate)).ToLocal(&events)) return true;
  // Node makes the table with the first listener.
  if (events->IsObject()) {
    if (!events.As<v8::Object>()->Get(context, name).ToLocal(&listeners) ||
        !listeners->IsUndefined())
      return true;
  } else if (!events->IsUndefined()) {
    return true;
  }
  return name->StrictEquals(plain->error_name.Get(isolate)) ||
         !emitter->Get(context, plain->emit_key.Get(isolate)).ToLocal(&emit) ||
         !emit->StrictEquals(plain->node_emit.Get(isolate));
}

bool EmitWithPlainEvent(v8::Isolate* isolate, v8::Local<v8::Object> emitter,
                        std::span<v8::Local<v8::Value>> arguments) {
  const PlainEmitter* const plain = GetPlainEmitter(isolate);
  if (!plain) return false;
  const v8::Local<v8::Value> prevented =
      vexbind::PerIsolateData::Current()->Call(plain->function.Get(isolate), emitter, arguments);
  if (!prevented.IsEmpty()) return prevented->IsTrue();
  vexbind::Dictionary thrown(isolate, plain->thrown.Get(isolate));
  const bool was_prevented = thrown.Get<bool>("prevented").value_or(false);
  thrown.Set("prevented", false);
  return was_prevented;
}

}  // namespace ostrel::api
