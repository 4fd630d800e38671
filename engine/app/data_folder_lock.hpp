#pragma once
// Keeps the persistent data folder (saves and preferences) to one running process. Two runs on one
// folder would each read the saves, then overwrite each other's changes: a second run is refused
// instead, with a message that names the folder. The lock is the file "<folder>/.vexo-lock", held with
// an advisory lock that the system drops when the process ends in any way (a killed run leaves no
// stale lock). A folder where the lock file cannot be made (a read-only folder) is not locked: nothing
// can be saved there, so nothing can be lost.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".vexo-lock";

  // The lock on `folder` (made when missing), or nullptr with `error` set when another process holds it.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool IsHeld() const { return _fd >= 0; }  // false for a folder that could not be locked

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}
  int _fd;
};

}  // namespace engine
