#pragma once

#include <string>

#include "vexbind/wrappable.h"

namespace halvek {

// Holds a block: a pickle of one serialised value, written once. No page can map the browser's
// memory, so the block lies on the heap and costs no descriptor.
class SharedMemoryWrapper : public vexbind::Wrappable<SharedMemoryWrapper> {
 public:
  static constexpr char kClassName[] = "SharedMemoryWrapper";

  // Empty when `value` cannot be serialised; V8's exception is then pending.
  static vexbind::Handle<SharedMemoryWrapper> CreateFrom(v8::Isolate* isolate,
                                                         v8::Local<v8::Value> value);
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  explicit SharedMemoryWrapper(std::string block) : block_(std::move(block)) {}

  // A new copy of the value, however often it has been read. Empty after "close".
  v8::Local<v8::Value> ReadValue() const;

 private:
  void AfterInit() override;
  void WillDestroy() override { Close(); }

  void Close();
  v8::Local<v8::Value> Memory();

  std::string block_;
  bool was_read_ = false;
};

}  // namespace halvek
