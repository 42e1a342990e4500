#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/callback_list.h"
#include "platform/base/prefs/pref_registry.h"
#include "platform/base/prefs/pref_store.h"
#include "platform/base/task_runner.h"

namespace base {

// Typed preferences: the user's values in a store, over the defaults of a registry.
class PrefService {
 public:
  using Names = std::set<std::string, std::less<>>;

  // `registry` outlives the service, and may still grow.
  PrefService(const PrefRegistry& registry, std::unique_ptr<PrefStore> store);

  // An overlay: values set for `overlay_names` stay in its memory, and all else is read from and
  // written to `underlay`, which outlives it.
  PrefService(PrefService& underlay, Names overlay_names);

  // The user's value, else the default; null for a path that is not registered.
  const Value& GetValue(std::string_view path) const;

  // The empty T when the preference is not a T.
  template <typename T>
  T Get(std::string_view path) const {
    return As<T>(GetValue(path)).value_or(T());
  }

  // Drops the value unless `path` is registered with its type.
  void Set(std::string_view path, Value value);

  // Runs `on_change` whenever the preference has been given another value.
  [[nodiscard]] Subscription Observe(std::string path, Task on_change);

 private:
  const Value* FindUserValue(std::string_view path) const;

  const PrefRegistry& registry_;
  const std::unique_ptr<PrefStore> store_;
  CallbackList<std::string_view> observers_;

  PrefService* const underlay_ = nullptr;
  const Names overlay_names_;
  Subscription underlay_changes_;
};

}  // namespace base
