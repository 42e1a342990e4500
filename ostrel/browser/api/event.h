#pragma once

#include <functional>
#include <string>

#include "vexbind/wrappable.h"

namespace ostrel::api {

// The event object of a synchronous message. Its sender waits, so an event that is collected
// unanswered replies with the empty string.
class Event : public vexbind::Wrappable<Event> {
 public:
  // Answers false when the sender is no longer there.
  using Reply = std::function<bool(std::string result)>;

  static constexpr char kClassName[] = "Event";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  explicit Event(Reply reply) : reply_(std::move(reply)) {}

 private:
  void WillDestroy() override;

  bool SendReply(std::string result);

  Reply reply_;
};

// Each of these has "preventDefault", and `sender` as its "sender".
v8::Local<v8::Object> CreateJSEvent(v8::Isolate* isolate, v8::Local<v8::Object> sender,
                                    Event::Reply reply = nullptr);
v8::Local<v8::Object> CreateCustomEvent(v8::Isolate* isolate, v8::Local<v8::Object> sender,
                                        v8::Local<v8::Object> prototype);

// "shiftKey", "ctrlKey", "altKey" and "metaKey" from bits 1 to 4.
v8::Local<v8::Object> CreateEventFromFlags(v8::Isolate* isolate, int flags);

}  // namespace ostrel::api
