#include "halvek/common/worker_array_buffer_allocator.h"

namespace halvek {

WorkerArrayBufferAllocator::WorkerArrayBufferAllocator(std::function<void()> on_exhausted)
    : on_exhausted_(std::move(on_exhausted)) {}

void WorkerArrayBufferAllocator::OnGarbageCollected(size_t heap_size) {
  heap_size_ = heap_size;
  ++collections_;
}

void* WorkerArrayBufferAllocator::Allocate(size_t length) {
  if (!Reserve(length)) return nullptr;
  void* const data = allocator_->Allocate(length);
  if (!data) allocated_ -= length;
  return data;
}

void* WorkerArrayBufferAllocator::AllocateUninitialized(size_t length) {
  if (!Reserve(length)) return nullptr;
  void* const data = allocator_->AllocateUninitialized(length);
  if (!data) allocated_ -= length;
  return data;
}

void WorkerArrayBufferAllocator::Free(void* data, size_t length) {
  allocator_->Free(data, length);
  allocated_ -= length;
}

bool WorkerArrayBufferAllocator::Reserve(size_t length) {
  const size_t before = allocated_.fetch_add(length);
  const size_t limit = limit_;
  const size_t room = heap_size_ < limit ? limit - heap_size_ : 0;
  if (before <= room && length <= room - before) {
    refused_ = false;
    return true;
  }
  allocated_ -= length;
  if (refused_ && collections_ > collections_at_refusal_) on_exhausted_();
  refused_ = true;
  collections_at_refusal_ = collections_;
  return false;
}

}  // namespace halvek
