/*
 * Keeps values by key in one SQLite table, each row holding a type name and the value as JSON
 * text. The `Save` overloads turn a value into text for `Put`; the `Load` overloads take the text
 * from `Get`, which checks the type name, then parse it and fall back to the caller's default when
 * it does not fit. Each store's mutex covers one database operation at a time, and database errors
 * there are logged and become a plain result. `SaveFile` holds the one current store, opened on
 * demand and closed when the run state resets.
 */
#include "platform/savefile/save_file.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/app/application.hpp"
#include "engine/assets/sqlite_file.hpp"
#include "engine/core/run_state.hpp"
#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace platform {
namespace {

using engine::Log;
using engine::SqliteError;
using engine::SqliteStatement;
using nlohmann::json;

// `Put` relies on `key` being unique here: its ON CONFLICT(key) clause needs that to replace a
// row.
const engine::SqliteTable kEntriesTable{
    "entries", {{"key", "TEXT", false, true}, {"type", "TEXT", true, false}, {"value", "TEXT", true, false}}};

// Parses the stored text; nullopt when it is not JSON.
std::optional<json> ParseJson(const std::string& text) {
  try {
    return engine::ParseJsonText(text);
  } catch (const engine::JsonTextError&) {
    return std::nullopt;  // reported by the caller as an unreadable value
  }
}

// Reads `count` digits at `pos` of `text`.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  // The length is checked before any character is read. On failure `out` may hold a partial
  // number, so callers use it only after true.
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// [SECTION] date-times

std::string FormatDateTimeUtc(DateTime time) {
  using namespace std::chrono;
  // `floor` rather than a cast, so times before 1970 work: half a second before the epoch gives
  // the day 1969-12-31 and 23:59:59.5 since midnight, not a negative time of day.
  auto day = floor<days>(time);
  year_month_day ymd{day};
  auto sinceMidnight = time - day;
  auto secs = floor<seconds>(sinceMidnight);
  auto nanos = duration_cast<nanoseconds>(sinceMidnight - secs).count();
  long long s = secs.count();
  // For example, 3725 seconds since midnight give 01:02:05.
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                 static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), s / 3600,
                                 s / 60 % 60, s % 60);
  if (nanos != 0) {
    // Padding to nine digits keeps the leading zeros: 5000000 ns is "005000000", trimmed to "005".
    // The trimming loop ends because `nanos` is not zero.
    std::string fraction = fmt::format("{:09}", nanos);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + "Z";
}

std::optional<DateTime> ParseDateTimeUtc(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The shortest accepted form, "2024-01-02T03:04:05Z", has 20 characters; that check stands
  // before the indexing, so each fixed position up to 19 exists.
  if (!Digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
      !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
    return std::nullopt;
  size_t pos = 19;
  long long nanos = 0;
  if (text[pos] == '.') {
    size_t start = ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    size_t count = pos - start;
    // More than nine digits are refused, not rounded.
    if (count == 0 || count > 9) return std::nullopt;
    // Missing digits count as zeros, which scales the fraction to nanoseconds: ".25" becomes
    // 250000000.
    for (size_t i = 0; i < 9; ++i) nanos = nanos * 10 + (i < count ? text[start + i] - '0' : 0);
  }
  // The Z must be the last character, so an offset such as +02:00 or trailing text is refused. The
  // length test comes first because `pos` may already be at the end.
  if (pos + 1 != text.size() || text[pos] != 'Z') return std::nullopt;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // `ok` refuses dates such as February 30. The numbers come from digits alone and cannot be
  // negative, so the time needs only upper bounds; a leap second of 60 is refused.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // Whole seconds first (any four-digit year fits): a time a DateTime cannot hold (its ticks reach
  // only about 1678 to 2262) is unreadable, never an overflowed one.
  const sys_seconds whole = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
  // The seconds holding the two limits are refused too, so adding the fraction below cannot pass
  // the end of the range.
  if (whole <= floor<seconds>(DateTime::min()) || whole >= floor<seconds>(DateTime::max())) return std::nullopt;
  return time_point_cast<DateTime::duration>(whole) + duration_cast<DateTime::duration>(nanoseconds{nanos});
}

// [SECTION] the store

SaveFileStore::SaveFileStore(const std::filesystem::path& path)
    : _path(path), _file(engine::SqliteFile::Open(path, kEntriesTable, "save file")) {}

SaveFileStore::~SaveFileStore() = default;

bool SaveFileStore::IsInMemory() const { return _file->IsInMemory(); }

// Writes or replaces the row of `key`, its type included, so saving a key as another type drops
// the old value. False means the value is not on disk: either the statement failed, or the store
// is in memory and keeps it for this run.
bool SaveFileStore::Put(std::string_view key, std::string_view type, const std::string& text) {
  std::lock_guard lock(_mutex);
  try {
    // One statement outside BEGIN/COMMIT: one transaction, committed (and synced) when Step returns.
    SqliteStatement put = _file->Prepare(
        "INSERT INTO entries(key, type, value) VALUES(?, ?, ?) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    put.Bind(1, key).Bind(2, type).Bind(3, text);
    put.Step();
    // Kept for this run either way; only a file on disk has persisted it.
    return !_file->IsInMemory();
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("save file: saving '{}' failed: {}", key, e.what()));
    return false;
  }
}

// The stored text, or nullopt when the caller should use its default. Whatever needs logging is
// logged here, so the `Load` overloads return the default without a second message.
std::optional<std::string> SaveFileStore::Get(std::string_view key, std::string_view type) {
  std::lock_guard lock(_mutex);
  try {
    SqliteStatement get = _file->Prepare("SELECT type, value FROM entries WHERE key = ?");
    get.Bind(1, key);
    // A key never saved is a normal case and stays silent.
    if (!get.Step()) return std::nullopt;
    std::string stored = get.ColumnText(0);
    // Types are not converted: a value saved as int and loaded as float gives the default, and the
    // row stays as it is.
    if (stored != type) {
      Log::Warning(fmt::format("save file: '{}' is stored as {}, not {}; the default is used", key, stored, type));
      return std::nullopt;
    }
    return get.ColumnText(1);
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("save file: reading '{}' failed: {}", key, e.what()));
    return std::nullopt;
  }
}

// For a row whose type name matched but whose text did not parse or fit.
void SaveFileStore::WarnUnreadable(std::string_view key, std::string_view type) {
  Log::Warning(fmt::format("save file: the {} stored under '{}' cannot be read; the default is used", type, key));
}

bool SaveFileStore::Save(std::string_view key, int value) { return Put(key, "int", std::to_string(value)); }

bool SaveFileStore::Save(std::string_view key, bool value) { return Put(key, "bool", value ? "true" : "false"); }

bool SaveFileStore::Save(std::string_view key, float value) {
  // JSON has no NaN or infinities: those are kept as the texts "NaN", "Infinity", "-Infinity".
  if (std::isnan(value)) return Put(key, "float", "\"NaN\"");
  if (std::isinf(value)) return Put(key, "float", value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
  // Widened to double, 0.1f is written as 0.10000000149011612; narrowing that in `Load` gives back
  // the same float.
  return Put(key, "float", json(static_cast<double>(value)).dump());
}

bool SaveFileStore::Save(std::string_view key, std::string_view value) {
  std::string text;
  try {
    // `dump` throws on invalid UTF-8. That happens before `Put`, so the value saved earlier under
    // the key stays.
    text = json(value).dump();
  } catch (const json::exception&) {
    Log::Error(fmt::format("save file: the text for '{}' is not valid UTF-8 and was not saved", key));
    return false;
  }
  return Put(key, "string", text);
}

bool SaveFileStore::Save(std::string_view key, DateTime value) {
  return Put(key, "datetime", json(FormatDateTimeUtc(value)).dump());
}

namespace {

// The list's JSON text, as the JSON library writes it, straight into `out` when every text is
// printable ASCII without a quote or a backslash (identifiers are); false, with `out` empty, otherwise.
bool AppendPlainTextList(std::string& out, const std::vector<std::string>& value) {
  // The buffer still holds the previous list. An empty list gives "[]".
  out.clear();
  out += '[';
  for (const std::string& text : value) {
    // Bytes outside ASCII are refused whether `char` is signed or not: they are either negative,
    // so below 0x20, or above 0x7e.
    for (char c : text)
      if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
        out.clear();
        return false;
      }
    // Anything beyond the opening bracket means an item came before. Even an empty text adds two
    // quotes, so two empty texts give ["",""].
    if (out.size() > 1) out += ',';
    out += '"';
    out += text;
    out += '"';
  }
  out += ']';
  return true;
}

}  // namespace

bool SaveFileStore::Save(std::string_view key, const std::vector<std::string>& value) {
  // One buffer per thread, because it is filled before `Put` takes the lock.
  thread_local std::string plain;  // keeps its room from save to save
  if (AppendPlainTextList(plain, value)) return Put(key, "string[]", plain);
  std::string text;
  try {
    // The slower way for texts that need escapes or hold other UTF-8 characters.
    text = json(value).dump();
  } catch (const json::exception&) {
    Log::Error(fmt::format("save file: a text of the list for '{}' is not valid UTF-8; the list was not saved", key));
    return false;
  }
  return Put(key, "string[]", text);
}

int SaveFileStore::Load(std::string_view key, int defaultValue) {
  auto text = Get(key, "int");
  if (!text) return defaultValue;
  auto value = ParseJson(*text);
  if (value && value->is_number_integer() && std::in_range<int>(value->get<std::int64_t>()))
    return static_cast<int>(value->get<std::int64_t>());
  if (value && value->is_number_unsigned() && std::in_range<int>(value->get<std::uint64_t>()))
    return static_cast<int>(value->get<std::uint64_t>());
  // A fraction such as 1.5 ends here, as does 3000000000, which is too large for an int.
  WarnUnreadable(key, "int");
  return defaultValue;
}

bool SaveFileStore::Load(std::string_view key, bool defaultValue) {
  auto text = Get(key, "bool");
  if (!text) return defaultValue;
  auto value = ParseJson(*text);
  if (value && value->is_boolean()) return value->get<bool>();
  WarnUnreadable(key, "bool");
  return defaultValue;
}

float SaveFileStore::Load(std::string_view key, float defaultValue) {
  auto text = Get(key, "float");
  if (!text) return defaultValue;
  auto value = ParseJson(*text);
  // Any JSON number will do, so a stored 3 reads as 3.0f.
  if (value && value->is_number()) return static_cast<float>(value->get<double>());
  if (value && value->is_string()) {
    const auto& s = value->get_ref<const std::string&>();
    // The three texts `Save` writes for values JSON has no number for; any other text counts as
    // unreadable.
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return HUGE_VALF;
    if (s == "-Infinity") return -HUGE_VALF;
  }
  WarnUnreadable(key, "float");
  return defaultValue;
}

std::string SaveFileStore::Load(std::string_view key, std::string_view defaultValue) {
  auto text = Get(key, "string");
  if (!text) return std::string(defaultValue);
  auto value = ParseJson(*text);
  if (value && value->is_string()) return value->get<std::string>();
  WarnUnreadable(key, "string");
  return std::string(defaultValue);
}

DateTime SaveFileStore::Load(std::string_view key, DateTime defaultValue) {
  auto text = Get(key, "datetime");
  if (!text) return defaultValue;
  auto value = ParseJson(*text);
  if (value && value->is_string()) {
    // A text that is not a valid date-time falls through to the warning.
    if (auto time = ParseDateTimeUtc(value->get_ref<const std::string&>())) return *time;
  }
  WarnUnreadable(key, "datetime");
  return defaultValue;
}

std::vector<std::string> SaveFileStore::Load(std::string_view key, const std::vector<std::string>& defaultValue) {
  auto text = Get(key, "string[]");
  if (!text) return defaultValue;
  auto value = ParseJson(*text);
  if (value && value->is_array()) {
    std::vector<std::string> list;
    for (const auto& item : *value) {
      // One item that is not a text rejects the whole list. Clearing it makes the sizes differ
      // below, as the array has at least that item.
      if (!item.is_string()) {
        list.clear();
        break;
      }
      list.push_back(item.get<std::string>());
    }
    // An empty stored array passes with 0 equal to 0, so a saved empty list comes back empty and
    // not as the default.
    if (list.size() == value->size()) return list;
  }
  WarnUnreadable(key, "string[]");
  return defaultValue;
}

// Looks at the key alone, whatever its type, so `Load` may still give its default for a key found
// here. A failed lookup also answers false.
bool SaveFileStore::KeyExists(std::string_view key) {
  std::lock_guard lock(_mutex);
  try {
    SqliteStatement get = _file->Prepare("SELECT 1 FROM entries WHERE key = ?");
    get.Bind(1, key);
    return get.Step();
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("save file: looking up '{}' failed: {}", key, e.what()));
    return false;
  }
}

bool SaveFileStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  try {
    SqliteStatement del = _file->Prepare("DELETE FROM entries WHERE key = ?");
    del.Bind(1, key);
    del.Step();
    // True on disk even if the key had no row; false in memory, although the row is gone for this
    // run.
    return !_file->IsInMemory();
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("save file: deleting '{}' failed: {}", key, e.what()));
    return false;
  }
}

bool SaveFileStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  try {
    // Removes the rows but keeps the table, so the store can go on saving.
    _file->Exec("DELETE FROM entries");
    return !_file->IsInMemory();
  } catch (const SqliteError& e) {
    Log::Error(fmt::format("save file: deleting every key failed: {}", e.what()));
    return false;
  }
}

// [SECTION] the static face

namespace {
// This mutex guards which store is current; the store's own mutex guards its database.
struct Current {
  std::mutex mutex;
  std::unique_ptr<SaveFileStore> store;
};
// A local static is built on the first call, so it is ready even when used during static
// initialization.
Current& C() {
  static Current current;
  return current;
}
}  // namespace

void SaveFile::Open(const std::filesystem::path& path) {
  std::lock_guard lock(C().mutex);
  // The old store is closed before the new one opens, so the same file can be reopened. Should
  // opening throw, no store is left and the next `Store` call tries the default path.
  C().store.reset();
  C().store = std::make_unique<SaveFileStore>(path);
}

// Does nothing when no store is open. A later `Store` call opens the default path, even if `Open`
// had chosen another.
void SaveFile::Close() {
  std::lock_guard lock(C().mutex);
  C().store.reset();
}

std::filesystem::path SaveFile::DefaultPath() { return engine::Application::PersistentDataPath() / "savefile.sqlite"; }

// The lock covers only the lookup. `Open` and `Close` destroy the store, so the returned reference
// must not be used after either.
SaveFileStore& SaveFile::Store() {
  std::lock_guard lock(C().mutex);
  if (!C().store) C().store = std::make_unique<SaveFileStore>(DefaultPath());
  return *C().store;
}

namespace {
// A run's save file is closed with it; the next run opens its own.
const bool kForgottenWithTheRun = engine::OnResetRunState([] { SaveFile::Close(); });
}  // namespace

}  // namespace platform
