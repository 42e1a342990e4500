#pragma once

#include <v8.h>

namespace vexbind {

// A wrapped object together with the local handle that keeps it from being collected. May be empty.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(v8::Local<v8::Object> wrapper, T* object) : wrapper_(wrapper), object_(object) {}

  explicit operator bool() const { return object_; }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  v8::Local<v8::Object> ToV8() const { return wrapper_; }

 private:
  v8::Local<v8::Object> wrapper_;
  T* object_ = nullptr;
};

// Empty for null, and for an object whose wrapper was collected.
template <typename T>
Handle<T> CreateHandle(T* object) {
  if (!object || object->GetWrapper().IsEmpty()) return {};
  return {object->GetWrapper(), object};
}

}  // namespace vexbind
