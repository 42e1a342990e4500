#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

class Statement;

// One SQLite database. Not for use from two threads at once.
class Database {
 public:
  enum class Mode { kReadWrite, kReadOnly };

  // Creates the file when writable and missing, open to this user only. Null when the file is no
  // database, or cannot be opened.
  static std::unique_ptr<Database> Open(const std::filesystem::path& path,
                                        Mode mode = Mode::kReadWrite);
  static std::unique_ptr<Database> OpenInMemory();

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs statements without results. False, with the error kept, when one fails.
  bool Execute(std::string_view sql);
  // Null when the statement does not compile, as for a table that is not there.
  std::unique_ptr<Statement> Prepare(std::string_view sql);

  bool DoesTableExist(std::string_view table);
  // As PRAGMA table_info has them; empty for a table that is not there.
  std::vector<std::string> ColumnNames(std::string_view table);

  // Changes between these are written together or not at all.
  bool BeginTransaction() { return Execute("BEGIN IMMEDIATE"); }
  bool CommitTransaction() { return Execute("COMMIT"); }
  void RollbackTransaction() { Execute("ROLLBACK"); }

  int64_t LastInsertRowId() const;
  int ChangeCount() const;
  const std::string& last_error() const { return last_error_; }

 private:
  explicit Database(sqlite3* handle) : handle_(handle) {}
  friend class Statement;

  sqlite3* handle_;
  std::string last_error_;
};

// A compiled statement. Bind parameters from 0, step through the rows, read columns from 0.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& BindInt64(int index, int64_t value);
  Statement& BindText(int index, std::string_view value);
  Statement& BindBlob(int index, std::string_view value);
  Statement& BindNull(int index);

  // True while there is a row. A failure ends the rows and sets succeeded() false.
  bool Step();
  // Steps a statement that has no rows.
  bool Run();
  bool succeeded() const { return succeeded_; }
  void Reset();

  int ColumnCount() const;
  bool ColumnIsNull(int index) const;
  int64_t ColumnInt64(int index) const;
  double ColumnDouble(int index) const;
  std::string ColumnText(int index) const;
  std::string ColumnBlob(int index) const;

 private:
  friend class Database;
  Statement(Database& database, sqlite3_stmt* statement)
      : database_(database), statement_(statement) {}

  Database& database_;
  sqlite3_stmt* statement_;
  bool succeeded_ = true;
};

}  // namespace sql
