#include "ostrel/browser/api/event.h"

namespace ostrel::api {
namespace {

void PreventDefault(vexbind::Arguments& args) {
  vexbind::Dictionary(args.isolate(), args.GetThis()).Set("defaultPrevented", true);
}

// With "sender" in place already, so that setting it adds no property.
v8::Local<v8::Object> CreateEventObject(v8::Isolate* isolate) {
  static constexpr char kKey = 0;
  const auto event = vexbind::PerIsolateData::Current()->GetObjectTemplate(&kKey, [isolate] {
    const auto event = v8::ObjectTemplate::New(isolate);
    event->Set(isolate, "preventDefault",
               vexbind::CreateFunctionTemplate(isolate, &PreventDefault));
    event->Set(isolate, "sender", v8::Undefined(isolate));
    return event;
  });
  v8::Local<v8::Object> instance;
  if (!event->NewInstance(isolate->GetCurrentContext()).ToLocal(&instance))
    return v8::Object::New(isolate);
  return instance;
}

}  // namespace

void Event::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("preventDefault", &PreventDefault).SetMethod("sendReply", &Event::SendReply);
}

void Event::WillDestroy() { SendReply(""); }

bool Event::SendReply(std::string result) {
  return reply_ && std::exchange(reply_, nullptr)(std::move(result));
}

v8::Local<v8::Object> CreateJSEvent(v8::Isolate* isolate, v8::Local<v8::Object> sender,
                                    Event::Reply reply) {
  v8::Local<v8::Object> event;
  if (reply) event = Event::Init(isolate, std::make_unique<Event>(std::move(reply))).ToV8();
  if (event.IsEmpty()) event = CreateEventObject(isolate);
  return vexbind::Dictionary(isolate, event).Set("sender", sender).GetHandle();
}

v8::Local<v8::Object> CreateCustomEvent(v8::Isolate* isolate, v8::Local<v8::Object> sender,
                                        v8::Local<v8::Object> prototype) {
  const v8::Local<v8::Object> event = CreateJSEvent(isolate, sender);
  std::ignore = event->SetPrototype(isolate->GetCurrentContext(), prototype);
  return event;
}

v8::Local<v8::Object> CreateEventFromFlags(v8::Isolate* isolate, int flags) {
  auto modifiers = vexbind::Dictionary::CreateEmpty(isolate);
  int bit = 1;
  for (const char* key : {"shiftKey", "ctrlKey", "altKey", "metaKey"})
    modifiers.Set(key, (flags & (1 << bit++)) != 0);
  return modifiers.GetHandle();
}

}  // namespace ostrel::api
