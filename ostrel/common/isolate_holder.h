#pragma once

#include <node.h>
#include <uv.h>
#include <v8.h>

#include <functional>
#include <memory>

namespace ostrel {

// Owns an isolate with one context, and belongs to no thread.
class IsolateHolder {
 public:
  // V8 posts its own tasks to `loop`. `prepare` runs with the new context entered. Array buffers
  // take V8's default allocator unless `allocator` is given.
  IsolateHolder(node::MultiIsolatePlatform& platform, uv_loop_t& loop,
                const std::function<void(v8::Local<v8::Context>)>& prepare = nullptr,
                std::shared_ptr<v8::ArrayBuffer::Allocator> allocator = nullptr);
  ~IsolateHolder();

  v8::Isolate* isolate() const { return isolate_; }

  // Disposes of the isolate at once, for a thread that is inside it but never returns to the calls
  // beneath. V8 must be between allocations, not collecting garbage, and the isolate not entered.
  // The holder must not be destroyed afterwards.
  void Abandon();
  v8::Local<v8::Context> context() const { return context_.Get(isolate_); }

 private:
  node::MultiIsolatePlatform& platform_;
  v8::Isolate* const isolate_ = v8::Isolate::Allocate();
  v8::Global<v8::Context> context_;
};

}  // namespace ostrel
