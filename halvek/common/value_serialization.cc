#include "halvek/common/value_serialization.h"

#include <cstdlib>

namespace halvek {

std::optional<std::string> SerializeValue(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::ValueSerializer serializer(isolate);
  serializer.WriteHeader();
  if (!serializer.WriteValue(isolate->GetCurrentContext(), value).FromMaybe(false))
    return std::nullopt;
  const auto [data, size] = serializer.Release();
  const std::unique_ptr<uint8_t, decltype(&free)> owner(data, free);
  return std::string(reinterpret_cast<const char*>(data), size);
}

v8::Local<v8::Value> DeserializeValue(v8::Isolate* isolate, std::string_view bytes) {
  const v8::TryCatch ignore_errors(isolate);
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::ValueDeserializer deserializer(isolate, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     bytes.size());
  deserializer.SetSupportsLegacyWireFormat(true);
  if (!deserializer.ReadHeader(context).FromMaybe(false)) return {};
  return deserializer.ReadValue(context).FromMaybe(v8::Local<v8::Value>());
}

}  // namespace halvek
