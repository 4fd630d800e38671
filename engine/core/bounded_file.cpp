/*
 * Reads a whole file through one descriptor, checking type and size on that descriptor so a path
 * replaced meanwhile cannot change what was checked. The reported size only sets the first buffer;
 * the loop reads to the end and holds what arrives to the limit.
 */
#include "engine/core/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

std::string LimitText(std::uintmax_t bytes) {
  // 64 << 20 gives "64 MB", 1000 gives "1000 bytes".
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& why) {
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a regular file";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    why = "larger than the " + LimitText(limit) + " limit";
    return std::nullopt;
  };
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t have = 0;
  // The file may grow while it is read: read on to one byte past the limit at most.
  for (;;) {
    // A full buffer does not prove the end of the file. With a limit of 100 and 100 bytes read, it
    // grows to 101: a read of 0 accepts the file, one more byte refuses it.
    if (have == text.size()) {
      if (text.size() > limit) return tooLarge();
      text.resize(std::min<std::uintmax_t>(limit + 1, text.size() + 65536));
    }
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    // A signal interrupted the read before any data came; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > limit) return tooLarge();
  // Cuts off the unused tail, also when the file shrank after fstat.
  text.resize(have);
  return text;
}

}  // namespace engine
