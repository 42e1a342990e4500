#include "vexbind/wrappable.h"

namespace vexbind {
namespace {

constexpr int kObjectField = 0;

// Every class inherits from this template, which tells our wrappers from Node's and from add-ons'.
v8::Local<v8::FunctionTemplate> GetRootTemplate(v8::Isolate* isolate) {
  return PerIsolateData::Current()->GetTemplate(
      &typeid(WrappableBase), [isolate] { return v8::FunctionTemplate::New(isolate); });
}

// V8 instantiates nothing while a script is being terminated, but the native code that the script
// had called runs to its end, and counts on its wrappers.
class ScopedTerminationPause {
 public:
  explicit ScopedTerminationPause(v8::Isolate* isolate) : isolate_(isolate) {
    if (was_terminating_) isolate_->CancelTerminateExecution();
  }

  ~ScopedTerminationPause() {
    if (!was_terminating_) return;
    // A termination takes hold only when a script next runs, which must not be the caller.
    const v8::Local<v8::Context> context = isolate_->GetCurrentContext();
    v8::Local<v8::Script> nothing;
    const bool compiled =
        v8::Script::Compile(context, v8::String::Empty(isolate_)).ToLocal(&nothing);
    isolate_->TerminateExecution();
    if (compiled) std::ignore = nothing->Run(context);
  }

 private:
  v8::Isolate* const isolate_;
  const bool was_terminating_ = isolate_->IsExecutionTerminating();
};

}  // namespace

WrappableBase* internal::FromV8Impl(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (!GetRootTemplate(isolate)->HasInstance(value)) return nullptr;
  const auto wrapper = value.As<v8::Object>();
  if (wrapper->InternalFieldCount() != 1) return nullptr;
  return static_cast<WrappableBase*>(wrapper->GetAlignedPointerFromInternalField(kObjectField));
}

void WrappableBase::Destroy() {
  if (std::exchange(destroy_called_, true)) return;
  const v8::HandleScope handles(isolate());
  WillDestroy();
  MarkDestroyed();
  DeleteSoon();
}

void WrappableBase::MarkDestroyed() {
  detached_ = true;
  if (const auto wrapper = GetWrapper(); !wrapper.IsEmpty())
    wrapper->SetAlignedPointerInInternalField(kObjectField, nullptr);
}

void WrappableBase::InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper) {
  SetOwner(isolate, wrapper);
  wrapper->SetAlignedPointerInInternalField(kObjectField, this);
  CallMethod(isolate, wrapper, "_init");
  if (!IsDestroyed()) AfterInit();
}

v8::Local<v8::FunctionTemplate> WrappableBase::CreateClassTemplate(v8::Isolate* isolate,
                                                                   const char* name,
                                                                   NativeFunction construct) {
  const auto result = CreateFunctionTemplate(isolate, [construct](Arguments& args) {
    if (!args.IsConstructCall()) throw TypeError("Requires constructor call");
    // Without a factory the instance stays an empty shell, like a destroyed one.
    args.GetThis()->SetAlignedPointerInInternalField(kObjectField, nullptr);
    if (construct) construct(args);
  });
  result->Inherit(GetRootTemplate(isolate));
  result->SetClassName(StringToSymbol(isolate, name));
  result->InstanceTemplate()->SetInternalFieldCount(1);
  return result;
}

v8::Local<v8::Function> WrappableBase::GetConstructorOf(
    v8::Isolate* isolate, v8::Local<v8::FunctionTemplate> class_template) {
  const ScopedTerminationPause pause(isolate);
  return class_template->GetFunction(isolate->GetCurrentContext()).ToLocalChecked();
}

v8::Local<v8::Object> WrappableBase::CreateWrapper(v8::Isolate* isolate,
                                                   v8::Local<v8::FunctionTemplate> class_template) {
  const ScopedTerminationPause pause(isolate);
  return class_template->InstanceTemplate()
      ->NewInstance(isolate->GetCurrentContext())
      .FromMaybe(v8::Local<v8::Object>());
}

void WrappableBase::Bind(std::unique_ptr<WrappableBase> object, v8::Isolate* isolate,
                         v8::Local<v8::Object> wrapper) {
  object.release()->InitWith(isolate, wrapper);
}

}  // namespace vexbind
