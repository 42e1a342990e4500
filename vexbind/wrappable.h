#pragma once

#include <v8.h>

#include <memory>

#include "vexbind/dictionary.h"
#include "vexbind/handle.h"
#include "vexbind/object_template_builder.h"
#include "vexbind/script_owned.h"

namespace vexbind {

// A native object bound to exactly one script object, its wrapper, which owns it.
class WrappableBase : public ScriptOwned {
 public:
  // Empty before binding and after collection.
  v8::Local<v8::Object> GetWrapper() const { return GetOwner().As<v8::Object>(); }

  // Ends the object now: WillDestroy runs, and from then on the wrapper's methods throw. The memory
  // stays valid until control is back in the event loop. A second call does nothing.
  void Destroy();
  bool IsDestroyed() const { return detached_; }

 protected:
  // Binds the wrapper, then calls its "_init" if it has one, then AfterInit.
  virtual void InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper);
  virtual void AfterInit() {}

  // The place to give up resources and stop observing. Runs once, inside a handle scope, when the
  // object is destroyed or after its wrapper was collected.
  virtual void WillDestroy() {}

  // For a WillDestroy that has more to say after the wrapper's methods have begun to throw.
  void MarkDestroyed();

  static v8::Local<v8::FunctionTemplate> CreateClassTemplate(v8::Isolate* isolate, const char* name,
                                                             NativeFunction construct);
  static v8::Local<v8::Function> GetConstructorOf(v8::Isolate* isolate,
                                                  v8::Local<v8::FunctionTemplate> class_template);
  static v8::Local<v8::Object> CreateWrapper(v8::Isolate* isolate,
                                             v8::Local<v8::FunctionTemplate> class_template);
  static void Bind(std::unique_ptr<WrappableBase> object, v8::Isolate* isolate,
                   v8::Local<v8::Object> wrapper);

 private:
  void WillDelete() final { Destroy(); }

  bool destroy_called_ = false;
  bool detached_ = false;
};

// T supplies `kClassName` and `BuildPrototype(ObjectTemplateBuilder&)`. If it also has a static
// `std::unique_ptr<T> New(...)`, scripts can construct it with those arguments.
template <typename T>
class Wrappable : public WrappableBase {
 public:
  static v8::Local<v8::Function> GetConstructor(v8::Isolate* isolate) {
    return GetConstructorOf(isolate, GetTemplate(isolate));
  }

  // Gives `object` a wrapper. Empty, and the object is gone, when the isolate cannot make one.
  static Handle<T> Init(v8::Isolate* isolate, std::unique_ptr<T> object) {
    const v8::Local<v8::Object> wrapper = CreateWrapper(isolate, GetTemplate(isolate));
    if (wrapper.IsEmpty()) return {};
    const Handle<T> handle(wrapper, object.get());
    Bind(std::move(object), isolate, wrapper);
    return handle;
  }

 private:
  static v8::Local<v8::FunctionTemplate> GetTemplate(v8::Isolate* isolate) {
    return PerIsolateData::Current()->GetTemplate(&typeid(T), [isolate] {
      NativeFunction construct;
      if constexpr (requires { &T::New; }) construct = BindFactory(&T::New);
      const auto result = CreateClassTemplate(isolate, T::kClassName, std::move(construct));
      ObjectTemplateBuilder prototype(
          isolate, result->PrototypeTemplate(),
          [](WrappableBase& object) -> bool { return dynamic_cast<T*>(&object); });
      T::BuildPrototype(prototype);
      return result;
    });
  }

  template <typename... Parameters>
  static NativeFunction BindFactory(std::unique_ptr<T> (*factory)(Parameters...)) {
    return [factory](Arguments& args) {
      internal::Invoke<Parameters...>(args, [&](auto&&... values) {
        Bind(factory(std::forward<decltype(values)>(values)...), args.isolate(), args.GetThis());
      });
    };
  }
};

// Only a live object of the class converts. A null pointer becomes null.
template <typename T>
requires std::derived_from<T, WrappableBase>
struct Converter<T*> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const T* object) {
    if (!object || object->GetWrapper().IsEmpty()) return v8::Null(isolate);
    return object->GetWrapper();
  }

  static std::optional<T*> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    T* const object = dynamic_cast<T*>(internal::FromV8Impl(isolate, value));
    if (!object) return std::nullopt;
    return object;
  }
};

// Null and undefined convert to an empty handle, and that to null.
template <typename T>
struct Converter<Handle<T>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const Handle<T>& handle) {
    if (!handle) return v8::Null(isolate);
    return handle.ToV8();
  }

  static std::optional<Handle<T>> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    if (value->IsNullOrUndefined()) return Handle<T>();
    const std::optional<T*> object = ConvertFromV8<T*>(isolate, value);
    if (!object) return std::nullopt;
    return Handle<T>(value.As<v8::Object>(), *object);
  }
};

}  // namespace vexbind
