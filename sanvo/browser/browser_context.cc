#include "sanvo/browser/browser_context.h"

#include <algorithm>
#include <map>

#include "platform/base/path_service.h"
#include "platform/base/prefs/json_pref_store.h"
#include "platform/base/strings.h"
#include "sanvo/browser/devtools/inspectable_web_contents.h"

namespace sanvo {
namespace {

using Storage = BrowserContext::Storage;
using Key = std::pair<std::string, Storage>;

std::map<Key, BrowserContext*> g_contexts;

// Names that differ only in case have one folder, so they must have one context.
Key KeyOf(std::string_view partition, Storage storage) {
  return {base::ToLowerAscii(partition), storage};
}

// Linux file systems take no longer name for one folder.
constexpr size_t kMaxFolderName = 255;
constexpr size_t kMaxPrefix = 128;

enum class Steps { kKept, kEscaped };

// One byte of a partition's name as its folder's name writes it.
std::string Escape(unsigned char byte, Steps steps) {
  constexpr std::string_view kReserved = "\"#%:<>?[]\\^`{}|";
  const bool reserved = byte <= ' ' || byte >= 127 || kReserved.find(byte) != kReserved.npos;
  if (reserved || (steps == Steps::kEscaped && (byte == '.' || byte == '/')))
    return base::StringPrintf("%%%02X", byte);
  return std::string(1, byte);
}

bool FitsFileSystem(std::string_view folder) {
  return std::ranges::all_of(base::Split(folder, "/"),
                             [](const std::string& step) { return step.size() <= kMaxFolderName; });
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
  const std::string lower = base::ToLowerAscii(partition);
  const Steps steps = StepsOnlyDown(lower) ? Steps::kKept : Steps::kEscaped;
  std::string folder;
  for (const unsigned char byte : lower) folder += Escape(byte, steps);
  if (FitsFileSystem(folder)) return folder;

  // Such a name never had a folder, so it may take a shorter one: the start of the name, and a
  // hash of all of it. A "#" is always escaped above, so no name that fits comes out the same.
  std::string shortened;
  for (const unsigned char byte : lower) {
    const std::string escaped = Escape(byte, Steps::kEscaped);
    if (shortened.size() + escaped.size() > kMaxPrefix) break;
    shortened += escaped;
  }
  return shortened + "#" + base::Sha256Hex(lower);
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
  InspectableWebContents::RegisterPrefs(pref_registry_);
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
