#include "engine/assets/sqlite_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// SQLite's SQLITE_TRANSIENT is an old-style cast macro; this is the same value.
sqlite3_destructor_type Transient() {
  return reinterpret_cast<sqlite3_destructor_type>(static_cast<std::intptr_t>(-1));
}

std::string ErrorText(sqlite3* db, int code) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// How an attempt to use a file ended.
enum class OpenResult { Ok, Damaged, Unusable };

struct Attempt {
  OpenResult result = OpenResult::Ok;
  sqlite3* db = nullptr;
  std::string reason;
};

// Errors that say nothing about the file's contents: the file is held, read-only, or the disk failed.
// Such a file is left where it is.
bool IsEnvironmentError(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:  // the file or its journal cannot be opened: that says nothing of what it holds
      return true;
    default:
      return false;
  }
}

void CheckSchema(sqlite3* db, const SqliteTable& table) {
  SqliteStatement info(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)");
  info.Bind(1, table.name);
  std::vector<SqliteColumn> found;
  while (info.Step())
    found.push_back({info.ColumnText(0), info.ColumnText(1), info.ColumnInt(2) != 0, info.ColumnInt(3) != 0});
  if (found.empty()) {
    SqliteStatement other(db, "SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE");
    other.Bind(1, table.name);
    if (other.Step())
      throw SqliteError(fmt::format("'{}' is a {}, not a table", table.name, other.ColumnText(0)), SQLITE_CORRUPT);
    if (sqlite3_exec(db, table.CreateSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw SqliteError(sqlite3_errmsg(db), sqlite3_errcode(db));
    return;
  }
  bool same = found.size() == table.columns.size();
  for (size_t i = 0; same && i < found.size(); ++i) {
    const SqliteColumn& want = table.columns[i];
    same = found[i].name == want.name && SameText(found[i].type, want.type) &&
           found[i].notNull == want.notNull && found[i].primaryKey == want.primaryKey;
  }
  if (!same) throw SqliteError(fmt::format("table '{}' has other columns than expected", table.name), SQLITE_CORRUPT);
}

std::atomic<bool> gWritesRefused{false};

Attempt TryOpen(const std::string& file, const SqliteTable& table) {
  Attempt attempt;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
  if (gWritesRefused && file != ":memory:") flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(file.c_str(), &attempt.db, flags, nullptr);
  try {
    if (rc != SQLITE_OK) throw SqliteError(ErrorText(attempt.db, rc), rc);
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, 2000);
    // SQLite opens a write-protected file for reading without a word; every save would then fail.
    if (sqlite3_db_readonly(attempt.db, "main") == 1)
      throw SqliteError("the file is read-only", SQLITE_READONLY);
    {
      SqliteStatement check(attempt.db, "PRAGMA integrity_check");
      std::string first;
      int rows = 0;
      while (check.Step()) {
        if (rows++ == 0) first = check.ColumnText(0);
      }
      if (rows != 1 || first != "ok")
        throw SqliteError(fmt::format("integrity check failed: {}", first), SQLITE_CORRUPT);
    }
    if (file != ":memory:") {
      SqliteStatement wal(attempt.db, "PRAGMA journal_mode=WAL");
      while (wal.Step()) {
      }
    }
    if (sqlite3_exec(attempt.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw SqliteError(sqlite3_errmsg(attempt.db), sqlite3_errcode(attempt.db));
    CheckSchema(attempt.db, table);
  } catch (const SqliteError& e) {
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    attempt.result = IsEnvironmentError(e.Code()) ? OpenResult::Unusable : OpenResult::Damaged;
    attempt.reason = e.what();
  }
  return attempt;
}

// A copy in memory of an intact file that cannot be opened for writing; nullptr (with the reason) when
// it cannot be read, is damaged or has another table. Tried read-only first (which sees a journal left
// beside the file), then as immutable (a read-only folder, where no lock file can be made).
sqlite3* ReadIntoMemory(const std::string& file, const SqliteTable& table, std::string& reason) {
  std::string path;  // the file name as a URI path: '%', '?' and '#' would end or change it
  for (char c : file) {
    if (c == '%' || c == '?' || c == '#') path += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else path += c;
  }
  for (const std::string& uri : {"file:" + path + "?mode=ro", "file:" + path + "?immutable=1"}) {
    sqlite3* source = nullptr;
    sqlite3* memory = nullptr;
    try {
      int rc = sqlite3_open_v2(uri.c_str(), &source,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
      if (rc != SQLITE_OK) throw SqliteError(ErrorText(source, rc), rc);
      sqlite3_extended_result_codes(source, 1);
      {
        SqliteStatement check(source, "PRAGMA integrity_check");
        if (!check.Step() || check.ColumnText(0) != "ok") throw SqliteError("integrity check failed", SQLITE_CORRUPT);
      }
      rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
      if (rc != SQLITE_OK) throw SqliteError(ErrorText(memory, rc), rc);
      sqlite3_extended_result_codes(memory, 1);
      sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
      if (backup == nullptr) throw SqliteError(sqlite3_errmsg(memory), sqlite3_errcode(memory));
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) throw SqliteError(sqlite3_errstr(rc), rc);
      CheckSchema(memory, table);
      sqlite3_close_v2(source);
      return memory;
    } catch (const SqliteError& e) {
      reason = e.what();
      sqlite3_close_v2(source);
      sqlite3_close_v2(memory);
    }
  }
  return nullptr;
}

}  // namespace

std::string SqliteTable::CreateSql() const {
  std::string sql = "CREATE TABLE " + name + "(";
  for (size_t i = 0; i < columns.size(); ++i) {
    const SqliteColumn& c = columns[i];
    if (i > 0) sql += ", ";
    sql += c.name;
    if (!c.type.empty()) sql += " " + c.type;
    if (c.primaryKey) sql += " PRIMARY KEY";
    if (c.notNull) sql += " NOT NULL";
  }
  return sql + ")";
}

// [SECTION] statements

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_stmt, nullptr);
  if (rc != SQLITE_OK) throw SqliteError(fmt::format("{} (in \"{}\")", sqlite3_errmsg(db), sql), rc);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _db(other._db), _stmt(std::exchange(other._stmt, nullptr)) {}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_stmt); }

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  int rc = sqlite3_bind_text64(_stmt, index, text.data(), static_cast<sqlite3_uint64>(text.size()), Transient(),
                               SQLITE_UTF8);
  if (rc != SQLITE_OK) throw SqliteError(sqlite3_errmsg(_db), rc);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  int rc = sqlite3_bind_int64(_stmt, index, value);
  if (rc != SQLITE_OK) throw SqliteError(sqlite3_errmsg(_db), rc);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  int rc = sqlite3_bind_double(_stmt, index, value);
  if (rc != SQLITE_OK) throw SqliteError(sqlite3_errmsg(_db), rc);
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  std::string message = sqlite3_errmsg(_db);
  sqlite3_reset(_stmt);
  throw SqliteError(message, rc);
}

void SqliteStatement::Reset() {
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(_stmt, column); }

std::string SqliteStatement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(_stmt, column);
  if (text == nullptr) return {};
  int size = sqlite3_column_bytes(_stmt, column);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(_stmt, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(_stmt, column); }

// [SECTION] files

std::filesystem::path CorruptFileName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = file.string() + ".corrupt-" + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::exists(candidate.string() + "-wal", ec);
       ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

std::unique_ptr<SqliteFile> SqliteFile::Open(const std::filesystem::path& path, const SqliteTable& table,
                                             std::string_view storeName) {
  auto memory = [&]() {
    Attempt attempt = TryOpen(":memory:", table);
    if (attempt.result != OpenResult::Ok)
      throw SqliteError("cannot open an in-memory database: " + attempt.reason, SQLITE_NOMEM);
    return std::unique_ptr<SqliteFile>(new SqliteFile(attempt.db, path, true));
  };

  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string file = path.string();
  // A link is never followed, nor moved aside: what it points to lies outside this store.
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    if (std::filesystem::is_symlink(file + companion, ec)) {
      Log::Error(fmt::format("{} '{}{}' is a symbolic link, which is not followed; the values are kept in memory for "
                             "this run",
                             storeName, file, companion));
      return memory();
    }
  }
  Attempt attempt = TryOpen(file, table);
  if (attempt.result == OpenResult::Ok) return std::unique_ptr<SqliteFile>(new SqliteFile(attempt.db, path, false));

  bool exists = std::filesystem::exists(path, ec);
  if (attempt.result == OpenResult::Unusable && exists) {
    // Intact but not writable (a read-only file or folder, ...): the run still sees what it holds.
    std::string copyReason;
    if (sqlite3* copy = ReadIntoMemory(file, table, copyReason)) {
      Log::Warning(fmt::format("{} '{}' cannot be written ({}); its values were read, and changes are kept in memory "
                               "for this run only",
                               storeName, file, attempt.reason));
      return std::unique_ptr<SqliteFile>(new SqliteFile(copy, path, true));
    }
    attempt.reason += "; reading it failed too: " + copyReason;
  }
  if (attempt.result == OpenResult::Unusable || !exists) {
    Log::Error(fmt::format("{} '{}' cannot be used ({}); its values are kept in memory for this run", storeName, file,
                           attempt.reason));
    return memory();
  }

  std::filesystem::path aside = CorruptFileName(path);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error(fmt::format("{} '{}' is damaged ({}) and could not be moved aside to '{}' ({}); its values are kept "
                           "in memory for this run",
                           storeName, file, attempt.reason, aside.string(), ec.message()));
    return memory();
  }
  // A journal left beside the damaged file belongs to it, never to the fresh one.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = file + companion;
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::rename(from, aside.string() + companion, ec);
      if (ec) std::filesystem::remove(from, ec);
    }
  }
  Log::Error(fmt::format("{} '{}' is damaged ({}); moved it aside to '{}' and started a fresh file", storeName, file,
                         attempt.reason, aside.string()));

  attempt = TryOpen(file, table);
  if (attempt.result == OpenResult::Ok) return std::unique_ptr<SqliteFile>(new SqliteFile(attempt.db, path, false));
  Log::Error(fmt::format("{} '{}': the fresh file cannot be made ({}); its values are kept in memory for this run",
                         storeName, file, attempt.reason));
  return memory();
}

SqliteFile::~SqliteFile() { sqlite3_close_v2(_db); }

void SqliteFile::SetWritesRefused(bool refused) { gWritesRefused = refused; }

void SqliteFile::Exec(std::string_view sql) {
  std::string text(sql);
  char* error = nullptr;
  int rc = sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error != nullptr ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(message, rc);
  }
}

}  // namespace engine
