#pragma once

#include <array>
#include <span>
#include <string_view>

#include "ostrel/browser/api/event.h"
#include "vexbind/wrappable.h"

namespace ostrel::api {

// Gives the class's instances the methods of Node's EventEmitter.
bool InheritFromNodeEmitter(v8::Isolate* isolate, v8::Local<v8::Function> constructor);

// Runs `callback` when `emitter` is first given a listener for the event `name`.
void WatchForListener(v8::Isolate* isolate, v8::Local<v8::Object> emitter, std::string name,
                      std::function<void()> callback);

// Whether emitting the event `name` may do anything. Node's "emit" of an event other than "error"
// that has no listener does nothing, unless the emitter has an "emit" of its own.
bool MayBeHeard(v8::Isolate* isolate, v8::Local<v8::Object> emitter, v8::Local<v8::Value> name);

// Emits the event whose name and arguments `arguments` holds, with an event object of
// "preventDefault" and `emitter` as its "sender". Answers whether a listener prevented the default.
bool EmitWithPlainEvent(v8::Isolate* isolate, v8::Local<v8::Object> emitter,
                        std::span<v8::Local<v8::Value>> arguments);

// A wrapped class that emits events, by calling its wrapper's "emit" with the name, an event object
// and the arguments. Each method answers whether a listener prevented the default. Without a
// wrapper nothing is emitted.
template <typename T>
class EventEmitter : public vexbind::Wrappable<T> {
 public:
  template <typename... Args>
  bool Emit(std::string_view name, const Args&... args) {
    return EmitWithSender(name, nullptr, args...);
  }

  // For a synchronous message: listeners answer with the event's "sendReply".
  template <typename... Args>
  bool EmitWithSender(std::string_view name, Event::Reply reply, const Args&... args) {
    if (!this->isolate()) return false;
    const v8::HandleScope handles(this->isolate());
    const v8::Local<v8::Object> wrapper = this->GetWrapper();
    if (wrapper.IsEmpty()) {
      if (reply) reply("");
      return false;
    }
    if (!reply) {
      // Most events, such as one for each resource of a page, have no listener, and their
      // arguments would cost far more to convert than to check.
      const v8::Local<v8::Value> event_name = vexbind::ConvertToV8(this->isolate(), name);
      if (!MayBeHeard(this->isolate(), wrapper, event_name)) return false;
      std::array<v8::Local<v8::Value>, sizeof...(Args) + 1> arguments{
          event_name, vexbind::ConvertToV8(this->isolate(), args)...};
      return EmitWithPlainEvent(this->isolate(), wrapper, arguments);
    }
    return EmitWithEvent(name, CreateJSEvent(this->isolate(), wrapper, std::move(reply)), args...);
  }

  // The event has `properties` besides, such as who sent a message.
  template <typename... Args>
  bool EmitWithProperties(std::string_view name, const vexbind::Dictionary& properties,
                          const Args&... args) {
    if (!this->isolate()) return false;
    const v8::HandleScope handles(this->isolate());
    const v8::Local<v8::Object> wrapper = this->GetWrapper();
    if (wrapper.IsEmpty()) return false;
    return EmitWithEvent(name, CreateCustomEvent(this->isolate(), wrapper, properties.GetHandle()),
                         args...);
  }

  // The event tells which modifier keys were down.
  template <typename... Args>
  bool EmitWithFlags(std::string_view name, int flags, const Args&... args) {
    if (!this->isolate()) return false;
    const v8::HandleScope handles(this->isolate());
    const v8::Local<v8::Object> wrapper = this->GetWrapper();
    if (wrapper.IsEmpty()) return false;
    const auto modifiers = CreateEventFromFlags(this->isolate(), flags);
    return EmitWithEvent(name, CreateCustomEvent(this->isolate(), wrapper, modifiers), args...);
  }

 protected:
  void InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper) override {
    [[maybe_unused]] static const bool inherited =
        InheritFromNodeEmitter(isolate, this->GetConstructor(isolate));
    vexbind::Wrappable<T>::InitWith(isolate, wrapper);
  }

  // For an event that is costly to provide: runs `prepare` when it gets its first listener.
  void WhenListenedTo(std::string name, std::function<void()> prepare) {
    WatchForListener(this->isolate(), this->GetWrapper(), std::move(name), std::move(prepare));
  }

 private:
  template <typename... Args>
  bool EmitWithEvent(std::string_view name, v8::Local<v8::Object> event, const Args&... args) {
    v8::Isolate* const isolate = this->isolate();
    vexbind::EmitEvent(isolate, this->GetWrapper(), name, event, args...);
    const auto prevented =
        vexbind::Dictionary(isolate, event).Get<v8::Local<v8::Value>>("defaultPrevented");
    return prevented && (*prevented)->BooleanValue(isolate);
  }
};

}  // namespace ostrel::api
