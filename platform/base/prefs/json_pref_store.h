#pragma once

#include <filesystem>
#include <optional>

#include "platform/base/prefs/pref_store.h"
#include "platform/base/timer.h"

namespace base {

// Preferences kept in a JSON file. Changes are gathered for a moment and then written atomically on
// the file thread.
class JsonPrefStore : public PrefStore {
 public:
  // Reads the file. One that cannot be understood is kept aside under a name ending in ".bad".
  explicit JsonPrefStore(std::filesystem::path file);
  ~JsonPrefStore() override;

  static std::optional<DictionaryValue> Read(const std::filesystem::path& file);

  // For a process that ends without destroying its stores. Returns once they are on disk.
  static void CommitAll();

  // PrefStore:
  void Set(std::string_view path, Value value) override;

 private:
  void CommitPendingWrite();

  const std::filesystem::path file_;
  bool writable_ = true;
  bool changed_ = false;
  OneShotTimer commit_timer_;
};

}  // namespace base
