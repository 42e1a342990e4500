#pragma once

#include "ostrel/browser/api/event_emitter.h"

namespace ostrel::api {

// What scripts may ask about the desktop's looks. It emits nothing.
class SystemPreferences final : public EventEmitter<SystemPreferences> {
 public:
  static constexpr char kClassName[] = "SystemPreferences";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<SystemPreferences> Create(v8::Isolate* isolate);
};

}  // namespace ostrel::api
