// One process per data folder: a second lock on the same folder is refused naming the folder, and the
// folder is free again once the holder lets go.
#include "engine/app/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

}  // namespace
}  // namespace engine
