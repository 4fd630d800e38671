/*
 * Tests file and folder operations that take paths relative to a storage root, against the real
 * file system. Each test gets a fresh temporary folder, points VexoPathUtil at the root inside it
 * and deletes it all afterwards. Results are checked without the utility: RawText reads one file
 * directly, and Snapshot captures the whole temporary tree so that a refused or skipped call can
 * be shown to have changed nothing. Missing files are tolerated when read, deleted or copied,
 * whereas copying, deleting or listing a missing folder throws, as does a path that leaves the
 * root.
 */
#include "sdk/foundation/vexo_files_util.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using vexo::StoragePathError;
using vexo::VexoFilesUtil;
using List = std::vector<std::string>;

// A fresh storage root in a temporary folder, beside a folder outside the root that must never
// be touched.
class FilesUtil : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vexo-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _base = pattern;
    _root = _base / "root";
    fs::create_directories(_root);
    fs::create_directories(_base / "outside");
    std::ofstream(_base / "outside" / "keep.txt") << "keep";
    vexo::VexoPathUtil::SetStorageRoot(_root);
  }
  void TearDown() override {
    // Taken back before the folder is deleted, so the static root does not keep naming a folder
    // that is gone.
    vexo::VexoPathUtil::SetStorageRoot({});
    fs::remove_all(_base);
  }

  // Every entry under the temporary folder, with the text of each file.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(_base)) {
      // Folders get a marker as their text, so an empty folder that appears or vanishes also
      // changes the snapshot.
      std::string text = "<dir>";
      if (entry.is_regular_file()) {
        std::ostringstream content;
        content << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        text = content.str();
      }
      // Keys are relative, with forward slashes, and the map sorts them, so comparing two
      // snapshots does not depend on the order in which the iterator visits entries.
      tree[entry.path().lexically_relative(_base).generic_string()] = text;
    }
    return tree;
  }
  // Reads in binary, so line ends and a byte order mark show as they are on disk. A missing file
  // also gives "": inserting an empty buffer only sets failbit on the stream.
  std::string RawText(const fs::path& relative) const {
    std::ostringstream content;
    content << std::ifstream(_root / relative, std::ios::binary).rdbuf();
    return content.str();
  }

  fs::path _base;
  fs::path _root;
};

TEST_F(FilesUtil, WriteCreatesTheFoldersAndReadGivesTheTextBack) {
  // One leading slash is dropped, so this names the same file as the paths without it below.
  // Neither saves nor slot1 exists yet.
  VexoFilesUtil::Write("/saves/slot1/data.json", "{\"level\": 3}");
  EXPECT_EQ(RawText("saves/slot1/data.json"), "{\"level\": 3}");
  EXPECT_EQ(VexoFilesUtil::Read("saves/slot1/data.json"), "{\"level\": 3}");
  VexoFilesUtil::Write("saves/slot1/data.json", "Привет");  // overwritten as a whole, UTF-8 without mark
  EXPECT_EQ(RawText("saves/slot1/data.json"), "Привет");
  EXPECT_TRUE(VexoFilesUtil::IsFileExists("saves/slot1/data.json"));
  EXPECT_TRUE(VexoFilesUtil::IsDirectoryExists("saves/slot1/"));
  // Both checks look at the kind of entry, not just at whether the path exists.
  EXPECT_FALSE(VexoFilesUtil::IsFileExists("saves/slot1"));
  EXPECT_FALSE(VexoFilesUtil::IsDirectoryExists("saves/slot1/data.json"));
}

TEST_F(FilesUtil, MissingFilesReadAsEmpty) {
  EXPECT_EQ(VexoFilesUtil::Read("nothing.txt"), "");
  EXPECT_EQ(VexoFilesUtil::ReadAllLines("no/such/file.txt"), List{});
  VexoFilesUtil::CreateDirectory("folder");
  EXPECT_EQ(VexoFilesUtil::Read("folder"), "");
}

TEST_F(FilesUtil, LinesAreWrittenWithLineEndsAndReadAtAnyLineEnd) {
  VexoFilesUtil::WriteAllLines("log/lines.txt", {"one", "", "три"});
  // Every line is closed with "\n", the last one included, so three lines give three line ends.
  EXPECT_EQ(RawText("log/lines.txt"), "one\n\nтри\n");
  EXPECT_EQ(VexoFilesUtil::ReadAllLines("log/lines.txt"), (List{"one", "", "три"}));
  // The literal is split after the mark because the letter a is a hex digit and would be read as
  // part of the \xBF escape. CRLF counts as one break, a lone CR as one, and the two LFs after c
  // leave an empty line between them, which makes five lines.
  VexoFilesUtil::Write("mixed.txt", "\xEF\xBB\xBF" "a\r\nb\rc\n\nd");
  EXPECT_EQ(VexoFilesUtil::ReadAllLines("mixed.txt"), (List{"a", "b", "c", "", "d"}));
  // Read strips the mark but leaves the line ends as they are.
  EXPECT_EQ(VexoFilesUtil::Read("mixed.txt"), "a\r\nb\rc\n\nd");
  VexoFilesUtil::WriteAllLines("empty.txt", {});
  // An empty file gives no lines at all, not one empty line.
  EXPECT_EQ(VexoFilesUtil::ReadAllLines("empty.txt"), List{});
}

TEST_F(FilesUtil, CreateFileTruncatesAndDeleteFileRemovesOnlyFiles) {
  VexoFilesUtil::Write("a/b.txt", "old");
  VexoFilesUtil::CreateFile("a/b.txt");
  EXPECT_EQ(RawText("a/b.txt"), "");
  VexoFilesUtil::CreateFile("new/deep/c.txt");
  EXPECT_TRUE(fs::is_regular_file(_root / "new/deep/c.txt"));

  VexoFilesUtil::DeleteFile("a/b.txt");
  EXPECT_FALSE(fs::exists(_root / "a/b.txt"));
  VexoFilesUtil::DeleteFile("a/b.txt");  // already gone: nothing
  VexoFilesUtil::DeleteFile("new");      // a folder: left alone
  EXPECT_TRUE(fs::is_directory(_root / "new"));
}

TEST_F(FilesUtil, AFileWhereAFolderIsNeededIsAnIoError) {
  VexoFilesUtil::Write("blocker", "x");
  EXPECT_THROW(VexoFilesUtil::Write("blocker/inner.txt", "y"), fs::filesystem_error);
  EXPECT_THROW(VexoFilesUtil::CreateDirectory("blocker/sub"), fs::filesystem_error);
  EXPECT_EQ(RawText("blocker"), "x");
}

TEST_F(FilesUtil, CopyFileCopiesOverwritingAndSkipsAMissingSourceOrTheSamePath) {
  VexoFilesUtil::Write("src.txt", "new");
  VexoFilesUtil::Write("out/dest.txt", "old");
  VexoFilesUtil::CopyFile("src.txt", "out/dest.txt");
  EXPECT_EQ(RawText("out/dest.txt"), "new");
  VexoFilesUtil::CopyFile("src.txt", "made/here/copy.txt");
  EXPECT_EQ(RawText("made/here/copy.txt"), "new");

  // Taken after the successful copies; comparing it later also shows that the skipped copy did not
  // create the folder "other" for its destination.
  const auto before = Snapshot();
  VexoFilesUtil::CopyFile("missing.txt", "other/copy.txt");
  VexoFilesUtil::CopyFile("src.txt", "src.txt");
  // Differs as text but names the same file, so the comparison has to work on resolved paths.
  VexoFilesUtil::CopyFile("src.txt", "./src.txt");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FilesUtil, CopyDirectoryRecreatesTheTreeUnderTheDestination) {
  VexoFilesUtil::Write("level/a.txt", "A");
  VexoFilesUtil::Write("level/sub/level/b.txt", "B");
  VexoFilesUtil::CreateDirectory("level/empty/inner");
  // stale.txt has no counterpart in the source and a.txt has a newer one: the copy merges into an
  // existing destination, overwriting what matches and leaving the rest.
  VexoFilesUtil::Write("backup/level/sub/stale.txt", "S");
  VexoFilesUtil::Write("backup/level/a.txt", "old");

  VexoFilesUtil::CopyDirectory("level", "backup/level");
  EXPECT_EQ(RawText("backup/level/a.txt"), "A");
  EXPECT_EQ(RawText("backup/level/sub/level/b.txt"), "B");  // only the leading "level" is replaced
  EXPECT_TRUE(fs::is_directory(_root / "backup/level/empty/inner"));
  EXPECT_EQ(RawText("backup/level/sub/stale.txt"), "S");
  EXPECT_EQ(RawText("level/a.txt"), "A");
}

TEST_F(FilesUtil, CopyDirectoryOfFilesIntoANewDestinationCreatesIt) {
  VexoFilesUtil::Write("flat/1.txt", "1");
  VexoFilesUtil::Write("flat/2.txt", "2");
  // The check for a destination inside its source must therefore compare whole path components; as
  // a plain text prefix, "flat" would wrongly match "flatten".
  VexoFilesUtil::CopyDirectory("flat", "flatten");  // a name that merely starts like the source
  EXPECT_EQ(RawText("flatten/1.txt"), "1");
  EXPECT_EQ(RawText("flatten/2.txt"), "2");
  VexoFilesUtil::CopyDirectory("flat/", "a/b/c");
  EXPECT_EQ(RawText("a/b/c/2.txt"), "2");
}

TEST_F(FilesUtil, MissingFoldersFail) {
  EXPECT_THROW(VexoFilesUtil::CopyDirectory("missing", "dest"), fs::filesystem_error);
  // The missing source has to be noticed before the destination is created, or the failed copy
  // would leave an empty folder behind.
  EXPECT_FALSE(fs::exists(_root / "dest"));
  EXPECT_THROW(VexoFilesUtil::DeleteDirectory("missing"), fs::filesystem_error);
  EXPECT_THROW(VexoFilesUtil::GetDirectories("missing"), fs::filesystem_error);
}

TEST_F(FilesUtil, DeleteDirectoryRemovesEverythingInIt) {
  VexoFilesUtil::Write("doomed/x/y.txt", "y");
  VexoFilesUtil::Write("kept.txt", "k");
  VexoFilesUtil::DeleteDirectory("doomed/");
  EXPECT_FALSE(fs::exists(_root / "doomed"));
  EXPECT_EQ(RawText("kept.txt"), "k");
}

TEST_F(FilesUtil, GetDirectoriesListsTheDirectSubfoldersAsAbsolutePaths) {
  VexoFilesUtil::CreateDirectory("zones/b/deeper");
  VexoFilesUtil::CreateDirectory("zones/a");
  VexoFilesUtil::Write("zones/file.txt", "f");
  // The expected list has a before b although b was made first, and it leaves out both the deeper
  // folder and the file.
  EXPECT_EQ(VexoFilesUtil::GetDirectories("zones"),
            (List{(_root / "zones/a").generic_string(), (_root / "zones/b").generic_string()}));
}

TEST_F(FilesUtil, PathsOutsideTheRootAreRefusedAndTouchNothing) {
  VexoFilesUtil::Write("inside/file.txt", "in");
  // Taken after the one permitted write and compared once all the refused calls have run.
  const auto before = Snapshot();

  using Operation = std::function<void(const char*)>;
  // Each operation is wrapped to take one path. The copy calls appear twice, with the tested path
  // as source and then as destination, and a valid path on the other side so that only the tested
  // one can cause the refusal.
  const std::vector<std::pair<const char*, Operation>> operations = {
      {"CreateFile", [](const char* p) { VexoFilesUtil::CreateFile(p); }},
      {"DeleteFile", [](const char* p) { VexoFilesUtil::DeleteFile(p); }},
      {"IsFileExists", [](const char* p) { VexoFilesUtil::IsFileExists(p); }},
      {"IsDirectoryExists", [](const char* p) { VexoFilesUtil::IsDirectoryExists(p); }},
      {"Write", [](const char* p) { VexoFilesUtil::Write(p, "x"); }},
      {"WriteAllLines", [](const char* p) { VexoFilesUtil::WriteAllLines(p, {"x"}); }},
      {"Read", [](const char* p) { VexoFilesUtil::Read(p); }},
      {"ReadAllLines", [](const char* p) { VexoFilesUtil::ReadAllLines(p); }},
      {"CopyFile from", [](const char* p) { VexoFilesUtil::CopyFile(p, "inside/copy.txt"); }},
      {"CopyFile to", [](const char* p) { VexoFilesUtil::CopyFile("inside/file.txt", p); }},
      {"CopyDirectory from", [](const char* p) { VexoFilesUtil::CopyDirectory(p, "inside/copy"); }},
      {"CopyDirectory to", [](const char* p) { VexoFilesUtil::CopyDirectory("inside", p); }},
      {"CreateDirectory", [](const char* p) { VexoFilesUtil::CreateDirectory(p); }},
      {"DeleteDirectory", [](const char* p) { VexoFilesUtil::DeleteDirectory(p); }},
      {"GetDirectories", [](const char* p) { VexoFilesUtil::GetDirectories(p); }},
  };
  const std::string outside = (_base / "outside" / "keep.txt").string();
  // Climbs out with ".." at the start, behind a real folder and behind a leading slash; the last
  // path is still absolute after losing its first slash.
  const char* refused[] = {"", "..", "../outside/keep.txt", "inside/../../outside", "/../outside", "//tmp"};
  const std::string doubled = "/" + outside;  // one leading slash is dropped, so this one stays absolute
  for (const auto& [name, operation] : operations) {
    for (const char* path : refused) EXPECT_THROW(operation(path), StoragePathError) << name << " \"" << path << "\"";
    EXPECT_THROW(operation(doubled.c_str()), StoragePathError) << name << " " << doubled;
  }
  // These do not leave the root but resolve to the root itself: "inside/.." goes in and back out.
  // Deleting it would take everything stored with it.
  for (const char* path : {".", "/", "inside/..", "./"}) {
    EXPECT_THROW(VexoFilesUtil::DeleteDirectory(path), StoragePathError) << path;
    EXPECT_THROW(VexoFilesUtil::DeleteFile(path), StoragePathError) << path;
    EXPECT_THROW(VexoFilesUtil::CopyDirectory(path, "inside/copy"), StoragePathError) << path;
  }
  // A copy into its own source could keep finding its own output. The same folder spelled another
  // way is refused too.
  EXPECT_THROW(VexoFilesUtil::CopyDirectory("inside", "inside/nested"), StoragePathError);
  EXPECT_THROW(VexoFilesUtil::CopyDirectory("inside", "./inside/"), StoragePathError);
  EXPECT_EQ(Snapshot(), before);

  // EXPECT_THROW does not look at the message, so two calls are repeated here to compare the
  // wording; that they throw is already checked above.
  try {
    VexoFilesUtil::DeleteDirectory("inside/..");
  } catch (const StoragePathError& e) {
    EXPECT_STREQ(e.what(), "VexoFilesUtil.DeleteDirectory: path \"inside/..\" names the storage root itself");
  }
  try {
    VexoFilesUtil::CopyDirectory("inside", "inside/nested");
  } catch (const StoragePathError& e) {
    EXPECT_STREQ(e.what(),
                 "VexoFilesUtil.CopyDirectory: destination \"inside/nested\" is inside the source \"inside\"");
  }
}

TEST_F(FilesUtil, DeletingALinkedFolderRemovesOnlyTheLink) {
  // The link lies inside the root but its target does not, so a delete that followed it would
  // destroy keep.txt.
  fs::create_directory_symlink(_base / "outside", _root / "link");
  VexoFilesUtil::DeleteDirectory("link");
  // symlink_status examines the link itself, while exists on the bare path would follow it to the
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(_root / "link")));
  EXPECT_TRUE(fs::is_regular_file(_base / "outside" / "keep.txt"));
}

TEST_F(FilesUtil, DotsThatStayInsideTheRootAreFollowedWithoutStrayFolders) {
  // Reduced to "b/c.txt" before any folder is created, which is why no folder "a" appears.
  VexoFilesUtil::Write("a/../b/./c.txt", "c");
  EXPECT_EQ(RawText("b/c.txt"), "c");
  EXPECT_FALSE(fs::exists(_root / "a"));
  VexoFilesUtil::CopyDirectory("b", "x/../b2");
  EXPECT_EQ(RawText("b2/c.txt"), "c");
}

}  // namespace
