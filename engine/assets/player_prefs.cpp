/*
 * Puts a typed key-value interface over one lazily opened SQLite file. The typed getters and
 * setters differ only in the lambda they pass to the shared Get and Set templates, which take the
 * lock, prepare the statement and turn an SqliteError into a log entry. One mutex guards the file
 * handle and stays held for the whole statement. The handle may be empty at any moment, and
 * whichever call needs it next opens the default path.
 */
#include "engine/assets/player_prefs.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/app/application.hpp"
#include "engine/assets/sqlite_file.hpp"
#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

const SqliteTable kPrefsTable{"prefs",
                              {{"key", "TEXT", false, true}, {"type", "TEXT", true, false}, {"value", "", true, false}}};

// The mutex is not recursive, so code that already holds it must not call a PlayerPrefs method
// that locks again, such as HasKey from inside a bind or read lambda.
struct Prefs {
  std::mutex mutex;
  std::unique_ptr<SqliteFile> file;
};

Prefs& P() {
  static Prefs prefs;
  return prefs;
}

// The caller must hold the mutex. Opens the default file when none is open, so after Close or a
// failed open the next caller tries again; an error from opening passes to the caller.
SqliteFile& FileLocked() {
  Prefs& p = P();
  if (!p.file) p.file = SqliteFile::Open(PlayerPrefs::DefaultPath(), kPrefsTable, "preference store");
  return *p.file;
}

void ReportFailure(std::string_view what, std::string_view key, const SqliteError& e) {
  Log::Error(fmt::format("preference store: {} '{}' failed: {}", what, key, e.what()));
}

// Parameters 1 and 2 are the key and the type; `bind` has to fill parameter 3, the value. The
// upsert replaces type and value together, so setting "volume" as an int and later as a string
// leaves one row, of type string. A failure is logged and the call returns normally.
void Set(std::string_view key, std::string_view type, const auto& bind) {
  std::lock_guard lock(P().mutex);
  try {
    SqliteStatement put = FileLocked().Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    put.Bind(1, key).Bind(2, type);
    bind(put);
    put.Step();
  } catch (const SqliteError& e) {
    ReportFailure("saving", key, e);
  }
}

// Runs `read` on the stored row when the key holds a value of `type`.
template <class T, class Read>
T Get(std::string_view key, std::string_view type, T defaultValue, Read read) {
  std::lock_guard lock(P().mutex);
  try {
    SqliteStatement get = FileLocked().Prepare("SELECT type, value FROM prefs WHERE key = ?");
    get.Bind(1, key);
    // Step gives true when a row was found. The type is compared before `read` runs, so a reader
    // may assume the value was stored by the setter of its own type; a missing key, another type
    // and a logged error all end at the default below.
    if (get.Step() && get.ColumnText(0) == type) return read(get);
  } catch (const SqliteError& e) {
    ReportFailure("reading", key, e);
  }
  return defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Get<int>(key, "int", defaultValue, [&](SqliteStatement& row) {
    std::int64_t v = row.ColumnInt(1);
    // SQLite integers have 64 bits, so a stored value such as 3000000000, which does not fit a
    // 32-bit int, gives the default instead of being cut down.
    return std::in_range<int>(v) ? static_cast<int>(v) : defaultValue;
  });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Set(key, "int", [&](SqliteStatement& s) { s.Bind(3, static_cast<std::int64_t>(value)); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Get<float>(key, "float", defaultValue, [&](SqliteStatement& row) {
    // SQLite keeps NaN as NULL; the text form keeps it (and the infinities) whole.
    if (row.ColumnType(1) == SQLITE_TEXT) {
      std::string text = row.ColumnText(1);
      if (text == "NaN") return std::nanf("");
      if (text == "Infinity") return HUGE_VALF;
      if (text == "-Infinity") return -HUGE_VALF;
      // Text under type "float" other than the three spellings written by SetFloat counts as
      // unreadable.
      return defaultValue;
    }
    // SetFloat widened the value to double, which is exact, so narrowing it here gives back the
    // same float.
    return static_cast<float>(row.ColumnDouble(1));
  });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Set(key, "float", [&](SqliteStatement& s) {
    // The value column is NOT NULL, so a NaN bound as a double would become NULL and be refused;
    // text avoids that. The spellings must match those GetFloat compares with.
    if (std::isnan(value))
      s.Bind(3, std::string_view("NaN"));
    else if (std::isinf(value))
      s.Bind(3, std::string_view(value > 0 ? "Infinity" : "-Infinity"));
    else
      s.Bind(3, static_cast<double>(value));
  });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, "string", std::string(defaultValue),
                          [](SqliteStatement& row) { return row.ColumnText(1); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Set(key, "string", [&](SqliteStatement& s) { s.Bind(3, value); });
}

// Looks at the key alone, whatever its type: a key stored as a string is present here although
// GetInt gives its default for it. A storage error counts as absent.
bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard lock(P().mutex);
  try {
    SqliteStatement get = FileLocked().Prepare("SELECT 1 FROM prefs WHERE key = ?");
    get.Bind(1, key);
    return get.Step();
  } catch (const SqliteError& e) {
    ReportFailure("looking up", key, e);
    return false;
  }
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(P().mutex);
  try {
    SqliteStatement del = FileLocked().Prepare("DELETE FROM prefs WHERE key = ?");
    del.Bind(1, key);
    del.Step();
  } catch (const SqliteError& e) {
    ReportFailure("deleting", key, e);
  }
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(P().mutex);
  try {
    FileLocked().Exec("DELETE FROM prefs");
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("preference store: deleting every key failed: {}", e.what()));
  }
}

void PlayerPrefs::Save() {
  // Every Set is already committed; opening here keeps "Save creates the file" true.
  std::lock_guard lock(P().mutex);
  FileLocked();
}

void PlayerPrefs::Open(const std::filesystem::path& path) {
  std::lock_guard lock(P().mutex);
  // The old file is closed before the new one is opened, so the same path can be reopened. If
  // opening throws, no file is in use and the next access goes to the default path.
  P().file.reset();
  P().file = SqliteFile::Open(path, kPrefsTable, "preference store");
}

void PlayerPrefs::Close() {
  std::lock_guard lock(P().mutex);
  P().file.reset();
}

std::filesystem::path PlayerPrefs::DefaultPath() { return Application::PersistentDataPath() / "prefs.sqlite"; }

namespace {
// A run's preference file is closed with it; the next run opens its own.
const bool kForgottenWithTheRun = OnResetRunState([] { PlayerPrefs::Close(); });
}  // namespace

}  // namespace engine
