#include "ostrel/browser/api/event.h"

namespace ostrel::api {
namespace {

void PreventDefault(vexbind::Arguments& args) {
  vexbind::Dictionary(args.isolate(), args.GetThis()).Set("defaultPrevented", true);
}

v8::Local<v8::Object> CreateEventObject(v8::Isolate* isolate) {
  static constexpr char kKey = 0;
  const auto prevent_default = vexbind::PerIsolateData::Current()->GetTemplate(
      &kKey, [isolate] { return vexbind::CreateFunctionTemplate(isolate, &PreventDefault); });
  return vexbind::Dictionary::CreateEmpty(isolate)
      .Set("preventDefault", prevent_default->GetFunction(isolate->GetCurrentContext())
                                 .FromMaybe(v8::Local<v8::Function>()))
      .GetHandle();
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
