#include "vexbind/per_isolate_data.h"

#include "platform/base/task_runner.h"
#include "vexbind/script_owned.h"

namespace vexbind {
namespace {

thread_local PerIsolateData* g_current = nullptr;

}  // namespace

PerIsolateData::NativeCall::NativeCall(Exceptions exceptions)
    : data_(*Current()),
      outer_(std::exchange(data_.current_call_, this)),
      exceptions_(exceptions) {}

PerIsolateData::NativeCall::~NativeCall() {
  data_.current_call_ = outer_;
  data_.ScheduleDeletion();
  if (!exception_.IsEmpty() && exceptions_ == Exceptions::kPassOn &&
      !data_.isolate_->IsExecutionTerminating())
    data_.isolate_->ThrowException(exception_.Get(data_.isolate_));
}

PerIsolateData::PerIsolateData(v8::Isolate* isolate) : isolate_(isolate) { g_current = this; }

PerIsolateData::~PerIsolateData() {
  deletion_scheduled_ = true;
  while (!owned_.empty() || !released_.empty()) {
    released_.insert(released_.end(), owned_.begin(), owned_.end());
    owned_.clear();
    DeleteReleased();
  }
  g_current = nullptr;
}

PerIsolateData* PerIsolateData::Current() { return g_current; }

v8::Local<v8::Value> PerIsolateData::Call(v8::Local<v8::Function> function,
                                          v8::Local<v8::Value> receiver,
                                          std::span<v8::Local<v8::Value>> arguments) {
  if (isolate_->IsExecutionTerminating()) return {};

  v8::Local<v8::Value> result;
  entry_hook_([&] {
    // A call can throw only one exception; any after that are reported as uncaught.
    const bool caller_takes_exception = current_call_ && current_call_->exception_.IsEmpty();
    v8::TryCatch try_catch(isolate_);
    try_catch.SetVerbose(!caller_takes_exception);
    if (function->Call(isolate_->GetCurrentContext(), receiver, arguments.size(), arguments.data())
            .ToLocal(&result))
      return;
    if (caller_takes_exception && try_catch.CanContinue())
      current_call_->exception_.Reset(isolate_, try_catch.Exception());
  });
  return result;
}

v8::Local<v8::FunctionTemplate> PerIsolateData::GetTemplate(
    const void* key, const std::function<v8::Local<v8::FunctionTemplate>()>& build) {
  v8::Global<v8::FunctionTemplate>& kept = templates_[key];
  if (kept.IsEmpty()) kept.Reset(isolate_, build());
  return kept.Get(isolate_);
}

v8::Local<v8::ObjectTemplate> PerIsolateData::GetObjectTemplate(
    const void* key, const std::function<v8::Local<v8::ObjectTemplate>()>& build) {
  v8::Global<v8::ObjectTemplate>& kept = object_templates_[key];
  if (kept.IsEmpty()) kept.Reset(isolate_, build());
  return kept.Get(isolate_);
}

void PerIsolateData::DeleteReleased() {
  // A blocking dialog runs tasks beneath a bound function. That function's return tries again.
  if (current_call_) return;
  while (!released_.empty()) {
    const v8::HandleScope handles(isolate_);
    const std::unique_ptr<ScriptOwned> object(released_.front());
    released_.pop_front();
    object->WillDelete();
  }
}

void PerIsolateData::Add(ScriptOwned* object) { owned_.insert(object); }

void PerIsolateData::Release(ScriptOwned* object) {
  if (!owned_.erase(object)) return;
  released_.push_back(object);
  ScheduleDeletion();
}

void PerIsolateData::ScheduleDeletion() {
  if (released_.empty() || current_call_ || std::exchange(deletion_scheduled_, true)) return;
  base::TaskRunner::Current()->PostTask(lifetime_.Guard([this] {
    deletion_scheduled_ = false;
    DeleteReleased();
  }));
}

}  // namespace vexbind
