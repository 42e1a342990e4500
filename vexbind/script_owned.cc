#include "vexbind/script_owned.h"

#include "platform/base/logging.h"
#include "vexbind/per_isolate_data.h"

namespace vexbind {

void ScriptOwned::SetOwner(v8::Isolate* isolate, v8::Local<v8::Value> owner) {
  CHECK(!isolate_) << "An object can be bound only once.";
  isolate_ = isolate;
  owner_.Reset(isolate, owner);
  owner_.SetWeak(
      this,
      [](const v8::WeakCallbackInfo<ScriptOwned>& info) {
        info.GetParameter()->owner_.Reset();
        info.GetParameter()->DeleteSoon();
      },
      v8::WeakCallbackType::kParameter);
  PerIsolateData::Current()->Add(this);
}

v8::Local<v8::Value> ScriptOwned::GetOwner() const {
  return owner_.IsEmpty() ? v8::Local<v8::Value>() : owner_.Get(isolate_);
}

void ScriptOwned::DeleteSoon() { PerIsolateData::Current()->Release(this); }

}  // namespace vexbind
