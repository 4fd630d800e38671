#pragma once
// One SQLite database file of a store (the preference store, the save file): opens it, checks it and,
// when it is damaged, moves it aside and starts a fresh one, so that a bad file never stops the game.
//
// Checks on open: the file opens, `PRAGMA integrity_check` says "ok", and the store's table either is
// absent (it is then created) or has exactly the expected columns. A file that fails any check is
// renamed to "<file>.corrupt-<UTC timestamp>" (its -wal/-shm/-journal companions go along with it),
// one error line names both paths, and a fresh file is made in its place. When no file can be used at
// all (folder not writable, file held by another process, rename refused) the store runs on an
// in-memory database for this run, also reported as an error: the game goes on, nothing is destroyed.
// An intact file that only cannot be written (read-only file or folder) is read into memory instead,
// with one warning: the run sees its values; changes last for the run (IsInMemory() is true).
//
// Durability: WAL journal with synchronous=FULL, so each committed transaction survives a killed
// process (and a power cut); a single statement outside BEGIN/COMMIT is one committed transaction.
// Statements are prepared with bound parameters only; table and column names come from code.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An SQLite call failed; the message carries SQLite's own text.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(std::string message, int code) : std::runtime_error(std::move(message)), _code(code) {}
  int Code() const { return _code; }

 private:
  int _code;
};

struct SqliteColumn {
  std::string name;
  std::string type;  // declared type as written, e.g. "TEXT"; "" = none (values keep their own type)
  bool notNull = false;
  bool primaryKey = false;
};

struct SqliteTable {
  std::string name;
  std::vector<SqliteColumn> columns;
  std::string CreateSql() const;  // "CREATE TABLE name(col TYPE PRIMARY KEY, ...)"
};

// A prepared statement. Parameters are 1-based as in SQLite; columns 0-based.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;

  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, double value);
  // true while a row is available; false when done. Throws SqliteError on failure.
  bool Step();
  void Reset();  // ready to run again; bindings cleared

  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  std::string ColumnText(int column) const;
  std::int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;

 private:
  sqlite3* _db;
  sqlite3_stmt* _stmt = nullptr;
};

class SqliteFile {
 public:
  // Never throws for a bad or missing file: see the header comment. `storeName` names the store in
  // log lines ("save file", "preference store").
  static std::unique_ptr<SqliteFile> Open(const std::filesystem::path& path, const SqliteTable& table,
                                          std::string_view storeName);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Makes every file opened from now on behave as one the system refuses to write, as a read-only
  // file does for a user without the right. Tests use it: a root user may write any file.
  static void SetWritesRefused(bool refused);

  sqlite3* Handle() const { return _db; }
  const std::filesystem::path& Path() const { return _path; }
  bool IsInMemory() const { return _inMemory; }  // the fallback: values last for this run only

  void Exec(std::string_view sql);  // a fixed statement from code (no outside text)
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(_db, sql); }

 private:
  SqliteFile(sqlite3* db, std::filesystem::path path, bool inMemory)
      : _db(db), _path(std::move(path)), _inMemory(inMemory) {}

  sqlite3* _db;
  std::filesystem::path _path;
  bool _inMemory;
};

// "<file>.corrupt-20260307T140509Z" (with "-2", "-3", ... when that name is taken). Exposed for tests.
std::filesystem::path CorruptFileName(const std::filesystem::path& file);

}  // namespace engine
