#include "sdk/foundation/vexo_path_util.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/application.hpp"

namespace {

namespace fs = std::filesystem;
using vexo::VexoPathUtil;

class PathUtil : public ::testing::Test {
 protected:
  void SetUp() override { VexoPathUtil::SetStorageRoot("/data/root"); }
  void TearDown() override { VexoPathUtil::SetStorageRoot({}); }
};

TEST_F(PathUtil, FixRelativePathDropsOneSlashAtEachEnd) {
  EXPECT_EQ(VexoPathUtil::FixRelativePath("/a/b/"), "a/b");
  EXPECT_EQ(VexoPathUtil::FixRelativePath("//a/b//"), "/a/b/");
  EXPECT_EQ(VexoPathUtil::FixRelativePath("a/b"), "a/b");
  EXPECT_EQ(VexoPathUtil::FixRelativePath("/"), "");
  EXPECT_EQ(VexoPathUtil::FixRelativePath(""), "");
}

TEST_F(PathUtil, AbsolutePathIsTheRootPlusTheFixedPath) {
  EXPECT_EQ(VexoPathUtil::ConvertRelativeToAbsolutePath("/saves/slot1.json"), "/data/root/saves/slot1.json");
  EXPECT_EQ(VexoPathUtil::ConvertRelativeToAbsolutePath("saves/"), "/data/root/saves");
  EXPECT_EQ(VexoPathUtil::ConvertRelativeToAbsolutePath("a/../b"), "/data/root/a/../b");  // stays inside
}

TEST_F(PathUtil, PathsThatLeaveTheRootAreRefused) {
  for (const char* path : {"//etc/passwd", "..", "../x", "a/../../x", "/../x", "a/b/../../.."}) {
    EXPECT_THROW(VexoPathUtil::ConvertRelativeToAbsolutePath(path), vexo::StoragePathError) << path;
    EXPECT_THROW(VexoPathUtil::IsFileExists(path), vexo::StoragePathError) << path;
  }
  try {
    VexoPathUtil::ConvertRelativeToAbsolutePath("a/../../x");
  } catch (const vexo::StoragePathError& e) {
    EXPECT_STREQ(e.what(), "VexoPathUtil.ConvertRelativeToAbsolutePath: path \"a/../../x\" climbs out of the storage root");
  }
}

struct Parts {
  const char* path;
  const char* extension;
  const char* fileName;
  const char* withoutExtension;
  const char* directory;
};

TEST_F(PathUtil, PathPartsFollowThePlatform) {
  const Parts cases[] = {
      {"a/b/c.txt", ".txt", "c.txt", "c", "a/b"},
      {"c.tar.gz", ".gz", "c.tar.gz", "c.tar", ""},
      {"/a/noext/", "", "noext", "noext", "/a/noext"},
      {"a.d/file", "", "file", "file", "a.d"},
      {".hidden", "", ".hidden", ".hidden", ""},
  };
  for (const Parts& c : cases) {
    EXPECT_EQ(VexoPathUtil::GetExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(VexoPathUtil::GetFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(VexoPathUtil::GetFileNameWithoutExtension(c.path), c.withoutExtension) << c.path;
    EXPECT_EQ(VexoPathUtil::GetDirectoryPath(c.path), c.directory) << c.path;
  }
}

TEST_F(PathUtil, FolderPrefixesAndLastFolderName) {
  using List = std::vector<std::string>;
  EXPECT_EQ(VexoPathUtil::GetDirectoriesOutOfPath("a/b/c.txt"), (List{"a", "a/b"}));
  EXPECT_EQ(VexoPathUtil::GetDirectoriesOutOfPath("c.txt"), List{});
  EXPECT_EQ(VexoPathUtil::GetDirectoriesOutOfPath("/a/"), (List{"", "/a"}));
  EXPECT_EQ(VexoPathUtil::GetPathDirectoryName("a/b/"), "b");
  EXPECT_EQ(VexoPathUtil::GetPathDirectoryName("/a/b/c"), "c");
  EXPECT_EQ(VexoPathUtil::GetPathDirectoryName("solo"), "solo");
}

TEST(StorageRoot, IsTheProjectFolderInTheEditorAndThePersistentFolderOnADevice) {
  const fs::path temp = fs::temp_directory_path();
  engine::Application::Configure({.platform = engine::RuntimePlatform::LinuxEditor,
                                  .persistentDataPath = temp / "persistent",
                                  .dataPath = "/work/MyProject/Assets"});
  EXPECT_EQ(VexoPathUtil::StorageRoot(), fs::path("/work/MyProject"));
  engine::Application::Configure({.platform = engine::RuntimePlatform::LinuxEditor, .dataPath = "/work/MyProject/Assets/"});
  EXPECT_EQ(VexoPathUtil::StorageRoot(), fs::path("/work/MyProject"));

  const fs::path persistent = temp / ("vexo-storage-root-" + std::to_string(::getpid()));
  engine::Application::Configure({.platform = engine::RuntimePlatform::Android, .persistentDataPath = persistent});
  EXPECT_EQ(VexoPathUtil::StorageRoot(), engine::Application::PersistentDataPath());
  EXPECT_EQ(VexoPathUtil::ConvertRelativeToAbsolutePath("x"), (persistent / "x").generic_string());

  VexoPathUtil::SetStorageRoot("/override");
  EXPECT_EQ(VexoPathUtil::StorageRoot(), fs::path("/override"));
  VexoPathUtil::SetStorageRoot({});
  EXPECT_EQ(VexoPathUtil::StorageRoot(), engine::Application::PersistentDataPath());
  fs::remove_all(persistent);
  engine::Application::Configure({});
}

}  // namespace
