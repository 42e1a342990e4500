#include "sanvo/browser/browser_context.h"

#include <map>

#include "platform/base/path_service.h"
#include "platform/base/prefs/json_pref_store.h"
#include "platform/base/strings.h"

namespace sanvo {
namespace {

using Storage = BrowserContext::Storage;
using Key = std::pair<std::string, Storage>;

std::map<Key, BrowserContext*> g_contexts;

// Names that differ only in case have one folder, so they must have one context.
Key KeyOf(std::string_view partition, Storage storage) {
  return {base::ToLowerAscii(partition), storage};
}

bool NeedsEscape(unsigned char byte) {
  constexpr std::string_view kReserved = "\"#%:<>?[]\\^`{}|";
  return byte <= ' ' || byte >= 127 || kReserved.find(byte) != kReserved.npos;
}

bool StepsOnlyDown(std::string_view relative_path) {
  return std::ranges::none_of(base::Split(relative_path, "/"), [](const std::string& step) {
    return step.empty() || step == "." || step == "..";
  });
}

std::filesystem::path PathOf(std::string_view partition, Storage storage) {
  const auto user_data = base::PathService::Get(base::PathKey::kUserData).value_or("");
  if (storage == Storage::kInMemory || partition.empty()) return user_data;
  return user_data / "Partitions" / MakePartitionName(partition);
}

}  // namespace

std::string MakePartitionName(std::string_view partition) {
  const bool escape_steps = !StepsOnlyDown(partition);
  std::string name;
  for (const unsigned char byte : base::ToLowerAscii(partition)) {
    if (NeedsEscape(byte) || (escape_steps && (byte == '.' || byte == '/')))
      name += base::StringPrintf("%%%02X", byte);
    else
      name += byte;
  }
  return name;
}

BrowserContext* BrowserContext::Get(std::string_view partition, Storage storage) {
  const auto found = g_contexts.find(KeyOf(partition, storage));
  return found == g_contexts.end() ? nullptr : found->second;
}

BrowserContext::BrowserContext(std::string partition, Storage storage)
    : partition_(std::move(partition)), storage_(storage), path_(PathOf(partition_, storage)) {
  g_contexts[KeyOf(partition_, storage_)] = this;
}

BrowserContext::~BrowserContext() { g_contexts.erase(KeyOf(partition_, storage_)); }

void BrowserContext::InitPrefs() {
  RegisterPrefs(pref_registry_);

  const std::filesystem::path file = GetPath() / "Preferences";
  std::unique_ptr<base::PrefStore> store;
  if (IsOffTheRecord()) {
    // The file is the default context's: start from it, and leave it alone.
    store = std::make_unique<base::PrefStore>(
        base::JsonPrefStore::Read(file).value_or(base::DictionaryValue()));
  } else {
    store = std::make_unique<base::JsonPrefStore>(file);
  }
  prefs_ = std::make_unique<base::PrefService>(pref_registry_, std::move(store));
}

}  // namespace sanvo
