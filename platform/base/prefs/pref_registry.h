#pragma once

#include <string>
#include <string_view>

#include "platform/base/values.h"

namespace base {

// The preferences that exist. Each has the type of its default value.
class PrefRegistry {
 public:
  // Replaces an earlier default.
  void Register(std::string path, Value default_value) {
    defaults_[std::move(path)] = std::move(default_value);
  }

  // Null for a path that is not registered.
  const Value& GetDefault(std::string_view path) const { return At(defaults_, path); }

 private:
  DictionaryValue defaults_;
};

}  // namespace base
