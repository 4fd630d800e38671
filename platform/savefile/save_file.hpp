#pragma once
// The key/value save file: typed values by string key with a default, in the SQLite file
// "<persistent data folder>/savefile.sqlite", table
//   entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)
// where value is JSON text and type one of "int", "bool", "float", "string", "datetime", "string[]".
//
// - Each Save is one committed transaction (synchronous=FULL, WAL): once Save returns true the value
//   survives a killed process; a kill mid-save leaves the earlier value, never a torn one.
// - A file that cannot be written (read-only file or folder) but is intact is read into memory with
//   one warning: the run sees its values, and changes last for the run. Save, DeleteKey and DeleteAll
//   then keep the change in memory and return false: nothing was persisted.
// - Load of a missing key gives the default; of a key stored as another type (or an unreadable value)
//   gives the default and writes a warning.
// - A damaged file is moved aside to "<file>.corrupt-<UTC time>" and a fresh one made; see
//   engine/assets/sqlite_file.hpp. Storage failures go to the log's error channel, never thrown;
//   Save then returns false.
// - Date-times are stored as ISO-8601 UTC text, "2026-03-07T14:05:09.25Z" (fraction only when there
//   is one, down to the clock's nanoseconds).
// Keys are bound as parameters, so any text (quotes, semicolons, ...) is a key as it is.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SqliteFile;
}

namespace platform {

using DateTime = std::chrono::system_clock::time_point;

// "2026-03-07T14:05:09Z"; and back (nullopt for any other text).
std::string FormatDateTimeUtc(DateTime time);
std::optional<DateTime> ParseDateTimeUtc(std::string_view text);

// One open save file.
class SaveFileStore {
 public:
  explicit SaveFileStore(const std::filesystem::path& path);
  ~SaveFileStore();
  SaveFileStore(const SaveFileStore&) = delete;
  SaveFileStore& operator=(const SaveFileStore&) = delete;

  bool Save(std::string_view key, int value);
  bool Save(std::string_view key, bool value);
  bool Save(std::string_view key, float value);
  bool Save(std::string_view key, std::string_view value);
  bool Save(std::string_view key, const char* value) { return Save(key, std::string_view(value)); }
  bool Save(std::string_view key, DateTime value);
  bool Save(std::string_view key, const std::vector<std::string>& value);

  int Load(std::string_view key, int defaultValue);
  bool Load(std::string_view key, bool defaultValue);
  float Load(std::string_view key, float defaultValue);
  std::string Load(std::string_view key, std::string_view defaultValue);
  std::string Load(std::string_view key, const char* defaultValue) { return Load(key, std::string_view(defaultValue)); }
  DateTime Load(std::string_view key, DateTime defaultValue);
  std::vector<std::string> Load(std::string_view key, const std::vector<std::string>& defaultValue);

  bool KeyExists(std::string_view key);
  bool DeleteKey(std::string_view key);  // true when the deletion was committed (also for a missing key)
  bool DeleteAll();

  const std::filesystem::path& Path() const { return _path; }
  bool IsInMemory() const;  // the file could not be used; values last for this run only

 private:
  bool Put(std::string_view key, std::string_view type, const std::string& json);
  // The stored JSON text when `key` holds a value of `type`; warns when it holds another type.
  std::optional<std::string> Get(std::string_view key, std::string_view type);
  void WarnUnreadable(std::string_view key, std::string_view type);

  std::filesystem::path _path;
  std::mutex _mutex;
  std::unique_ptr<engine::SqliteFile> _file;
};

// The save file of the game: the static face of one SaveFileStore, opened on first use at
// DefaultPath(). Main thread (calls are locked, so other threads are safe too).
class SaveFile {
 public:
  template <class T>
  static bool Save(std::string_view key, const T& value) {
    return Store().Save(key, value);
  }
  static int Load(std::string_view key, int defaultValue) { return Store().Load(key, defaultValue); }
  static bool Load(std::string_view key, bool defaultValue) { return Store().Load(key, defaultValue); }
  static float Load(std::string_view key, float defaultValue) { return Store().Load(key, defaultValue); }
  static std::string Load(std::string_view key, std::string_view defaultValue) {
    return Store().Load(key, defaultValue);
  }
  static std::string Load(std::string_view key, const char* defaultValue) { return Store().Load(key, defaultValue); }
  static DateTime Load(std::string_view key, DateTime defaultValue) { return Store().Load(key, defaultValue); }
  static std::vector<std::string> Load(std::string_view key, const std::vector<std::string>& defaultValue) {
    return Store().Load(key, defaultValue);
  }
  static bool KeyExists(std::string_view key) { return Store().KeyExists(key); }
  static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
  static bool DeleteAll() { return Store().DeleteAll(); }

  // Uses the file at `path` from now on (closing the one in use). Tests point this at a temp folder.
  static void Open(const std::filesystem::path& path);
  static void Close();  // the next call opens DefaultPath() again
  static std::filesystem::path DefaultPath();  // Application::PersistentDataPath()/savefile.sqlite
  static SaveFileStore& Store();
};

}  // namespace platform
