#include "platform/base/prefs/pref_store.h"

#include <vector>

namespace base {
namespace {

// Further dots stay in the last key, so that no path makes a tree too deep to be read back.
constexpr size_t kMaxNesting = 32;

std::vector<std::string_view> KeysOf(std::string_view path) {
  std::vector<std::string_view> keys;
  for (size_t dot; keys.size() < kMaxNesting && (dot = path.find('.')) != path.npos;) {
    keys.push_back(path.substr(0, dot));
    path.remove_prefix(dot + 1);
  }
  keys.push_back(path);
  return keys;
}

}  // namespace

const Value& PrefStore::Get(std::string_view path) const {
  const Value* node = &tree_;
  for (const std::string_view key : KeysOf(path)) node = &At(*node, key);
  return *node;
}

void PrefStore::Set(std::string_view path, Value value) {
  Value* node = &tree_;
  for (const std::string_view key : KeysOf(path)) {
    if (!node->is_object()) *node = Value::object();
    node = &(*node)[key];
  }
  *node = std::move(value);
}

}  // namespace base
