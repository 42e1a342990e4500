#pragma once

#include <string_view>

#include "platform/base/values.h"

namespace base {

// A tree of values in memory, addressed by dotted paths.
class PrefStore {
 public:
  explicit PrefStore(DictionaryValue tree = {}) : tree_(std::move(tree)) {}
  virtual ~PrefStore() = default;

  // Null when nothing is stored there.
  const Value& Get(std::string_view path) const;
  virtual void Set(std::string_view path, Value value);

 protected:
  Value tree_;
};

}  // namespace base
