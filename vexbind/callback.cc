#include "vexbind/callback.h"

#include "platform/base/task_runner.h"
#include "vexbind/script_owned.h"

namespace vexbind::internal {

// Holds its owner strongly, so it goes with the last copy or with the isolate, whichever is first.
class SafeV8Function::Record : public ScriptOwned {
 public:
  Record(v8::Isolate* isolate, v8::Local<v8::Function> function) : function_(isolate, function) {
    SetOwner(isolate, function);
  }

  v8::Local<v8::Function> function() const { return function_.Get(isolate()); }
  std::weak_ptr<Record> GetWeakPtr() { return lifetime_.Weak(this); }
  using ScriptOwned::DeleteSoon;

 private:
  v8::Global<v8::Function> function_;
  base::Lifetime lifetime_;
};

SafeV8Function::SafeV8Function(v8::Isolate* isolate, v8::Local<v8::Function> function)
    : record_(new std::weak_ptr((new Record(isolate, function))->GetWeakPtr()),
              [home = base::TaskRunner::Current()](std::weak_ptr<Record>* record) {
                const auto release = [weak = *record] {
                  if (!weak.expired()) weak.lock()->DeleteSoon();
                };
                delete record;
                if (home == base::TaskRunner::Current())
                  release();
                else
                  home->PostTask(release);
              }) {}

bool SafeV8Function::IsAlive() const { return !record_->expired(); }

v8::Local<v8::Function> SafeV8Function::NewHandle() const { return record_->lock()->function(); }

v8::Local<v8::Value> CreateFunctionFromTranslator(v8::Isolate* isolate, NativeFunction translator) {
  return CreateFunction(isolate, [translator = std::move(translator)](Arguments& args) mutable {
    if (!translator) throw Error("callback can only be called for once");
    // Applications know these functions' errors to count from 2.
    args.set_first_index(2);
    std::exchange(translator, nullptr)(args);
  });
}

}  // namespace vexbind::internal
