/*
 * Turns JSON text into a value tree and back, and looks up dictionary entries so that a miss
 * yields a shared null instead of an exception.
 */
#include "platform/base/values.h"

namespace base {
namespace {

// Copying, comparing and writing a tree all recurse.
constexpr int kMaxDepth = 1000;

// At returns references, so a miss needs an object that outlives the call.
const Value kNull;

bool IsNestedTooDeeply(const Value& value, int depth) {
  if (!value.is_structured()) return false;
  // The root is at depth 0, so 1000 nested arrays pass and a 1001st, even an empty one, fails.
  if (depth == kMaxDepth) return true;
  for (const Value& child : value) {
    if (IsNestedTooDeeply(child, depth + 1)) return true;
  }
  return false;
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text) {
  Value value = Value::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error comes back as a discarded value.
  if (value.is_discarded() || IsNestedTooDeeply(value, 0)) return std::nullopt;
  return value;
}

std::string ToJson(const Value& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Value::error_handler_t::replace);
}

const Value& At(const Value& dictionary, std::string_view key) {
  const auto* entries = dictionary.get_ptr<const DictionaryValue*>();
  return entries ? At(*entries, key) : kNull;
}

const Value& At(const DictionaryValue& dictionary, std::string_view key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? kNull : found->second;
}

}  // namespace base
