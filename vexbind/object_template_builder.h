#pragma once

#include <v8.h>

#include <string_view>

#include "vexbind/function_template.h"

namespace vexbind {

// Fills the prototype of one wrapped class.
class ObjectTemplateBuilder {
 public:
  using ClassTest = bool (*)(WrappableBase& object);

  ObjectTemplateBuilder(v8::Isolate* isolate, v8::Local<v8::ObjectTemplate> prototype,
                        ClassTest is_of_class)
      : isolate_(isolate), prototype_(prototype), is_of_class_(is_of_class) {}

  template <typename Function>
  ObjectTemplateBuilder& SetMethod(std::string_view name, Function function) {
    return AddMethod(name, ToNativeFunction(std::move(function)));
  }

  // Read-only.
  template <typename Getter>
  ObjectTemplateBuilder& SetProperty(std::string_view name, Getter getter) {
    return AddProperty(name, ToNativeFunction(std::move(getter)));
  }

  // Adds "destroy" and "isDestroyed".
  ObjectTemplateBuilder& MakeDestroyable();

 private:
  ObjectTemplateBuilder& AddMethod(std::string_view name, NativeFunction function);
  ObjectTemplateBuilder& AddProperty(std::string_view name, NativeFunction getter);

  v8::Isolate* const isolate_;
  const v8::Local<v8::ObjectTemplate> prototype_;
  const ClassTest is_of_class_;
};

}  // namespace vexbind
