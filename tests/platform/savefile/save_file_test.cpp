/*
 * Saves typed values through SaveFileStore into a real SQLite file in a temporary folder and reads
 * them back through the same store, through a reopened one and through plain sqlite3 calls.
 * Closing and reopening is what separates values on disk from values held in memory, so many tests
 * put a store in an inner scope. Log messages are captured, because a store reports a fallback or
 * a refusal there as well as in its return values. Damaged, read-only, blocked and linked files
 * are covered, as is a writer process killed in the middle of its work.
 */
#include "platform/savefile/save_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/app/application.hpp"
#include "engine/assets/sqlite_file.hpp"
#include "engine/log/sinks.hpp"

namespace platform {
namespace {

using engine::LogType;
using namespace std::chrono;

// Gives each test its own folder and save file and collects the log, so that messages can be
// counted by type and text.
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array, and dir can
    // only be taken from it after the call.
    char pattern[] = "/tmp/vexo-savefile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "savefile.sqlite";
    engine::Log::SetSinks({capture});
  }
  // The static store is closed before its folder is deleted, and the application settings are
  // reset because one test points the data path into that folder.
  void TearDown() override {
    SaveFile::Close();
    engine::Log::ResetSinks();
    engine::Application::Configure({});
    std::filesystem::remove_all(dir);
  }
  // Rows of the file as another program sees them.
  std::vector<std::array<std::string, 3>> RawRows(const std::string& sql) {
    // Uses a connection of its own, so it sees only what has reached the file. It also serves for
    // INSERT, where the first step ends the loop and the result is empty.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::vector<std::array<std::string, 3>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::array<std::string, 3> row;
      // At most three columns are copied; missing columns and NULL both come out as empty text.
      // SQLite's text pointer lasts only until the next step, hence the copy.
      for (int i = 0; i < 3 && i < sqlite3_column_count(stmt); ++i) {
        auto text = sqlite3_column_text(stmt, i);
        row[static_cast<size_t>(i)] = text ? reinterpret_cast<const char*>(text) : "";
      }
      rows.push_back(row);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  std::filesystem::path dir, file;
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

// Falls on a whole second, so its text has no fraction; the "fine time" row adds 123 nanoseconds
// to get .000000123.
const DateTime kMarch7 = sys_days{year{2026} / 3 / 7} + hours{14} + minutes{5} + seconds{9};

// One stored value with its expected row. Saving and loading are wrapped in functions because each
// type uses a different overload. The key appears here and again inside both functions, and the
// three must agree.
struct RoundTrip {
  std::string key, type, json;  // the row as stored
  std::function<bool(SaveFileStore&)> save;
  std::function<void(SaveFileStore&)> check;
};

// Every check passes a default that differs from the saved value, so a load that fell back to it
// would be noticed. 0.1f is stored with the digits of the double it widens to, which narrow back
// to exactly 0.1f. JSON has no infinity or NaN, so those are stored as strings under the type
// float.
std::vector<RoundTrip> RoundTrips() {
  // The functions below capture this list by value, since they are called after it has gone out of
  // scope.
  const std::vector<std::string> ids = {"tile_3", "Привет", "", "with \"quotes\""};
  return {
      {"int", "int", "-42", [](SaveFileStore& s) { return s.Save("int", -42); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("int", 0), -42); }},
      {"intmax", "int", "2147483647", [](SaveFileStore& s) { return s.Save("intmax", INT_MAX); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("intmax", 0), INT_MAX); }},
      {"bool", "bool", "false", [](SaveFileStore& s) { return s.Save("bool", false); },
       [](SaveFileStore& s) { EXPECT_FALSE(s.Load("bool", true)); }},
      {"float", "float", "0.10000000149011612", [](SaveFileStore& s) { return s.Save("float", 0.1f); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("float", 0.0f), 0.1f); }},
      {"inf", "float", "\"-Infinity\"", [](SaveFileStore& s) { return s.Save("inf", -INFINITY); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("inf", 0.0f), -INFINITY); }},
      {"nan", "float", "\"NaN\"", [](SaveFileStore& s) { return s.Save("nan", NAN); },
       [](SaveFileStore& s) { EXPECT_TRUE(std::isnan(s.Load("nan", 0.0f))); }},
      {"string", "string", "\"ферма \\\"1\\\"\\n\"", [](SaveFileStore& s) { return s.Save("string", "ферма \"1\"\n"); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("string", "d"), "ферма \"1\"\n"); }},
      {"empty", "string", "\"\"", [](SaveFileStore& s) { return s.Save("empty", std::string()); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("empty", "d"), ""); }},
      {"time", "datetime", "\"2026-03-07T14:05:09Z\"", [](SaveFileStore& s) { return s.Save("time", kMarch7); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("time", DateTime{}), kMarch7); }},
      {"fine time", "datetime", "\"2026-03-07T14:05:09.000000123Z\"",
       [](SaveFileStore& s) { return s.Save("fine time", kMarch7 + nanoseconds{123}); },
       [](SaveFileStore& s) { EXPECT_EQ(s.Load("fine time", DateTime{}), kMarch7 + nanoseconds{123}); }},
      {"ids", "string[]", R"(["tile_3","Привет","","with \"quotes\""])",
       [ids](SaveFileStore& s) { return s.Save("ids", ids); },
       [ids](SaveFileStore& s) { EXPECT_EQ(s.Load("ids", std::vector<std::string>{"d"}), ids); }},
      {"plain ids", "string[]", R"(["5f0c-11aa","tile 3","~{}"])",
       [](SaveFileStore& s) { return s.Save("plain ids", std::vector<std::string>{"5f0c-11aa", "tile 3", "~{}"}); },
       [](SaveFileStore& s) {
         EXPECT_EQ(s.Load("plain ids", std::vector<std::string>{"d"}), (std::vector<std::string>{"5f0c-11aa", "tile 3", "~{}"}));
       }},
      {"no ids", "string[]", "[]", [](SaveFileStore& s) { return s.Save("no ids", std::vector<std::string>{}); },
       [](SaveFileStore& s) { EXPECT_TRUE(s.Load("no ids", std::vector<std::string>{"d"}).empty()); }},
  };
}

TEST_F(SaveFileTest, TypedValuesRoundTripAndAreStoredAsTypedJsonText) {
  auto cases = RoundTrips();
  {
    // This scope closes the store, so the second pass reads what is in the file.
    SaveFileStore store(file);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_TRUE(c.save(store));
      c.check(store);
    }
  }
  SaveFileStore reopened(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " after reopening");
    c.check(reopened);
    // The key is pasted into the SQL text, which works only while no key in the table contains a
    // single quote.
    auto rows = RawRows("SELECT key, type, value FROM entries WHERE key = '" + c.key + "'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], c.type);
    EXPECT_EQ(rows[0][2], c.json);
  }
  EXPECT_EQ(capture->Count(LogType::Error) + capture->Count(LogType::Warning), 0u);
}

TEST_F(SaveFileTest, TableHasExactlyTheDocumentedColumns) {
  SaveFileStore store(file);
  // notnull is quoted because it is also an SQL keyword, and it is joined with pk to fit into
  // three columns. "0,1" reads as no NOT NULL constraint but primary key, "1,0" as NOT NULL and
  // not part of the key.
  auto columns = RawRows("SELECT name, type, \"notnull\" || ',' || pk FROM pragma_table_info('entries')");
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0], (std::array<std::string, 3>{"key", "TEXT", "0,1"}));
  EXPECT_EQ(columns[1], (std::array<std::string, 3>{"type", "TEXT", "1,0"}));
  EXPECT_EQ(columns[2], (std::array<std::string, 3>{"value", "TEXT", "1,0"}));
}

TEST_F(SaveFileTest, MissingKeysGiveTheDefault) {
  SaveFileStore store(file);
  EXPECT_EQ(store.Load("CurrentUserGameLevel", 1), 1);
  EXPECT_TRUE(store.Load("OnSounds", true));
  EXPECT_EQ(store.Load("x", 2.5f), 2.5f);
  EXPECT_EQ(store.Load("GameAnalytics_install_time", ""), "");
  EXPECT_EQ(store.Load("t", kMarch7), kMarch7);
  EXPECT_EQ(store.Load("ID_objects", std::vector<std::string>{"a"}), std::vector<std::string>{"a"});
  // Loading "x" with a default above did not create the key.
  EXPECT_FALSE(store.KeyExists("x"));
  EXPECT_EQ(capture->Count(LogType::Warning), 0u);
}

TEST_F(SaveFileTest, KeyOfAnotherTypeGivesTheDefaultWithAWarning) {
  SaveFileStore store(file);
  store.Save("level", 3);
  EXPECT_EQ(store.Load("level", "d"), "d");
  EXPECT_TRUE(store.Load("level", true));
  // Even an int is not widened to a float: the stored type must match exactly.
  EXPECT_EQ(store.Load("level", 1.5f), 1.5f);
  EXPECT_EQ(store.Load("level", kMarch7), kMarch7);
  // The text stops before the requested type, so one search matches the warnings of all four
  // loads.
  EXPECT_EQ(capture->Count(LogType::Warning, "'level' is stored as int, not "), 4u);
  EXPECT_EQ(store.Load("level", 0), 3);  // the value itself is untouched
}

TEST_F(SaveFileTest, UnreadableStoredValueGivesTheDefaultWithAWarning) {
  { SaveFileStore store(file); }
  // The store above was opened only to create the table. Each row has a valid type name with a
  // value that does not fit it: text that is not JSON, a number too large for int, a string that
  // is no date, a list holding a number, and 1 in place of true.
  RawRows(R"(INSERT INTO entries VALUES('a', 'int', 'not json'), ('b', 'int', '1e99'), ('c', 'datetime', '"yesterday"'),
             ('d', 'string[]', '["x", 1]'), ('e', 'bool', '1'))");
  SaveFileStore store(file);
  EXPECT_EQ(store.Load("a", 7), 7);
  EXPECT_EQ(store.Load("b", 7), 7);
  EXPECT_EQ(store.Load("c", kMarch7), kMarch7);
  EXPECT_EQ(store.Load("d", std::vector<std::string>{}), std::vector<std::string>{});
  // A converted 1 would also be true, so it is the fifth warning below that shows the value was
  // rejected.
  EXPECT_TRUE(store.Load("e", true));
  EXPECT_EQ(capture->Count(LogType::Warning, "cannot be read"), 5u);
}

TEST_F(SaveFileTest, KeysAreStoredVerbatim) {
  // Keys that would change or break a statement if pasted into it, along with an empty key and one
  // with braces.
  const std::vector<std::string> keys = {"'; DROP TABLE entries; --", "a\"b", "x' OR '1'='1", "semi;colon", "",
                                         "vexo.jx.days_reward.day_{0}.received"};
  {
    SaveFileStore store(file);
    for (size_t i = 0; i < keys.size(); ++i) store.Save(keys[i], static_cast<int>(i));
  }
  SaveFileStore store(file);
  // The default -1 cannot be mistaken for a stored value, as those start at 0.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.Load(keys[i], -1), static_cast<int>(i)) << keys[i];
  EXPECT_EQ(RawRows("SELECT key FROM entries").size(), keys.size());
  EXPECT_TRUE(store.DeleteKey(keys[0]));
  EXPECT_FALSE(store.KeyExists(keys[0]));
  EXPECT_TRUE(store.KeyExists(keys[1]));
}

TEST_F(SaveFileTest, InvalidUtf8TextIsRefusedNotMangled) {
  SaveFileStore store(file);
  store.Save("s", "kept");
  // The bytes 0xff and 0xfe never occur in UTF-8. The refusal must come before the old value is
  // touched, as the next load shows.
  EXPECT_FALSE(store.Save("s", std::string("\xff\xfe")));
  EXPECT_EQ(store.Load("s", ""), "kept");
  EXPECT_EQ(capture->Count(LogType::Error, "not valid UTF-8"), 1u);
}

TEST_F(SaveFileTest, GarbageFileIsMovedAsideAndAFreshOneWorks) {
  // Starts with SQLite's own header text and continues with noise. The length is given because the
  // literal has a NUL inside, where a plain string conversion would stop.
  std::ofstream(file, std::ios::binary) << std::string("SQLite format 3\0 but then garbage", 34)
                                        << std::string(4096, '\x01');
  SaveFileStore store(file);
  // The replacement is a real file again, not a store that lives in memory.
  EXPECT_FALSE(store.IsInMemory());
  std::vector<std::filesystem::path> moved;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("savefile.sqlite.corrupt-", 0) == 0) moved.push_back(entry.path());
  ASSERT_EQ(moved.size(), 1u);
  auto errors = capture->Messages(LogType::Error);
  // A single error has to name both the save file and the place it was moved to, so that the old
  // data can be found.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
  EXPECT_TRUE(store.Save("Vexo_load_i", 1));
  EXPECT_EQ(store.Load("Vexo_load_i", 0), 1);
}

// An intact file that cannot be written: the run sees what it holds, changes stay in memory, and Save
// says it did not persist. The file itself is left as it was.
TEST_F(SaveFileTest, AnUnwritableIntactFileIsReadAndChangesStayInMemoryWithOneWarning) {
  {
    SaveFileStore store(file);
    ASSERT_TRUE(store.Save("CurrentUserGameLevel", 3));
    ASSERT_TRUE(store.Save("name", "kept"));
  }
  // A static switch that affects stores opened from here on, so it has to be turned off again
  // before the file is reopened for the last check.
  engine::SqliteFile::SetWritesRefused(true);
  {
    SaveFileStore store(file);
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(store.Load("CurrentUserGameLevel", 1), 3);
    EXPECT_EQ(store.Load("name", ""), "kept");
    EXPECT_FALSE(store.Save("CurrentUserGameLevel", 4));  // not persisted, said so
    EXPECT_EQ(store.Load("CurrentUserGameLevel", 1), 4);   // but the run goes on with it
    EXPECT_FALSE(store.DeleteKey("name"));
    EXPECT_FALSE(store.KeyExists("name"));
  }
  engine::SqliteFile::SetWritesRefused(false);
  auto warnings = capture->Messages(LogType::Warning);
  // One warning covers the whole run: the refused Save and DeleteKey report through their return
  // values and log nothing more.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("cannot be written"), std::string::npos) << warnings[0];
  EXPECT_TRUE(capture->Messages(LogType::Error).empty());
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();

  SaveFileStore again(file);
  // The 4 and the deletion lived only in memory, so the file still gives 3 and "kept".
  EXPECT_EQ(again.Load("CurrentUserGameLevel", 1), 3);
  EXPECT_EQ(again.Load("name", ""), "kept");
}

// A save that cannot be opened (its journal is in the way) or that is a link is not a damaged save: it is
// reported and left where it is, the run goes on in memory, and the next run finds the values.
TEST_F(SaveFileTest, AnUnopenableOrLinkedSaveIsReportedAndLeftInPlace) {
  {
    SaveFileStore store(file);
    ASSERT_TRUE(store.Save("CurrentUserGameLevel", 3));
  }
  const auto outside = dir / "elsewhere.sqlite";
  // Each case makes an obstacle and later takes it away. SQLite keeps its write-ahead log beside
  // the database under the same name plus "-wal", so a directory of that name stops the log from
  // being opened.
  struct Case {
    const char* what;
    std::function<void()> make, undo;
  } cases[] = {
      {"a journal that cannot be opened", [&] { std::filesystem::create_directory(dir / "savefile.sqlite-wal"); },
       [&] { std::filesystem::remove(dir / "savefile.sqlite-wal"); }},
      {"a link", [&] {
         std::filesystem::rename(file, outside);
         std::filesystem::create_symlink(outside, file);
       },
       [&] {
         // remove deletes the link itself and not the file it points to, so the real save can then
         // be moved back to its old name.
         std::filesystem::remove(file);
         std::filesystem::rename(outside, file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is emptied for each case, because exactly one message is expected per case.
    capture->Clear();
    c.make();
    {
      SaveFileStore store(file);
      EXPECT_TRUE(store.IsInMemory());
      // This 1 must stay in memory; the value read after the obstacle is gone is still 3.
      store.Save("CurrentUserGameLevel", 1);
    }
    // Errors and warnings are put together, since the test accepts either level as long as there
    // is one message in all.
    auto said = capture->Messages(LogType::Error), warned = capture->Messages(LogType::Warning);
    said.insert(said.end(), warned.begin(), warned.end());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string()), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("damaged"), std::string::npos) << said[0];
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    c.undo();
    SaveFileStore again(file);
    EXPECT_FALSE(again.IsInMemory());
    EXPECT_EQ(again.Load("CurrentUserGameLevel", 1), 3);
  }
}

TEST_F(SaveFileTest, StaticFaceUsesThePersistentDataFolder) {
  engine::ApplicationSettings settings;
  // The test never creates this folder; that the file exists at the end shows that saving did.
  settings.persistentDataPath = dir / "data";
  engine::Application::Configure(settings);
  EXPECT_EQ(SaveFile::DefaultPath(), dir / "data" / "savefile.sqlite");
  int value = SaveFile::Load("Vexo_load_i", 0) + 1;
  EXPECT_TRUE(SaveFile::Save("Vexo_load_i", value));
  EXPECT_TRUE(SaveFile::Save("GameAnalytics_install_time", "03/07/2026 14:05:09"));
  // The loads that follow open the file again on their own, so the values come from disk.
  SaveFile::Close();
  EXPECT_EQ(SaveFile::Load("Vexo_load_i", 0), value);
  EXPECT_EQ(SaveFile::Load("GameAnalytics_install_time", ""), "03/07/2026 14:05:09");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "savefile.sqlite"));
  // Moves the static functions to another file, in which this key was never saved.
  SaveFile::Open(file);
  EXPECT_FALSE(SaveFile::KeyExists("Vexo_load_i"));
}

TEST(SaveFileDateTime, FormsThatAreNotUtcIsoTextAreRefused) {
  // A time before 1970 with a fraction is a negative count, here -3599.5 seconds. It has to be
  // rounded down to -3600 plus 0.5; cutting towards zero would give 23:00:01. Trailing zeros of
  // the fraction are dropped.
  EXPECT_EQ(FormatDateTimeUtc(sys_days{year{1969} / 12 / 31} + hours{23} + milliseconds{500}),
            "1969-12-31T23:00:00.5Z");
  EXPECT_EQ(ParseDateTimeUtc("1969-12-31T23:00:00.5Z"), sys_days{year{1969} / 12 / 31} + hours{23} + milliseconds{500});
  // Each text breaks the form in its own way: no time of day, no Z, an offset, a day or hour that
  // does not exist, a point with no digits, ten fraction digits where nanoseconds have nine,
  // another layout, or text after the Z.
  for (const char* text : {"", "2026-03-07", "2026-03-07T14:05:09", "2026-03-07T14:05:09+01:00", "2026-02-30T00:00:00Z",
                           "2026-03-07T24:00:00Z", "2026-03-07T14:05:09.Z", "2026-03-07T14:05:09.1234567891Z",
                           "03/07/2026 14:05:09", "2026-03-07T14:05:09Zjunk",
                           // Well-formed, but past what a time point holds (about 1678 to 2262).
                           "9999-12-31T23:59:59Z", "0001-01-01T00:00:00Z", "2262-04-12T00:00:00Z",
                           "1677-09-21T00:00:00Z"})
    EXPECT_EQ(ParseDateTimeUtc(text), std::nullopt) << text;
  // A 64-bit count of nanoseconds runs out during 2262-04-11 and begins during 1677-09-21. The
  // midnight that starts the first day is therefore still in range, while the earliest midnight
  // that fits is that of 1677-09-22.
  EXPECT_EQ(ParseDateTimeUtc("2262-04-11T00:00:00Z"), sys_days{year{2262} / 4 / 11});
  EXPECT_EQ(ParseDateTimeUtc("1677-09-22T00:00:00Z"), sys_days{year{1677} / 9 / 22});
}

// A writer killed at a random point of its save loop: every value it saw committed must read back,
// and the file must open clean.
TEST_F(SaveFileTest, KilledWriterLosesNoCommittedValue) {
  for (int round = 0; round < 3; ++round) {
    // All rounds use one file, so later ones open what a killed writer left behind. The offset
    // keeps their keys apart: k0 onwards, then k100000, then k200000.
    const int start = round * 100000;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      engine::Log::SetSinks({});
      // Opened after the fork, because an SQLite connection must not be carried from one process
      // into another.
      SaveFileStore store(file);
      for (int i = start;; ++i) {
        // The number goes into the pipe only after Save has returned true, so whatever the parent
        // reads was reported as committed. _exit ends the child without running the test program's
        // own cleanup, and the codes 3 and 4 tell the two failures apart.
        if (!store.Save("k" + std::to_string(i), i)) _exit(3);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // The parent has to give up its copy of the write end, or read would never see the end of the
    // pipe after the child's death and the second loop would hang.
    close(fds[1]);
    std::vector<int> committed;
    int value = 0;
    // An int is far below the size up to which pipe writes are atomic, so a number arrives whole
    // or not at all. At the end of the pipe read returns 0, which ends the loop.
    auto readOne = [&] { return read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value); };
    while (committed.size() < 150 && readOne()) committed.push_back(value);
    kill(child, SIGKILL);
    while (readOne()) committed.push_back(value);  // what the child reported before it died
    close(fds[0]);
    int status = 0;
    // Waiting makes sure the writer is gone before the file is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Only death by SIGKILL counts; an exit with 3 or 4 would mean that a save or a pipe write had
    // failed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    ASSERT_GE(committed.size(), 150u);

    SaveFileStore store(file);
    EXPECT_EQ(capture->Count(LogType::Error), 0u) << "the file was not clean after the kill";
    for (int i : committed) ASSERT_EQ(store.Load("k" + std::to_string(i), -1), i) << "lost committed k" << i;
  }
}

}  // namespace
}  // namespace platform
