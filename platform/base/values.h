#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Value trees. The accessors of nlohmann::json throw or abort on a tree of the wrong shape: read
// whatever came from a script, a page, a file or the engine with As, At and Find.
namespace base {

using Value = nlohmann::json;
using DictionaryValue = Value::object_t;
using ListValue = Value::array_t;

std::optional<Value> ParseJson(std::string_view text);

// Bytes that are not UTF-8 become U+FFFD.
std::string ToJson(const Value& value);

// The value as a T, if it is one. An integer counts as a double, and must fit an integer T.
template <typename T>
std::optional<T> As(const Value& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    const bool fits = value.is_number_unsigned()
                          ? std::in_range<T>(value.get<uint64_t>())
                          : value.is_number_integer() && std::in_range<T>(value.get<int64_t>());
    if (!fits) return std::nullopt;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return std::nullopt;
  } else if (!value.get_ptr<const T*>()) {
    return std::nullopt;
  }
  return value.get<T>();
}

// The entry of a dictionary; null when there is none, or no dictionary.
const Value& At(const Value& dictionary, std::string_view key);
const Value& At(const DictionaryValue& dictionary, std::string_view key);

template <typename T, typename Dictionary>
std::optional<T> Find(const Dictionary& dictionary, std::string_view key) {
  return As<T>(At(dictionary, key));
}

}  // namespace base
