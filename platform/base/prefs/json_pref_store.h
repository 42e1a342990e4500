#pragma once

#include <filesystem>
#include <optional>
#include <set>

#include "platform/base/prefs/pref_store.h"
#include "platform/base/timer.h"

namespace base {

// Preferences kept in a JSON file. Changes are gathered for a moment and then written atomically on
// the file thread; at the latest when the store is destroyed or the process exits.
class JsonPrefStore : public PrefStore {
 public:
  // Reads the file. One that cannot be understood is kept aside under a name ending in ".bad".
  explicit JsonPrefStore(std::filesystem::path file);
  ~JsonPrefStore() override;

  static std::optional<DictionaryValue> Read(const std::filesystem::path& file);

  // PrefStore:
  void Set(std::string_view path, Value value) override;

 private:
  static std::set<JsonPrefStore*>& LiveStores();

  void CommitPendingWrite();

  const std::filesystem::path file_;
  bool writable_ = true;
  bool changed_ = false;
  OneShotTimer commit_timer_;
};

}  // namespace base
