/*
 * Wraps SQLite connections and compiled statements in objects that own them. Both ways of opening
 * go through OpenHandle, whose handle Database then takes over and closes. Prepare makes a
 * Statement, which is bound, stepped and read, and can be reset for another round. A Statement
 * refers back to its Database and leaves step errors in last_error_ there, so the Database must
 * outlive any stepping. Parameter indexes count from 0 here and from 1 in SQLite, hence the `index
 * + 1` in the binders.
 */
#include "platform/base/sql/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/logging.h"

namespace sql {
namespace {

// How long a call waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 2000;

std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> OpenHandle(const std::string& name,
                                                                 int flags) {
  sqlite3* handle = nullptr;
  const int result = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite usually gives a handle even when opening fails, so it is owned before the result is
  // checked and the early return closes it.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> owned(handle, &sqlite3_close_v2);
  if (result != SQLITE_OK) return {nullptr, &sqlite3_close_v2};
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  return owned;
}

}  // namespace

std::unique_ptr<Database> Database::Open(const std::filesystem::path& path, Mode mode) {
  int flags = SQLITE_OPEN_READONLY;
  if (mode == Mode::kReadWrite) {
    flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite gives a new file the umask's bits; ours are for this user alone.
    const base::ScopedFd file(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file) return nullptr;
    // Checks the opened descriptor, not the path, so the answer is about the file that was really
    // opened. Devices and pipes are refused.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  } else if (!base::PathExists(path)) {
    return nullptr;
  }
  auto handle = OpenHandle(path.string(), flags);
  if (!handle) return nullptr;
  // The constructor is private, so make_unique cannot reach it. From here ~Database closes the
  // handle, also when the check below fails.
  std::unique_ptr<Database> database(new Database(handle.release()));
  // A file that is no database opens, and fails at its first read.
  if (!database->Execute("SELECT count(*) FROM sqlite_master")) return nullptr;
  return database;
}

std::unique_ptr<Database> Database::OpenInMemory() {
  auto handle = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  return handle ? std::unique_ptr<Database>(new Database(handle.release())) : nullptr;
}

// With statements still alive, close_v2 puts off the real close until the last of them is
// finalized.
Database::~Database() { sqlite3_close_v2(handle_); }

// Stops at the first statement that fails. Without a transaction, the ones before it keep their
// effect.
bool Database::Execute(std::string_view sql) {
  // sqlite3_exec needs a terminated string, which a view does not promise.
  const std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  last_error_ = error ? error : sqlite3_errmsg(handle_);
  sqlite3_free(error);
  return false;
}

std::unique_ptr<Statement> Database::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Compiles the first statement in `sql`; whatever follows it is ignored, as no tail pointer is
  // passed.
  if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    last_error_ = sqlite3_errmsg(handle_);
    sqlite3_finalize(statement);
    return nullptr;
  }
  return std::unique_ptr<Statement>(new Statement(*this, statement));
}

// Compares the name with its case and does not count views. A query that fails also gives false.
bool Database::DoesTableExist(std::string_view table) {
  auto statement = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  return statement && statement->BindText(0, table).Step();
}

std::vector<std::string> Database::ColumnNames(std::string_view table) {
  std::vector<std::string> names;
  auto statement = Prepare("SELECT name FROM pragma_table_info(?)");
  if (!statement) return names;
  statement->BindText(0, table);
  while (statement->Step()) names.push_back(statement->ColumnText(0));
  return names;
}

int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(handle_); }
int Database::ChangeCount() const { return sqlite3_changes(handle_); }

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::BindInt64(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index + 1, value);
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` may go away before Step().
Statement& Statement::BindText(int index, std::string_view value) {
  sqlite3_bind_text(statement_, index + 1, value.data(), static_cast<int>(value.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view value) {
  sqlite3_bind_blob(statement_, index + 1, value.data(), static_cast<int>(value.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index + 1);
  return *this;
}

bool Statement::Step() {
  // After a failure the statement stays ended until Reset(); stepping it again could start it
  // over.
  if (!succeeded_) return false;
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) {
    succeeded_ = false;
    database_.last_error_ = sqlite3_errmsg(database_.handle_);
  }
  return false;
}

// Tells failure from success, not whether there was a row: a statement that yields one also
// returns true.
bool Statement::Run() {
  Step();
  return succeeded_;
}

void Statement::Reset() {
  // The result is ignored because it repeats the error of the last step, which Step() has already
  // recorded.
  sqlite3_reset(statement_);
  // sqlite3_reset keeps the bound values; cleared, a parameter that is not bound again reads as
  // NULL.
  sqlite3_clear_bindings(statement_);
  succeeded_ = true;
}

int Statement::ColumnCount() const { return sqlite3_column_count(statement_); }

bool Statement::ColumnIsNull(int index) const {
  return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

int64_t Statement::ColumnInt64(int index) const { return sqlite3_column_int64(statement_, index); }
double Statement::ColumnDouble(int index) const { return sqlite3_column_double(statement_, index); }

std::string Statement::ColumnText(int index) const {
  const auto* text = sqlite3_column_text(statement_, index);
  // Asked for after the text, because fetching the text may convert the value and change its size.
  // The size also keeps text whole that has a zero byte inside.
  const int size = sqlite3_column_bytes(statement_, index);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::string Statement::ColumnBlob(int index) const {
  const void* blob = sqlite3_column_blob(statement_, index);
  const int size = sqlite3_column_bytes(statement_, index);
  // NULL and an empty blob both end up as an empty string; ColumnIsNull() tells them apart.
  return blob ? std::string(static_cast<const char*>(blob), size) : std::string();
}

}  // namespace sql
