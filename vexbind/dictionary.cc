#include "vexbind/dictionary.h"

namespace vexbind {

Dictionary Dictionary::CreateEmpty(v8::Isolate* isolate) {
  return {isolate, v8::Object::New(isolate)};
}

Dictionary Dictionary::CreateSimple(v8::Isolate* isolate) {
  return CreateEmpty(isolate).SetHidden("simple", true);
}

v8::Local<v8::Value> Dictionary::GetValue(std::string_view key) const {
  const v8::TryCatch try_catch(isolate_);
  const auto name = StringToSymbol(isolate_, key);
  if (!object_->Has(isolate_->GetCurrentContext(), name).FromMaybe(false)) return {};
  return TryGet(isolate_, object_, name);
}

Dictionary& Dictionary::SetValue(std::string_view key, v8::Local<v8::Value> value) {
  const v8::TryCatch try_catch(isolate_);
  std::ignore = object_->Set(isolate_->GetCurrentContext(), StringToSymbol(isolate_, key), value);
  return *this;
}

v8::Local<v8::Value> Dictionary::GetHidden(std::string_view key) const {
  return object_->GetPrivate(isolate_->GetCurrentContext(), PrivateKey(key))
      .FromMaybe(v8::Undefined(isolate_).As<v8::Value>());
}

Dictionary& Dictionary::SetHiddenValue(std::string_view key, v8::Local<v8::Value> value) {
  std::ignore = object_->SetPrivate(isolate_->GetCurrentContext(), PrivateKey(key), value);
  return *this;
}

v8::Local<v8::Private> Dictionary::PrivateKey(std::string_view key) const {
  return v8::Private::ForApi(isolate_, StringToSymbol(isolate_, key));
}

std::optional<Dictionary> Converter<Dictionary>::FromV8(v8::Isolate* isolate,
                                                        v8::Local<v8::Value> value) {
  if (!value->IsObject() || value->IsFunction()) return std::nullopt;
  return Dictionary(isolate, value.As<v8::Object>());
}

}  // namespace vexbind
