/*
 * Runs PlayerPrefs and the SqliteFile layer against real database files in a temporary folder.
 * Tests of stored values close and reopen the store where they need proof that the data comes from
 * disk. The damaged-file tests put a bad file at the path and expect it to be moved to a
 * '.corrupt-' name, one error to be logged and an empty store to take its place. PlayerPrefs, Log
 * and Application hold process-wide state, which the fixture sets up and puts back around each
 * test.
 */
#include "engine/assets/player_prefs.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/app/application.hpp"
#include "engine/assets/sqlite_file.hpp"
#include "engine/log/sinks.hpp"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vexo-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "prefs.sqlite";
    // The capture sink is installed before Open, so errors logged while opening are counted too.
    Log::SetSinks({capture});
    PlayerPrefs::Open(file);
  }
  void TearDown() override {
    // The store is closed before its folder is deleted below.
    PlayerPrefs::Close();
    Log::ResetSinks();
    // Undoes the data path a test may have set, which would otherwise point later tests at a
    // deleted folder.
    Application::Configure({});
    std::filesystem::remove_all(dir);
  }
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
  }

  std::filesystem::path dir, file;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

// Setting and checking are separate steps so that the same check can run twice, right after the
// write and again after reopening.
struct RoundTrip {
  std::string what;
  std::function<void()> set;
  std::function<void()> check;
};

TEST_F(PlayerPrefsTest, TypedValuesReadBackAtOnceAndAfterReopening) {
  const std::vector<RoundTrip> cases = {
      {"int", [] { PlayerPrefs::SetInt("i", 42); }, [] { EXPECT_EQ(PlayerPrefs::GetInt("i"), 42); }},
      {"int min", [] { PlayerPrefs::SetInt("imin", INT_MIN); }, [] { EXPECT_EQ(PlayerPrefs::GetInt("imin", 1), INT_MIN); }},
      {"int max", [] { PlayerPrefs::SetInt("imax", INT_MAX); }, [] { EXPECT_EQ(PlayerPrefs::GetInt("imax"), INT_MAX); }},
      {"float", [] { PlayerPrefs::SetFloat("f", 0.1f); }, [] { EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f); }},
      {"float tiny", [] { PlayerPrefs::SetFloat("ft", 1e-45f); }, [] { EXPECT_EQ(PlayerPrefs::GetFloat("ft"), 1e-45f); }},
      {"float inf", [] { PlayerPrefs::SetFloat("finf", -INFINITY); },
       [] { EXPECT_EQ(PlayerPrefs::GetFloat("finf"), -INFINITY); }},
      {"float nan", [] { PlayerPrefs::SetFloat("fnan", NAN); }, [] { EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("fnan"))); }},
      {"string", [] { PlayerPrefs::SetString("s", "Привет, ферма"); },
       [] { EXPECT_EQ(PlayerPrefs::GetString("s"), "Привет, ферма"); }},
      {"empty string", [] { PlayerPrefs::SetString("e", ""); },
       [] {
         // An empty string is a stored value, so the default must not take its place.
         EXPECT_EQ(PlayerPrefs::GetString("e", "default"), "");
         EXPECT_TRUE(PlayerPrefs::HasKey("e"));
       }},
      {"overwrite with another type", [] {
         PlayerPrefs::SetString("o", "text");
         PlayerPrefs::SetInt("o", 7);
       },
       [] {
         // The second write replaces both value and type: the key now holds the int 7, and asking
         // for a string gives the default.
         EXPECT_EQ(PlayerPrefs::GetInt("o"), 7);
         EXPECT_EQ(PlayerPrefs::GetString("o", "d"), "d");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    c.check();
  }
  // The cases use different keys in one store, so a single reopen serves them all.
  Reopen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what + " after reopening");
    c.check();
  }
  EXPECT_EQ(capture->Count(LogType::Error), 0u);
}

TEST_F(PlayerPrefsTest, MissingAndOtherTypedKeysGiveTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("none", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("none", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("none", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("none"));
  PlayerPrefs::SetFloat("f", 2.5f);
  // Values are not converted between types: 2.5 is not cut to 2, the caller gets its own default.
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, KeysAreStoredVerbatim) {
  // Quotes, semicolons, SQL fragments and the empty key. Pasted into statement text, a quote would
  // end the literal early. The distinct values 1 to 5 show that no two keys were mixed up.
  const std::vector<std::string> keys = {"'; DROP TABLE prefs; --", "a\"b\"c", "x' OR '1'='1", "semi;colon", ""};
  for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 1);
  Reopen();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
  // Cutting the third key at its quote would have left a key named x.
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PlayerPrefsTest, DefaultFileIsInThePersistentDataFolder) {
  // The fixture opened a store at an explicit path. Once that is closed, the next SetInt opens the
  // default file by itself.
  PlayerPrefs::Close();
  ApplicationSettings settings;
  settings.persistentDataPath = dir / "persistent";
  Application::Configure(settings);
  PlayerPrefs::SetInt("k", 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "persistent" / "prefs.sqlite"));
  PlayerPrefs::Close();
  // Reading also reopens a closed store, so the 3 comes from the file.
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
}

// [SECTION] damaged files (shared with the save file through SqliteFile)

std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& file) {
  // Collects the neighbours whose name starts with the file's own name plus '.corrupt-'; rfind
  // with position 0 matches at the start only. The rest of the name is left open.
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0)
      found.push_back(entry.path());
  return found;
}

TEST_F(PlayerPrefsTest, GarbageFileIsMovedAsideReportedAndReplaced) {
  PlayerPrefs::SetInt("old", 1);
  PlayerPrefs::Close();
  const std::string garbage(5000, '\x5a');
  std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
  // SQLite keeps its write-ahead log and shared memory in files beside the database. Leftovers of
  // the old store are removed so that the garbage alone decides what Open finds.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");

  PlayerPrefs::Open(file);
  auto moved = CorruptCopies(file);
  ASSERT_EQ(moved.size(), 1u);
  std::ifstream in(moved[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);  // the damaged bytes are kept
  auto errors = capture->Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The message must name both the original path and the place the file was moved to, so that a
  // user can find the old data.
  EXPECT_NE(errors[0].find("'" + file.string() + "'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'" + moved[0].string() + "'"), std::string::npos) << errors[0];

  EXPECT_FALSE(PlayerPrefs::HasKey("old"));
  PlayerPrefs::SetInt("new", 2);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
  // Still 1, as reopening the replacement logs no further error.
  EXPECT_EQ(capture->Count(LogType::Error), 1u);
}

// Borrows the temporary folder and the log capture; the tests below use file names other than that
// of the prefs store, which the fixture also opens.
class SqliteFileTest : public PlayerPrefsTest {};

// Describes items(key TEXT PRIMARY KEY, value TEXT NOT NULL): the first flag of a column is
// not-null, the second is primary key.
const SqliteTable kTable{"items", {{"key", "TEXT", false, true}, {"value", "TEXT", true, false}}};

// Goes through the plain sqlite3 calls, so a schema that SqliteFile would not create can be put on
// disk. A failed ASSERT leaves this helper only, not the calling test.
void MakeDatabase(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(SqliteFileTest, WrongSchemaIsMovedAsideAndTheRightOneKept) {
  struct Case {
    std::string what, sql;
    bool movedAside;
  };
  // A database without an items table is kept and given one. An items table with other columns,
  // types or key, or a view of that name, causes the file to be moved aside.
  const std::vector<Case> cases = {
      {"empty database", "CREATE TABLE other(x)", false},
      {"right table", "CREATE TABLE items(key TEXT PRIMARY KEY, value TEXT NOT NULL)", false},
      {"missing column", "CREATE TABLE items(key TEXT PRIMARY KEY)", true},
      {"other column type", "CREATE TABLE items(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", true},
      {"no primary key", "CREATE TABLE items(key TEXT, value TEXT NOT NULL)", true},
      {"a view of that name", "CREATE TABLE t(a); CREATE VIEW items AS SELECT a FROM t", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer difference is the index of the case, which gives every case its own file, from
    // db-0.sqlite to db-5.sqlite. It needs c to be a reference into the vector, not a copy.
    std::filesystem::path path = dir / ("db-" + std::to_string(&c - cases.data()) + ".sqlite");
    MakeDatabase(path, c.sql.c_str());
    capture->Clear();
    auto db = SqliteFile::Open(path, kTable, "test store");
    EXPECT_FALSE(db->IsInMemory());
    EXPECT_EQ(CorruptCopies(path).size(), c.movedAside ? 1u : 0u);
    EXPECT_EQ(capture->Count(LogType::Error), c.movedAside ? 1u : 0u);
    db->Exec("INSERT INTO items(key, value) VALUES('k', 'v')");  // the expected table is there
  }
}

TEST_F(SqliteFileTest, TruncatedDatabaseIsMovedAside) {
  std::filesystem::path path = dir / "truncated.sqlite";
  {
    // The inner scope drops the handle before the file is cut.
    auto db = SqliteFile::Open(path, kTable, "test store");
    // 200 values of 100 bytes come to 20000 bytes, so cutting the file in half takes away real
    // rows, not just slack.
    for (int i = 0; i < 200; ++i) {
      auto put = db->Prepare("INSERT INTO items(key, value) VALUES(?, ?)");
      put.Bind(1, "key" + std::to_string(i)).Bind(2, std::string(100, 'v'));
      put.Step();
    }
  }
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  auto db = SqliteFile::Open(path, kTable, "test store");
  EXPECT_EQ(CorruptCopies(path).size(), 1u);
  auto count = db->Prepare("SELECT count(*) FROM items");
  ASSERT_TRUE(count.Step());
  // The replacement starts empty; no rows are rescued from the damaged file.
  EXPECT_EQ(count.ColumnInt(0), 0);
}

TEST_F(SqliteFileTest, UnusablePlaceFallsBackToMemoryWithoutCrashing) {
  std::ofstream(dir / "plain-file") << "x";
  std::filesystem::path path = dir / "plain-file" / "store.sqlite";  // its folder is a file
  auto db = SqliteFile::Open(path, kTable, "test store");
  // No folder or file can be made below a plain file, so the store lives in memory, and the insert
  // at the end shows that its table exists there too.
  EXPECT_TRUE(db->IsInMemory());
  EXPECT_EQ(capture->Count(LogType::Error, path.string()), 1u);
  db->Exec("INSERT INTO items(key, value) VALUES('k', 'v')");
}

TEST_F(SqliteFileTest, CorruptNameGetsASuffixWhenTaken) {
  std::filesystem::path path = dir / "x.sqlite";
  auto first = CorruptFileName(path);
  EXPECT_EQ(first.string().rfind(path.string() + ".corrupt-", 0), 0u);
  std::ofstream(first) << "taken";
  // With the first name taken, the second is that name plus '-' and more, so an earlier damaged
  // copy is not overwritten.
  auto second = CorruptFileName(path);
  EXPECT_NE(second, first);
  EXPECT_EQ(second.string().rfind(first.string() + "-", 0), 0u);
}

}  // namespace
}  // namespace engine
