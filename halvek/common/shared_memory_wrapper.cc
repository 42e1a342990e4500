#include "halvek/common/shared_memory_wrapper.h"

#include "halvek/common/value_serialization.h"
#include "platform/base/pickle.h"

namespace halvek {

vexbind::Handle<SharedMemoryWrapper> SharedMemoryWrapper::CreateFrom(v8::Isolate* isolate,
                                                                     v8::Local<v8::Value> value) {
  const auto bytes = SerializeValue(isolate, value);
  auto block = bytes ? base::PickleBytes(*bytes) : std::nullopt;
  if (!block) return {};
  return Init(isolate, std::make_unique<SharedMemoryWrapper>(std::move(*block)));
}

void SharedMemoryWrapper::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("close", &SharedMemoryWrapper::Close)
      .SetMethod("memory", &SharedMemoryWrapper::Memory);
}

v8::Local<v8::Value> SharedMemoryWrapper::ReadValue() const {
  const auto bytes = base::UnpickleBytes(block_);
  return bytes ? DeserializeValue(isolate(), *bytes) : v8::Local<v8::Value>();
}

// The collector must know what a small wrapper keeps alive.
void SharedMemoryWrapper::AfterInit() {
  isolate()->AdjustAmountOfExternalAllocatedMemory(std::ssize(block_));
}

void SharedMemoryWrapper::Close() {
  const std::string block = std::exchange(block_, {});
  isolate()->AdjustAmountOfExternalAllocatedMemory(-std::ssize(block));
}

v8::Local<v8::Value> SharedMemoryWrapper::Memory() {
  if (std::exchange(was_read_, true)) return {};
  return ReadValue();
}

}  // namespace halvek
