#pragma once
// The preference store: small typed values (int, float, string) by key, kept in the SQLite file
// "<persistent data folder>/prefs.sqlite" (table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL); type is "int", "float" or "string").
//
// Every Set is committed at once as its own transaction and is visible to the next Get, so nothing
// set is lost when the process dies; Save() has nothing left to do and is kept for callers that flush.
// Reading a key stored as another type gives the default. The file is opened on first use; a damaged
// file is moved aside and a fresh one made (see sqlite_file.hpp). Storage failures are written to the
// log's error channel and never thrown.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // Uses the file at `path` from now on (closing the one in use). Tests point this at a temp folder.
  static void Open(const std::filesystem::path& path);
  // Closes the file; the next call opens the default file again.
  static void Close();
  static std::filesystem::path DefaultPath();  // Application::PersistentDataPath()/prefs.sqlite
};

}  // namespace engine
