#include "vexbind/converter.h"

#include "platform/base/logging.h"

namespace vexbind {
namespace {

v8::Local<v8::String> NewString(v8::Isolate* isolate, std::string_view text,
                                v8::NewStringType type) {
  if (text.size() > v8::String::kMaxLength) {
    LOG(ERROR) << "A text of " << text.size() << " bytes is too long for a script";
    return v8::String::Empty(isolate);
  }
  return v8::String::NewFromUtf8(isolate, text.data(), type, text.size()).ToLocalChecked();
}

}  // namespace

v8::Local<v8::String> StringToV8(v8::Isolate* isolate, std::string_view text) {
  return NewString(isolate, text, v8::NewStringType::kNormal);
}

v8::Local<v8::String> StringToSymbol(v8::Isolate* isolate, std::string_view text) {
  return NewString(isolate, text, v8::NewStringType::kInternalized);
}

v8::Local<v8::Value> TryGet(v8::Isolate* isolate, v8::Local<v8::Object> object,
                            v8::Local<v8::Value> key) {
  const v8::TryCatch try_catch(isolate);
  return object->Get(isolate->GetCurrentContext(), key).FromMaybe(v8::Local<v8::Value>());
}

v8::Local<v8::Value> Converter<bool>::ToV8(v8::Isolate* isolate, bool value) {
  return v8::Boolean::New(isolate, value);
}

std::optional<bool> Converter<bool>::FromV8(v8::Isolate*, v8::Local<v8::Value> value) {
  if (!value->IsBoolean()) return std::nullopt;
  return value->IsTrue();
}

std::optional<std::string> Converter<std::string>::FromV8(v8::Isolate* isolate,
                                                          v8::Local<v8::Value> value) {
  if (!value->IsString()) return std::nullopt;
  const auto string = value.As<v8::String>();
  std::string text(string->Utf8Length(isolate), '\0');
  string->WriteUtf8(isolate, text.data(), text.size(), nullptr,
                    v8::String::NO_NULL_TERMINATION | v8::String::REPLACE_INVALID_UTF8);
  return text;
}

v8::Local<v8::Value> Converter<std::filesystem::path>::ToV8(v8::Isolate* isolate,
                                                            const std::filesystem::path& path) {
  return StringToV8(isolate, path.native());
}

std::optional<std::filesystem::path> Converter<std::filesystem::path>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsNull()) return std::filesystem::path();
  const auto text = ConvertFromV8<std::string>(isolate, value);
  if (!text || text->find('\0') != text->npos) return std::nullopt;
  return *text;
}

v8::Local<v8::Value> Converter<GURL>::ToV8(v8::Isolate* isolate, const GURL& url) {
  return StringToV8(isolate, url.spec());
}

std::optional<GURL> Converter<GURL>::FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const auto text = ConvertFromV8<std::string>(isolate, value);
  if (!text) return std::nullopt;
  return GURL(*text);
}

std::optional<std::map<std::string, std::string>>
Converter<std::map<std::string, std::string>>::FromV8(v8::Isolate* isolate,
                                                      v8::Local<v8::Value> value) {
  if (!value->IsObject()) return std::nullopt;
  const auto object = value.As<v8::Object>();
  const v8::TryCatch try_catch(isolate);
  std::map<std::string, std::string> entries;
  v8::Local<v8::Array> keys;
  if (!object->GetOwnPropertyNames(isolate->GetCurrentContext()).ToLocal(&keys)) return entries;

  for (uint32_t i = 0; i < keys->Length(); ++i) {
    const v8::Local<v8::Value> key = TryGet(isolate, keys, ConvertToV8(isolate, i));
    if (key.IsEmpty()) break;
    if (auto text = ConvertFromV8<std::string>(isolate, TryGet(isolate, object, key))) {
      const v8::String::Utf8Value name(isolate, key);
      entries[std::string(*name, name.length())] = std::move(*text);
    }
  }
  return entries;
}

}  // namespace vexbind
