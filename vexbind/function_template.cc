#include "vexbind/function_template.h"

#include "vexbind/per_isolate_data.h"
#include "vexbind/script_owned.h"

namespace vexbind {
namespace {

// Keeps a native function for as long as the script function that calls it.
class CallbackHolder : public ScriptOwned {
 public:
  static v8::Local<v8::External> Create(v8::Isolate* isolate, NativeFunction function) {
    auto* const holder = new CallbackHolder(std::move(function));
    const auto external = v8::External::New(isolate, holder);
    holder->SetOwner(isolate, external);
    return external;
  }

  // No C++ exception may unwind into V8.
  static void Dispatch(const v8::FunctionCallbackInfo<v8::Value>& info) {
    v8::Isolate* const isolate = info.GetIsolate();
    const PerIsolateData::NativeCall call;
    Arguments args(info);
    v8::Local<v8::Value> exception;
    try {
      static_cast<CallbackHolder*>(info.Data().As<v8::External>()->Value())->function_(args);
      return;
    } catch (const ThrownString& error) {
      exception = StringToV8(isolate, error.what());
    } catch (const TypeError& error) {
      exception = v8::Exception::TypeError(StringToV8(isolate, error.what()));
    } catch (const std::exception& error) {
      exception = v8::Exception::Error(StringToV8(isolate, error.what()));
    }
    if (!isolate->IsExecutionTerminating()) isolate->ThrowException(exception);
  }

 private:
  explicit CallbackHolder(NativeFunction function) : function_(std::move(function)) {}

  const NativeFunction function_;
};

}  // namespace

namespace internal {

WrappableBase& GetLiveReceiver(const Arguments& args) {
  WrappableBase* const receiver = FromV8Impl(args.isolate(), args.GetThis());
  if (!receiver) throw Error("Object has been destroyed");
  return *receiver;
}

void ThrowIllegalInvocation() { throw TypeError("Illegal invocation"); }

}  // namespace internal

v8::Local<v8::FunctionTemplate> CreateFunctionTemplate(v8::Isolate* isolate,
                                                       NativeFunction function) {
  return v8::FunctionTemplate::New(isolate, &CallbackHolder::Dispatch,
                                   CallbackHolder::Create(isolate, std::move(function)));
}

v8::Local<v8::Function> CreateFunction(v8::Isolate* isolate, NativeFunction function) {
  return v8::Function::New(isolate->GetCurrentContext(), &CallbackHolder::Dispatch,
                           CallbackHolder::Create(isolate, std::move(function)), 0,
                           v8::ConstructorBehavior::kThrow)
      .FromMaybe(v8::Local<v8::Function>());
}

}  // namespace vexbind
