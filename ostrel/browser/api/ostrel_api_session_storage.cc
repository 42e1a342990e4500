#include <algorithm>

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "platform/base/task_runner.h"
#include "platform/content/storage_partition.h"
#include "platform/net/net_errors.h"

namespace ostrel::api {
namespace {

using content::StoragePartition;
using content::StorageType;
using Names = std::optional<std::vector<std::string>>;

struct StorageKind {
  StorageType type;
  const char* name;  // Null for one that only goes with everything else.
  bool has_quota;
};

// The engine no longer has an "appcache".
constexpr StorageKind kStorageKinds[] = {
    {StorageType::kCookies, "cookies", false},
    {StorageType::kFileSystems, "filesystem", true},
    {StorageType::kIndexedDB, "indexdb", true},
    {StorageType::kLocalStorage, "localstorage", false},
    {StorageType::kShaderCache, "shadercache", false},
    {StorageType::kWebSQL, "websql", true},
    {StorageType::kServiceWorkers, "serviceworkers", true},
    {StorageType::kCacheStorage, nullptr, true},
};

// No list stands for every name.
bool Includes(const Names& names, const char* name) {
  return !names || (name && std::ranges::count(*names, name));
}

std::set<StorageType> TypesToClear(const Names& storages, const Names& quotas) {
  // The engine counts all of it as "temporary", and nothing as "persistent" or "syncable".
  const bool clear_quota = Includes(quotas, "temporary");
  std::set<StorageType> types;
  for (const StorageKind& kind : kStorageKinds) {
    if (Includes(storages, kind.name) && (clear_quota || !kind.has_quota)) types.insert(kind.type);
  }
  return types;
}

}  // namespace

void Session::GetCacheSize(std::function<void(int64_t)> done) {
  if (!browser_context_.UsesHttpCache())
    return base::UiThread().PostTask([done] { done(net::ERR_FAILED); });
  StoragePartition::Get(browser_context_).GetHttpCacheSize(std::move(done));
}

void Session::ClearCache(std::function<void(int)> done) {
  if (!browser_context_.UsesHttpCache())
    return base::UiThread().PostTask([done] { done(net::ERR_FAILED); });
  StoragePartition::Get(browser_context_).ClearHttpCache(std::move(done));
}

void Session::ClearStorageData(std::optional<vexbind::Dictionary> given,
                               std::optional<std::function<void()>> done) {
  const vexbind::Dictionary options = given.value_or(vexbind::Dictionary::CreateEmpty(isolate()));
  const Names storages = options.Get<Names::value_type>("storages");
  const Names quotas = options.Get<Names::value_type>("quotas");

  // An origin that cannot be read must not come to mean all origins.
  const auto named = options.Get<v8::Local<v8::Value>>("origin");
  const auto text = options.Get<std::string>("origin");
  const GURL origin = GURL(text.value_or("")).GetOrigin();
  const bool understood =
      !named || (*named)->IsNullOrUndefined() || text == "" || origin.is_valid();
  StoragePartition::Get(browser_context_)
      .ClearData(understood ? TypesToClear(storages, quotas) : std::set<StorageType>(), origin,
                 done.value_or([] {}));
}

void Session::FlushStorageData() { StoragePartition::Get(browser_context_).Flush(); }

void Session::ClearHistory(std::optional<std::function<void()>> done) {
  StoragePartition::Get(browser_context_).ClearHistory(done.value_or([] {}));
}

void Session::SetDownloadPath(const std::filesystem::path& path) {
  browser_context_.prefs().Set(prefs::kDownloadDefaultDirectory, path.string());
}

}  // namespace ostrel::api
