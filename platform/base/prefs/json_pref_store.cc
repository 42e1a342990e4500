/*
 * Loads a preference tree from a JSON file and writes changes back in batches. The first Set after
 * a commit marks the store changed and starts the timer; the timer, the destructor or the exit
 * task then calls CommitPendingWrite, which clears the mark and posts the tree as text to the file
 * thread.
 */
#include "platform/base/prefs/json_pref_store.h"

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/process.h"
#include "platform/base/task_runner.h"

namespace base {
namespace {

constexpr std::chrono::milliseconds kCommitDelay{250};
constexpr size_t kMaxFileSize = size_t{256} << 20;

bool MoveAside(const std::filesystem::path& file) {
  // For "Prefs" this tries "Prefs.bad", then "Prefs.2.bad", "Prefs.3.bad" and so on, so earlier
  // copies are kept.
  std::filesystem::path aside = file.string() + ".bad";
  for (int number = 2; PathExists(aside); ++number)
    aside = file.string() + "." + std::to_string(number) + ".bad";

  std::error_code error;
  std::filesystem::rename(file, aside, error);
  LOG(ERROR) << "Could not read " << file << "; "
             << (error ? "changes will not be saved" : "it is kept as " + aside.string());
  return !error;
}

}  // namespace

JsonPrefStore::JsonPrefStore(std::filesystem::path file) : file_(std::move(file)) {
  // A missing file leaves an empty, writable store. If an unreadable one cannot be moved, writing
  // stays off, or the next commit would replace it.
  if (auto tree = Read(file_))
    tree_ = std::move(*tree);
  else if (PathExists(file_))
    writable_ = MoveAside(file_);
  LiveStores().insert(this);
}

JsonPrefStore::~JsonPrefStore() {
  LiveStores().erase(this);
  CommitPendingWrite();
}

std::optional<DictionaryValue> JsonPrefStore::Read(const std::filesystem::path& file) {
  std::optional<Value> tree = ParseJson(ReadFile(file, kMaxFileSize).contents.value_or(""));
  if (!tree || !tree->is_object()) return std::nullopt;
  return std::move(tree->get_ref<DictionaryValue&>());
}

std::set<JsonPrefStore*>& JsonPrefStore::LiveStores() {
  static std::set<JsonPrefStore*> stores = [] {
    // Registered once, on first use. Exit runs this before it flushes the file thread, so these
    // writes still get done.
    AtExit([] {
      for (JsonPrefStore* store : LiveStores()) store->CommitPendingWrite();
    });
    return std::set<JsonPrefStore*>();
  }();
  return stores;
}

void JsonPrefStore::Set(std::string_view path, Value value) {
  PrefStore::Set(path, std::move(value));
  // Later changes do not restart the timer, so a steady stream of them cannot put off the write.
  if (writable_ && !std::exchange(changed_, true))
    commit_timer_.Start(kCommitDelay, [this] { CommitPendingWrite(); });
}

void JsonPrefStore::CommitPendingWrite() {
  if (!std::exchange(changed_, false)) return;
  // The task has its own copies and may run after the store is gone.
  FileThread().PostTask([file = file_, json = ToJson(tree_)] {
    if (!WriteFileAtomically(file, json)) LOG(ERROR) << "Could not write " << file;
  });
}

}  // namespace base
