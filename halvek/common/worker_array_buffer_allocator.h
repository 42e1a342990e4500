#pragma once

#include <v8.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace halvek {

// Gives a worker's array buffers their memory out of the same limit as its heap, so that no script
// passes that limit through memory that V8 keeps outside the heap.
class WorkerArrayBufferAllocator : public v8::ArrayBuffer::Allocator {
 public:
  // `on_exhausted` runs on the allocating thread when an allocation is refused even after a garbage
  // collection, which V8 runs before it gives up on an array buffer.
  explicit WorkerArrayBufferAllocator(std::function<void()> on_exhausted);

  // From the isolate's thread. Until the limit is set, nothing is refused.
  void set_limit(size_t bytes) { limit_ = bytes; }
  void OnGarbageCollected(size_t heap_size);

  // v8::ArrayBuffer::Allocator, on any thread:
  void* Allocate(size_t length) override;
  void* AllocateUninitialized(size_t length) override;
  void Free(void* data, size_t length) override;

 private:
  bool Reserve(size_t length);

  const std::unique_ptr<v8::ArrayBuffer::Allocator> allocator_{
      v8::ArrayBuffer::Allocator::NewDefaultAllocator()};
  const std::function<void()> on_exhausted_;
  std::atomic<size_t> limit_ = SIZE_MAX;
  std::atomic<size_t> allocated_ = 0;

  // The isolate's thread's.
  size_t heap_size_ = 0;  // As the last garbage collection left it.
  uint64_t collections_ = 0;
  uint64_t collections_at_refusal_ = 0;
  bool refused_ = false;
};

}  // namespace halvek
