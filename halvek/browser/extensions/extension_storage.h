#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/values.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// The "local" and "sync" areas of extensions' storage in one base context, kept in an SQLite file
// in its folder. Nothing is synchronised: "sync" is a second local area, with the same limits.
// Each call is one transaction on the file thread, and its answer comes back on the calling one.
class ExtensionStorage {
 public:
  static constexpr std::string_view kUserDataKey = "ExtensionStorage";
  static constexpr size_t kQuotaBytes = 5242880;

  struct Result {
    base::Value value;
    std::string error;  // Then nothing was changed.
    // By key, {oldValue, newValue} with what each had and has; empty for no change.
    base::Value changes = base::DictionaryValue();
  };
  using Done = std::function<void(Result)>;

  static ExtensionStorage& Get(content::BrowserContext& context);

  explicit ExtensionStorage(std::filesystem::path file);
  ~ExtensionStorage();

  // `keys`: null for all, a key, a list of keys, or a dictionary of keys with their defaults.
  void Get(std::string_view id, std::string_view area, base::Value keys, Done done);
  void Set(std::string_view id, std::string_view area, base::Value items, Done done);
  // `keys`: a key or a list of keys.
  void Remove(std::string_view id, std::string_view area, base::Value keys, Done done);
  void Clear(std::string_view id, std::string_view area, Done done);
  // The bytes that the keys and their values take; null for all of the area.
  void GetBytesInUse(std::string_view id, std::string_view area, base::Value keys, Done done);

  class Database;

 private:
  void Run(std::function<Result(Database&)> operation, Done done);

  std::shared_ptr<Database> database_;
};

}  // namespace extensions
