#include "vexbind/object_template_builder.h"

#include "vexbind/wrappable.h"

namespace vexbind {

ObjectTemplateBuilder& ObjectTemplateBuilder::MakeDestroyable() {
  AddMethod("destroy", [is_of_class = is_of_class_](Arguments& args) {
    WrappableBase* const object = internal::FromV8Impl(args.isolate(), args.GetThis());
    if (!object) return;
    if (!is_of_class(*object)) internal::ThrowIllegalInvocation();
    object->Destroy();
  });
  return AddMethod("isDestroyed", [](Arguments& args) {
    args.Return(!internal::FromV8Impl(args.isolate(), args.GetThis()));
  });
}

ObjectTemplateBuilder& ObjectTemplateBuilder::AddMethod(std::string_view name,
                                                        NativeFunction function) {
  prototype_->Set(StringToSymbol(isolate_, name),
                  CreateFunctionTemplate(isolate_, std::move(function)));
  return *this;
}

ObjectTemplateBuilder& ObjectTemplateBuilder::AddProperty(std::string_view name,
                                                          NativeFunction getter) {
  prototype_->SetAccessorProperty(StringToSymbol(isolate_, name),
                                  CreateFunctionTemplate(isolate_, std::move(getter)));
  return *this;
}

}  // namespace vexbind
