#include <algorithm>
#include <span>

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/storage_partition.h"
#include "platform/net/net_errors.h"

namespace ostrel::api {
namespace {

using content::StoragePartition;
using content::StorageType;
using Names = std::optional<std::vector<std::string>>;

struct StorageKind {
  std::optional<StorageType> type;
  const char* name;  // Null for one that only goes with everything else.
  bool has_quota;
};

// The engine no longer has an "appcache", but scripts may still name it.
constexpr StorageKind kStorageKinds[] = {
    {std::nullopt, "appcache", false},
    {StorageType::kCookies, "cookies", false},
    {StorageType::kFileSystems, "filesystem", true},
    {StorageType::kIndexedDB, "indexdb", true},
    {StorageType::kLocalStorage, "localstorage", false},
    {StorageType::kShaderCache, "shadercache", false},
    {StorageType::kWebSQL, "websql", true},
    {StorageType::kServiceWorkers, "serviceworkers", true},
    {StorageType::kCacheStorage, nullptr, true},
};

constexpr std::string_view kQuotaNames[] = {"temporary", "persistent", "syncable"};

std::vector<std::string_view> StorageNames() {
  std::vector<std::string_view> names;
  for (const StorageKind& kind : kStorageKinds) {
    if (kind.name) names.push_back(kind.name);
  }
  return names;
}

// Null and undefined give no list. Anything else that is not a list of known names throws, rather
// than come to mean every name.
Names ReadNames(const vexbind::Dictionary& options, const char* key,
                std::span<const std::string_view> known) {
  const auto value = options.Get<v8::Local<v8::Value>>(key);
  if (!value || (*value)->IsNullOrUndefined()) return std::nullopt;
  Names names = vexbind::ConvertFromV8<Names::value_type>(options.isolate(), *value);
  const auto is_known = [&](const std::string& name) { return std::ranges::count(known, name); };
  if (!names || !std::ranges::all_of(*names, is_known)) {
    std::vector<std::string> list(known.begin(), known.end());
    throw vexbind::TypeError(base::StringPrintf("\"%s\" must be an array of these names: %s", key,
                                                base::Join(list, ", ").c_str()));
  }
  return names;
}

// No list stands for every name.
bool Includes(const Names& names, const char* name) {
  return !names || (name && std::ranges::count(*names, name));
}

std::set<StorageType> TypesToClear(const Names& storages, const Names& quotas) {
  // The engine counts all of it as "temporary", and nothing as "persistent" or "syncable".
  const bool clear_quota = Includes(quotas, "temporary");
  std::set<StorageType> types;
  for (const StorageKind& kind : kStorageKinds) {
    if (kind.type && Includes(storages, kind.name) && (clear_quota || !kind.has_quota))
      types.insert(*kind.type);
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

void Session::ClearStorageData(vexbind::Arguments& args) {
  // Options that cannot be read must not come to mean "everything".
  std::optional<vexbind::Dictionary> given;
  const v8::Local<v8::Value> first = args.PeekNext();
  if (!first.IsEmpty() && !first->IsFunction()) {
    if (first->IsArray() || !(first->IsObject() || first->IsNullOrUndefined()))
      throw vexbind::TypeError("The options of clearStorageData must be an object");
    given = args.GetNext<vexbind::Dictionary>();
    if (!given) args.GetNext<v8::Local<v8::Value>>();  // Null or undefined: no options.
  }
  const auto done = args.GetNext<std::function<void()>>();

  const vexbind::Dictionary options = given.value_or(vexbind::Dictionary::CreateEmpty(isolate()));
  const Names storages = ReadNames(options, "storages", StorageNames());
  const Names quotas = ReadNames(options, "quotas", kQuotaNames);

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

void Session::FlushStorageData() {
  StoragePartition::Get(browser_context_).Flush([] {});
}

void Session::ClearHistory(std::optional<std::function<void()>> done) {
  StoragePartition::Get(browser_context_).ClearHistory(done.value_or([] {}));
}

void Session::SetDownloadPath(const std::filesystem::path& path) {
  browser_context_.prefs().Set(prefs::kDownloadDefaultDirectory, path.string());
}

}  // namespace ostrel::api
