/*
 * Turns script values into value trees and back. On the way in, a converter made for one call
 * walks the value recursively: FromValue picks a case by type, and FromContainer keeps the objects
 * being visited on path_, which serves both the depth limit and the search for cycles. On the way
 * out, static functions recurse over the tree and create their objects in the isolate's current
 * context, so one must be entered.
 */
#include "ostrel/common/v8_value_converter.h"

#include <node_buffer.h>

#include <algorithm>
#include <cmath>

#include "platform/base/logging.h"
#include "vexbind/dictionary.h"

namespace ostrel {
namespace {

constexpr size_t kMaxDepth = 100;

// Built from pointer and length, so embedded zero characters survive. If the conversion to a
// string fails, the length is 0 and the result is empty.
std::string ToText(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const v8::String::Utf8Value text(isolate, value);
  return std::string(*text, *text + text.length());
}

base::Value FromBuffer(v8::Local<v8::ArrayBufferView> buffer) {
  std::vector<uint8_t> bytes(buffer->ByteLength());
  buffer->CopyContents(bytes.data(), bytes.size());
  return base::Value::binary(std::move(bytes));
}

}  // namespace

std::optional<base::Value> V8ValueConverter::FromV8Value(v8::Isolate* isolate,
                                                         v8::Local<v8::Value> value) {
  // The result holds no handles, so the scope can drop all that the walk creates. The TryCatch
  // keeps exceptions of getters and proxies from reaching the caller.
  const v8::HandleScope handles(isolate);
  const v8::TryCatch try_catch(isolate);
  return V8ValueConverter(isolate).FromValue(value);
}

V8ValueConverter::V8ValueConverter(v8::Isolate* isolate)
    : isolate_(isolate), context_(isolate->GetCurrentContext()) {}

std::optional<base::Value> V8ValueConverter::FromValue(v8::Local<v8::Value> value) {
  // path_ holds the containers around this value: the root sees 0, and a value inside 100 nested
  // arrays sees 100 and is dropped. Functions are objects too, so they must be caught before the
  // fallback to containers.
  if (path_.size() >= kMaxDepth || value->IsUndefined() || value->IsFunction()) return std::nullopt;
  if (value->IsExternal() || value->IsNull()) return base::Value();
  if (value->IsBoolean()) return base::Value(value->IsTrue());
  // Integers are tested before doubles to stay integers in the tree: 5 is stored as an int, 5.5 as
  // a double, and NaN or Infinity as 0.0.
  if (value->IsInt32()) return base::Value(value.As<v8::Int32>()->Value());
  if (const auto number = vexbind::ConvertFromV8<double>(isolate_, value))
    return base::Value(std::isfinite(*number) ? *number : 0.0);
  if (auto text = vexbind::ConvertFromV8<std::string>(isolate_, value))
    return base::Value(std::move(*text));
  if (value->IsArrayBufferView()) return FromBuffer(value.As<v8::ArrayBufferView>());
  if (!value->IsObject()) {
    LOG(ERROR) << "Unexpected v8 value type encountered.";
    return std::nullopt;
  }
  // An invalid date makes toISOString throw. It then falls through and is converted like any other
  // object, by its own properties.
  if (value->IsDate()) {
    if (auto text = FromDate(value.As<v8::Object>())) return text;
  }
  return FromContainer(value.As<v8::Object>());
}

std::optional<base::Value> V8ValueConverter::FromDate(v8::Local<v8::Object> date) {
  const v8::TryCatch try_catch(isolate_);
  const auto format =
      vexbind::Dictionary(isolate_, date).Get<v8::Local<v8::Function>>("toISOString");
  v8::Local<v8::Value> text;
  if (!format || !(*format)->Call(context_, date, 0, nullptr).ToLocal(&text)) return std::nullopt;
  return base::Value(ToText(isolate_, text));
}

base::Value V8ValueConverter::FromContainer(v8::Local<v8::Object> object) {
  // Only ancestors count as a cycle. With a.self = a, the inner a becomes null, but [a, a] yields
  // two full copies, since the first was popped before the second is visited.
  if (std::find(path_.begin(), path_.end(), object) != path_.end()) return nullptr;
  path_.push_back(object);
  base::Value result = object->IsArray() ? FromArray(object.As<v8::Array>()) : FromObject(object);
  path_.pop_back();
  return result;
}

base::Value V8ValueConverter::FromArray(v8::Local<v8::Array> array) {
  base::ListValue list;
  for (uint32_t i = 0; i < array->Length(); ++i) {
    const v8::HandleScope handles(isolate_);
    const v8::Local<v8::Value> element = Read(array, i);
    // A hole reads as undefined, so only this test tells the two apart: [1, , undefined] becomes
    // [1, null], and later elements move down.
    if (array->HasRealIndexedProperty(context_, i).FromMaybe(false))
      list.push_back(FromValue(element).value_or(nullptr));
  }
  return base::Value(std::move(list));
}

base::Value V8ValueConverter::FromObject(v8::Local<v8::Object> object) {
  const v8::TryCatch try_catch(isolate_);
  base::DictionaryValue entries;
  v8::Local<v8::Array> keys;
  // Listing the keys can throw, for instance in a proxy's trap; the object then counts as empty.
  if (!object->GetOwnPropertyNames(context_).ToLocal(&keys)) return base::Value::object();
  for (uint32_t i = 0; i < keys->Length(); ++i) {
    const v8::HandleScope handles(isolate_);
    const v8::Local<v8::Value> key = Read(keys, vexbind::ConvertToV8(isolate_, i));
    // Undefined leaves the key out, while a getter that threw was read as null and keeps its key
    // with null.
    if (auto value = FromValue(Read(object, key)))
      entries[ToText(isolate_, key)] = std::move(*value);
  }
  return base::Value(std::move(entries));
}

v8::Local<v8::Value> V8ValueConverter::Read(v8::Local<v8::Object> object,
                                            v8::Local<v8::Value> key) {
  const v8::Local<v8::Value> value = vexbind::TryGet(isolate_, object, key);
  if (!value.IsEmpty()) return value;
  LOG(ERROR) << "Getter for property " << ToText(isolate_, key) << " threw an exception.";
  return v8::Null(isolate_);
}

// By index, which V8 looks up far quicker than a key that is a number.
v8::Local<v8::Value> V8ValueConverter::Read(v8::Local<v8::Array> array, uint32_t index) {
  const v8::TryCatch try_catch(isolate_);
  v8::Local<v8::Value> value;
  if (array->Get(context_, index).ToLocal(&value)) return value;
  LOG(ERROR) << "Getter for index " << index << " threw an exception.";
  return v8::Null(isolate_);
}

v8::Local<v8::Value> V8ValueConverter::ToV8Value(v8::Isolate* isolate, const base::Value& value) {
  if (value.is_boolean()) return v8::Boolean::New(isolate, value.get<bool>());
  // Scripts have one number type, so integers go out as doubles too and lose precision beyond
  // 2^53.
  if (value.is_number()) return v8::Number::New(isolate, value.get<double>());
  if (value.is_string()) return vexbind::StringToV8(isolate, value.get_ref<const std::string&>());
  if (value.is_object()) return ToV8Object(isolate, value.get_ref<const base::DictionaryValue&>());
  if (value.is_array()) return ToV8Array(isolate, value.get_ref<const base::ListValue&>());
  if (!value.is_binary()) return v8::Null(isolate);
  const auto& bytes = value.get_binary();
  return CopyToBuffer(isolate, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Properties are defined rather than assigned: the keys may come from a page, and "__proto__" must
// not reach its setter.
v8::Local<v8::Value> V8ValueConverter::ToV8Object(v8::Isolate* isolate,
                                                  const base::DictionaryValue& entries) {
  const v8::Local<v8::Object> object = vexbind::Dictionary::CreateSimple(isolate).GetHandle();
  for (const auto& [key, value] : entries) {
    const v8::HandleScope handles(isolate);
    std::ignore = object->CreateDataProperty(
        isolate->GetCurrentContext(), vexbind::StringToV8(isolate, key), ToV8Value(isolate, value));
  }
  return object;
}

v8::Local<v8::Value> V8ValueConverter::ToV8Array(v8::Isolate* isolate,
                                                 const base::ListValue& list) {
  std::vector<v8::Local<v8::Value>> elements;
  elements.reserve(list.size());
  // The handles must all live until Array::New has run, so there is no HandleScope for each
  // element here, unlike in ToV8Object.
  for (const base::Value& element : list) elements.push_back(ToV8Value(isolate, element));
  return v8::Array::New(isolate, elements.data(), elements.size());
}

v8::Local<v8::Value> CopyToBuffer(v8::Isolate* isolate, std::string_view bytes) {
  v8::Local<v8::Object> buffer;
  if (!node::Buffer::Copy(isolate, bytes.data(), bytes.size()).ToLocal(&buffer))
    return v8::Null(isolate);
  return buffer;
}

}  // namespace ostrel
