#include "ostrel/common/isolate_holder.h"

namespace ostrel {

// Not node::NewIsolate, whose hooks need a Node environment.
IsolateHolder::IsolateHolder(node::MultiIsolatePlatform& platform, uv_loop_t& loop,
                             const std::function<void(v8::Local<v8::Context>)>& prepare,
                             std::shared_ptr<v8::ArrayBuffer::Allocator> allocator)
    : platform_(platform) {
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator_shared = std::move(allocator);
  if (!params.array_buffer_allocator_shared)
    params.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  params.constraints.ConfigureDefaults(uv_get_total_memory(), 0);
  platform_.RegisterIsolate(isolate_, &loop);
  v8::Isolate::Initialize(isolate_, params);

  const v8::Locker locker(isolate_);
  const v8::Isolate::Scope entered_isolate(isolate_);
  const v8::HandleScope handles(isolate_);
  context_.Reset(isolate_, v8::Context::New(isolate_));
  const v8::Context::Scope entered_context(context());
  if (prepare) prepare(context());
}

void IsolateHolder::Abandon() {
  context_.Reset();
  platform_.UnregisterIsolate(isolate_);
  isolate_->Dispose();
}

IsolateHolder::~IsolateHolder() {
  context_.Reset();
  platform_.UnregisterIsolate(isolate_);
  isolate_->Dispose();
}

}  // namespace ostrel
