#include "ostrel/common/javascript_environment.h"

namespace ostrel {
namespace {

// Not node::NewIsolate, whose hooks need a Node environment.
std::shared_ptr<v8::Isolate> CreateIsolate(node::MultiIsolatePlatform& platform, uv_loop_t& loop) {
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  params.constraints.ConfigureDefaults(uv_get_total_memory(), 0);

  v8::Isolate* const isolate = v8::Isolate::Allocate();
  platform.RegisterIsolate(isolate, &loop);
  v8::Isolate::Initialize(isolate, params);
  return {isolate, [&platform](v8::Isolate* isolate) {
            platform.UnregisterIsolate(isolate);
            isolate->Dispose();
          }};
}

}  // namespace

JavascriptEnvironment::JavascriptEnvironment(node::MultiIsolatePlatform& platform, uv_loop_t& loop)
    : isolate_(CreateIsolate(platform, loop)),
      locker_(isolate()),
      entered_isolate_(isolate()),
      handles_(isolate()) {
  const v8::HandleScope handles(isolate());
  context_.Reset(isolate(), v8::Context::New(isolate()));
  context()->Enter();
  bindings_.emplace(isolate());
}

JavascriptEnvironment::~JavascriptEnvironment() {
  const v8::HandleScope handles(isolate());
  bindings_.reset();
  context()->Exit();
}

}  // namespace ostrel
