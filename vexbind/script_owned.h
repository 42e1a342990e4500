#pragma once

#include <v8.h>

namespace vexbind {

// A native object that lives as long as a script value does.
//
// It is never deleted on the spot. A listener can drop or destroy an object whose own code is
// further up the stack, so deleting waits for a task that runs with no script beneath it.
class ScriptOwned {
 public:
  ScriptOwned(const ScriptOwned&) = delete;
  ScriptOwned& operator=(const ScriptOwned&) = delete;
  virtual ~ScriptOwned() = default;

  // Null until the object has an owner.
  v8::Isolate* isolate() const { return isolate_; }

 protected:
  ScriptOwned() = default;

  // Hands this object, made with `new`, over to `owner`.
  void SetOwner(v8::Isolate* isolate, v8::Local<v8::Value> owner);
  // Empty once the owner is collected.
  v8::Local<v8::Value> GetOwner() const;

  void DeleteSoon();

 private:
  friend class PerIsolateData;

  // Runs right before deletion, while the whole object is still there.
  virtual void WillDelete() {}

  v8::Isolate* isolate_ = nullptr;
  v8::Global<v8::Value> owner_;
};

}  // namespace vexbind
