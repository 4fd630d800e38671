// One process per data folder: a second lock on the same folder is refused naming the folder, and the
// folder is free again once the holder lets go.
#include "engine/app/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

struct Folder {
  std::filesystem::path path;
  Folder() {
    char pattern[] = "/tmp/vexo-lock-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

TEST(DataFolderLock, ASecondHolderIsRefusedNamingTheFolderUntilTheFirstLetsGo) {
  Folder dir;
  const auto folder = dir.path / "data";
  std::string error;
  auto first = DataFolderLock::Acquire(folder, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_TRUE(first->IsHeld());

  std::string refused;
  EXPECT_EQ(DataFolderLock::Acquire(folder, refused), nullptr);
  EXPECT_NE(refused.find("'" + folder.string() + "' is in use by another running instance"), std::string::npos)
      << refused;
  EXPECT_NE(refused.find("--data"), std::string::npos) << refused;

  Folder other;
  std::string none;
  EXPECT_NE(DataFolderLock::Acquire(other.path, none), nullptr) << none;  // another folder is free

  first.reset();
  std::string again;
  EXPECT_NE(DataFolderLock::Acquire(folder, again), nullptr) << again;
}

// A lock file that is a link (to a file outside the folder) is refused and the file it points to is left
// as it was; so is a lock file that is not a regular file.
TEST(DataFolderLock, ALinkOrOtherKindOfLockFileIsRefusedAndNothingIsWrittenThroughIt) {
  Folder dir;
  const auto folder = dir.path / "data", outside = dir.path / "precious.txt";
  std::filesystem::create_directories(folder);
  { std::ofstream(outside) << "keep me"; }
  std::filesystem::create_symlink(outside, folder / DataFolderLock::kFileName);
  std::string error;
  EXPECT_EQ(DataFolderLock::Acquire(folder, error), nullptr);
  EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

  const auto other = dir.path / "other";
  std::filesystem::create_directories(other / DataFolderLock::kFileName);  // a folder in its place
  std::string notFile;
  EXPECT_EQ(DataFolderLock::Acquire(other, notFile), nullptr);
  EXPECT_NE(notFile.find("not a regular file"), std::string::npos) << notFile;
}

}  // namespace
}  // namespace engine
