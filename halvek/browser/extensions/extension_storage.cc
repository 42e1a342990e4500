/*
 * Keeps extension items as JSON text in one SQLite table, keyed by extension, area and key. A call
 * on an area copies its arguments into a closure, which Run posts to the file thread, where
 * Database wraps it in a transaction. An operation reports failure through the result's error, and
 * that alone makes the transaction roll back, so it must return an error as soon as a write fails.
 * Set, Remove and Clear also gather the old and new values by key, for whoever announces the
 * changes.
 */
#include "halvek/browser/extensions/extension_storage.h"

#include <map>
#include <optional>

#include "halvek/browser/halvek_browser_context.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/sql/database.h"
#include "platform/base/task_runner.h"

namespace extensions {
namespace {

constexpr char kFileName[] = "Extension Storage";
// The limit applies to lists only: 100000 keys pass and 100001 are refused, before any of them is
// copied.
constexpr size_t kMaxKeys = 100000;

// Keys as a list, from what a call named them with; nothing when that is no valid form.
std::optional<std::vector<std::string>> KeysOf(const base::Value& keys) {
  if (keys.is_string()) return std::vector{keys.get<std::string>()};
  // Only the names are taken from a dictionary; Get reads the defaults from the dictionary itself.
  if (keys.is_object()) {
    std::vector<std::string> names;
    for (const auto& [name, _] : keys.items()) names.push_back(name);
    return names;
  }
  // Null is refused here too, so callers that take null as "all" test for it first. An empty list
  // is valid and names no keys.
  if (!keys.is_array() || keys.size() > kMaxKeys) return std::nullopt;
  std::vector<std::string> names;
  for (const base::Value& key : keys) {
    if (!key.is_string()) return std::nullopt;
    names.push_back(key.get<std::string>());
  }
  return names;
}

}  // namespace

// Used on the file thread only.
class ExtensionStorage::Database {
 public:
  explicit Database(std::filesystem::path file) : file_(std::move(file)) {}

  // Runs `body` in a transaction, which it keeps when the result has no error.
  Result Transaction(const std::function<Result()>& body) {
    // When the file cannot be opened the body does not run; the next transaction tries to open it
    // again.
    if (!Open()) return {.error = "Storage is not available."};
    db_->BeginTransaction();
    Result result = body();
    // The commit is tried only when the body reported no error. An error in the body and a failed
    // commit both go on to the rollback.
    if (result.error.empty() && db_->CommitTransaction()) return result;
    db_->RollbackTransaction();
    // An error from the body is passed on as it is. After a failed commit the whole result is
    // replaced, which also drops the changes gathered so far, so that nobody is told of values
    // that were not stored.
    if (result.error.empty()) result = {.error = "Storage could not be written."};
    return result;
  }

  std::map<std::string, std::string> Read(std::string_view id, std::string_view area) {
    std::map<std::string, std::string> items;
    const auto select =
        db_->Prepare("SELECT key, value FROM items WHERE extension = ? AND area = ?");
    if (!select) return items;
    select->BindText(0, id).BindText(1, area);
    while (select->Step()) items[select->ColumnText(0)] = select->ColumnText(1);
    return items;
  }

  bool Write(std::string_view id, std::string_view area, std::string_view key,
             std::string_view value) {
    // The replacement relies on the table's primary key: a second write of the same key takes the
    // place of the first row. The values are bound by position, in the column order of the CREATE
    // TABLE statement.
    const auto insert = db_->Prepare("INSERT OR REPLACE INTO items VALUES (?, ?, ?, ?)");
    return insert &&
           insert->BindText(0, id).BindText(1, area).BindText(2, key).BindText(3, value).Run();
  }

  bool Delete(std::string_view id, std::string_view area, std::string_view key) {
    const auto remove =
        db_->Prepare("DELETE FROM items WHERE extension = ? AND area = ? AND key = ?");
    return remove && remove->BindText(0, id).BindText(1, area).BindText(2, key).Run();
  }

 private:
  // Opens the file on first use and keeps the connection. A connection whose table could not be
  // made is dropped, so a set `db_` means that the table is there.
  bool Open() {
    if (db_) return true;
    db_ = sql::Database::Open(file_);
    if (!db_ ||
        !db_->Execute("CREATE TABLE IF NOT EXISTS items (extension TEXT NOT NULL, area TEXT NOT "
                      "NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (extension, area, "
                      "key))")) {
      // The error text comes from the connection, so it is logged before the reset.
      LOG(ERROR) << "Could not open " << file_ << (db_ ? ": " + db_->last_error() : "");
      db_.reset();
      return false;
    }
    return true;
  }

  const std::filesystem::path file_;
  std::unique_ptr<sql::Database> db_;
};

namespace {

// Counts the bytes of the keys and of the JSON text, not of the parsed values: key "a" with the
// string "hi" takes 1 + 4 = 5, as the quotes count.
size_t SizeOf(const std::map<std::string, std::string>& items) {
  size_t size = 0;
  for (const auto& [key, value] : items) size += key.size() + value.size();
  return size;
}

// Text that does not parse reads as null and does not fail the call.
base::Value Parse(const std::string& json) { return base::ParseJson(json).value_or(nullptr); }

}  // namespace

// An off-the-record context is led back to its original profile, so both use the same storage and
// file.
ExtensionStorage& ExtensionStorage::Get(content::BrowserContext& context) {
  auto& base = halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  if (auto* storage = base.GetUserData<ExtensionStorage>()) return *storage;
  return base.SetUserData(std::make_unique<ExtensionStorage>(base.GetPath() / kFileName));
}

ExtensionStorage::ExtensionStorage(std::filesystem::path file)
    : database_(std::make_shared<Database>(std::move(file))) {}

// The database goes on the file thread, after what was posted before.
ExtensionStorage::~ExtensionStorage() {
  // The pointer is moved into the task so that this thread holds no reference that could close the
  // connection here.
  base::FileThread().PostTask([database = std::move(database_)]() mutable { database.reset(); });
}

void ExtensionStorage::Run(std::function<Result(Database&)> operation, Done done) {
  // The task holds the database itself and not `this`, so an operation already posted can still
  // finish after the storage is destroyed.
  base::PostTaskAndReply(
      base::FileThread(),
      [database = database_, operation = std::move(operation)] {
        return database->Transaction([&] { return operation(*database); });
      },
      std::move(done));
}

void ExtensionStorage::Get(std::string_view id, std::string_view area, base::Value keys,
                           Done done) {
  Run(
      [id = std::string(id), area = std::string(area), keys = std::move(keys)](Database& db) {
        const std::map<std::string, std::string> items = db.Read(id, area);
        base::Value found = base::DictionaryValue();
        if (keys.is_null()) {
          for (const auto& [key, value] : items) found[key] = Parse(value);
          return Result{.value = std::move(found)};
        }
        const auto names = KeysOf(keys);
        if (!names) return Result{.error = "Invalid keys."};
        // With {"a": 1, "b": 2} asked for and only "a" stored, as 5, the answer is {"a": 5, "b":
        // 2}. Asked for as a list, "b" would be left out, since a list has no defaults.
        for (const std::string& name : *names) {
          if (const auto item = items.find(name); item != items.end())
            found[name] = Parse(item->second);
          else if (keys.is_object())
            found[name] = keys[name];
        }
        return Result{.value = std::move(found)};
      },
      std::move(done));
}

// All or nothing: past the quota, nothing is stored.
void ExtensionStorage::Set(std::string_view id, std::string_view area, base::Value items,
                           Done done) {
  Run(
      [id = std::string(id), area = std::string(area), items = std::move(items)](Database& db) {
        if (!items.is_object()) return Result{.error = "Invalid items."};
        std::map<std::string, std::string> stored = db.Read(id, area);
        // `stored` is overwritten with the new values next, so the old ones are kept apart for the
        // comparison and for the reported changes.
        const std::map<std::string, std::string> before = stored;
        for (const auto& [key, value] : items.items()) stored[key] = base::ToJson(value);
        // The merged area is measured before the first write, so a replaced value counts only with
        // its new size. The limit holds for one extension and area: exactly 5242880 bytes pass,
        // one more is refused.
        if (SizeOf(stored) > kQuotaBytes) return Result{.error = "QUOTA_BYTES quota exceeded"};
        Result result;
        for (const auto& [key, value] : items.items()) {
          const auto old = before.find(key);
          // A value whose JSON text is the same is neither written nor reported, so storing it
          // again gives no changes.
          if (old != before.end() && old->second == stored[key]) continue;
          if (!db.Write(id, area, key, stored[key]))
            return Result{.error = "Storage could not be written."};
          base::Value& change = result.changes[key];
          // A key that is new has no oldValue at all, which sets it apart from one that held null.
          if (old != before.end()) change["oldValue"] = Parse(old->second);
          change["newValue"] = value;
        }
        return result;
      },
      std::move(done));
}

void ExtensionStorage::Remove(std::string_view id, std::string_view area, base::Value keys,
                              Done done) {
  Run(
      [id = std::string(id), area = std::string(area), keys = std::move(keys)](Database& db) {
        // A dictionary is refused because defaults mean nothing here, and KeysOf refuses null, so
        // clearing a whole area takes Clear.
        const auto names = keys.is_object() ? std::nullopt : KeysOf(keys);
        if (!names) return Result{.error = "Invalid keys."};
        const std::map<std::string, std::string> before = db.Read(id, area);
        Result result;
        for (const std::string& name : *names) {
          const auto old = before.find(name);
          if (old == before.end()) continue;
          if (!db.Delete(id, area, name)) return Result{.error = "Storage could not be written."};
          result.changes[name]["oldValue"] = Parse(old->second);
        }
        return result;
      },
      std::move(done));
}

void ExtensionStorage::Clear(std::string_view id, std::string_view area, Done done) {
  Run(
      [id = std::string(id), area = std::string(area)](Database& db) {
        Result result;
        // The rows are read in full before the first deletion and then deleted one by one, since
        // each old value has to be reported.
        for (const auto& [key, value] : db.Read(id, area)) {
          if (!db.Delete(id, area, key)) return Result{.error = "Storage could not be written."};
          result.changes[key]["oldValue"] = Parse(value);
        }
        return result;
      },
      std::move(done));
}

void ExtensionStorage::GetBytesInUse(std::string_view id, std::string_view area, base::Value keys,
                                     Done done) {
  Run(
      [id = std::string(id), area = std::string(area), keys = std::move(keys)](Database& db) {
        std::map<std::string, std::string> items = db.Read(id, area);
        if (!keys.is_null()) {
          const auto names = KeysOf(keys);
          if (!names) return Result{.error = "Invalid keys."};
          // Dropping what was not named, instead of adding up what was, counts a key listed twice
          // only once and a missing key as nothing.
          std::erase_if(items, [&](const auto& item) {
            return std::ranges::find(*names, item.first) == names->end();
          });
        }
        return Result{.value = SizeOf(items)};
      },
      std::move(done));
}

}  // namespace extensions
