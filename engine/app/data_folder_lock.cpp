/*
 * Claims a folder for one process by opening its lock file and taking a non-blocking flock on it.
 * Acquire ends in one of three ways: an object holding the lock, an object without one when the
 * file cannot be opened, or nullptr with a reason. The lock lives as long as the returned object,
 * so the caller must keep it.
 */
#include "engine/app/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Yields an empty string when the read fails or no number is written yet. The last buffer byte is
// left out of the read.
std::string ReadHolder(int fd) {
  char buffer[32] = {};
  const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // The result is not checked here; a folder that could not be made shows up as a failing open
  // below.
  std::filesystem::create_directories(folder, ec);
  const std::string file = (folder / kFileName).string();
  // Never through a link: the process number written below would land in the file it points to.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0 && errno != ELOOP) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // a read-only folder with a lock file
  if (fd < 0 && errno == ELOOP) {
    error = "the data folder's lock file '" + file + "' is a symbolic link; it is not followed (remove it)";
    return nullptr;
  }
  struct stat info {};
  // O_NONBLOCK keeps the open from hanging on a FIFO, which this check then turns away.
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    error = "the data folder's lock file '" + file + "' is not a regular file (remove it)";
    return nullptr;
  }
  if (fd < 0) {
    Log::Warning("data folder '" + folder.string() + "' cannot be locked (" + std::strerror(errno) +
                 "); nothing can be saved there");
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because reading the holder and closing the descriptor can both overwrite errno.
    const int why = errno;
    const std::string holder = ReadHolder(fd);
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "the data folder '" + folder.string() + "' is in use by another running instance" +
              (holder.empty() ? std::string() : " (process " + holder + ")") +
              "; quit it, or give this one another folder with --data DIR";
    } else {
      error = "the data folder '" + folder.string() + "' cannot be locked: " + std::strerror(why);
    }
    return nullptr;
  }
  // Who holds it, for the message a second instance shows.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptying comes first so a shorter number leaves no old digits: "99" written over "12345" would
  // leave "45" on a second line. On a read-only descriptor this fails and the number is skipped,
  // yet the lock holds.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing the descriptor drops the lock
}

}  // namespace engine
