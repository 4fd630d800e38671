/*
 * Resolves caller paths against the storage root and runs file and folder operations there. Each
 * public method hands its path to FixRelativePath, which refuses bad paths and, when asked,
 * creates the folders on the way; the normal relative result then goes through Absolute to the
 * std::filesystem calls or to WriteWhole and ReadWhole. The path check comes before any disk
 * access, so a refused path leaves no trace. Nothing is kept between calls, and the root is asked
 * for anew each time.
 */
#include "sdk/foundation/vexo_files_util.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

namespace vexo {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The empty relative path is the root. It is returned bare, because joining an empty path would
// append a trailing separator.
fs::path Absolute(const std::string& relative) {
  return relative.empty() ? VexoPathUtil::StorageRoot() : VexoPathUtil::StorageRoot() / relative;
}

// A failed stdio call may leave errno at 0, which as an error code would read as success, so EIO
// takes its place.
[[noreturn]] void ThrowIo(std::string_view operation, const fs::path& path, int error) {
  throw fs::filesystem_error(std::string(operation), path,
                             std::error_code(error != 0 ? error : EIO, std::generic_category()));
}

// True for whatever exists and is not a folder, with links followed. A status that cannot be read
// gives false instead of an exception.
bool IsFile(const fs::path& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

// Ignores the result of the close, so it serves reading and the error exits; WriteWhole closes by
// hand to see that result.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The "wb" mode truncates an existing file as soon as it opens and writes the bytes without
// line-end translation.
void WriteWhole(std::string_view operation, const fs::path& path, std::string_view contents) {
  std::FILE* raw = std::fopen(path.c_str(), "wb");
  if (raw == nullptr) ThrowIo(operation, path, errno);
  std::unique_ptr<std::FILE, FileCloser> file(raw);
  // An empty view, such as the one CreateFile passes, may hold a null pointer, so fwrite is
  // skipped for it. On failure errno is read before unwinding closes the file and can change it.
  if (!contents.empty() && std::fwrite(contents.data(), 1, contents.size(), raw) != contents.size()) {
    ThrowIo(operation, path, errno);
  }
  // Buffered bytes may reach the disk only at the close, so a full disk can first show here. The
  // guard lets go beforehand, or it would close the file twice.
  if (std::fclose(file.release()) != 0) ThrowIo(operation, path, errno);
}

std::string ReadWhole(std::string_view operation, const fs::path& path) {
  std::FILE* raw = std::fopen(path.c_str(), "rb");
  if (raw == nullptr) ThrowIo(operation, path, errno);
  std::unique_ptr<std::FILE, FileCloser> file(raw);
  std::string text;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, raw)) > 0) text.append(buffer, count);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(raw) != 0) ThrowIo(operation, path, errno);
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

// Whether `inner` is `outer` or lies below it (both normal, relative to the root).
bool IsSameOrInside(const std::string& inner, const std::string& outer) {
  // An empty `outer` is the root, which contains every path, so CopyDirectory refuses the root as
  // its source.
  if (outer.empty()) return true;
  // The slash test separates real children from names that share a prefix: "src/x" is inside
  // "src", "src2" is not. The size test keeps the index in range.
  return inner == outer || (inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/');
}

}  // namespace

// An empty `path` is always an error, while an empty `normal` stands for the root and is refused
// only on request. Folders come last, after all checks have passed.
std::string VexoFilesUtil::FixRelativePath(std::string_view path, bool createFolders, std::string_view operation,
                                           RootUse root) {
  const std::string name = fmt::format("VexoFilesUtil.{}", operation);
  if (path.empty()) throw StoragePathError(name + ": the path is empty");
  std::string normal = VexoPathUtil::NormalizeInsideRoot(path, name);
  if (normal.empty() && root == RootUse::Refused) {
    throw StoragePathError(fmt::format("{}: path \"{}\" names the storage root itself", name, path));
  }
  if (createFolders) {
    const fs::path rootPath = VexoPathUtil::StorageRoot();
    // create_directory makes a single level, so the prefixes must arrive outermost first.
    for (const std::string& folder : VexoPathUtil::GetDirectoriesOutOfPath(normal)) {
      const fs::path absolute = rootPath / folder;
      if (!fs::is_directory(absolute)) fs::create_directory(absolute);  // throws when a file is in the way
    }
  }
  return normal;
}

void VexoFilesUtil::CreateFile(std::string_view path) {
  WriteWhole("VexoFilesUtil.CreateFile", Absolute(FixRelativePath(path, true, "CreateFile")), {});
}

void VexoFilesUtil::DeleteFile(std::string_view path) {
  const fs::path absolute = Absolute(FixRelativePath(path, false, "DeleteFile", RootUse::Refused));
  // fs::remove would also delete an empty folder, so the IsFile test is what protects a folder of
  // that name.
  if (IsFile(absolute)) fs::remove(absolute);
}

bool VexoFilesUtil::IsFileExists(std::string_view path) {
  return IsFile(Absolute(FixRelativePath(path, false, "IsFileExists")));
}

bool VexoFilesUtil::IsDirectoryExists(std::string_view path) {
  // The error code turns a failed lookup into false; a path that FixRelativePath refuses still
  // throws.
  std::error_code error;
  return fs::is_directory(Absolute(FixRelativePath(path, false, "IsDirectoryExists")), error);
}

void VexoFilesUtil::Write(std::string_view path, std::string_view contents) {
  WriteWhole("VexoFilesUtil.Write", Absolute(FixRelativePath(path, true, "Write")), contents);
}

// The text is joined in memory before the file is opened. The lines "a" and "" become "a\n\n",
// which ReadAllLines splits into the same two lines; no lines give an empty file.
void VexoFilesUtil::WriteAllLines(std::string_view path, const std::vector<std::string>& contents) {
  const fs::path absolute = Absolute(FixRelativePath(path, true, "WriteAllLines"));
  std::string text;
  for (const std::string& line : contents) {
    text += line;
    text += kLineEnd;
  }
  WriteWhole("VexoFilesUtil.WriteAllLines", absolute, text);
}

std::string VexoFilesUtil::Read(std::string_view path) {
  const fs::path absolute = Absolute(FixRelativePath(path, false, "Read"));
  // Only absence is answered quietly: a file that exists but cannot be opened throws from
  // ReadWhole.
  if (!IsFile(absolute)) return {};
  return ReadWhole("VexoFilesUtil.Read", absolute);
}

std::vector<std::string> VexoFilesUtil::ReadAllLines(std::string_view path) {
  const fs::path absolute = Absolute(FixRelativePath(path, false, "ReadAllLines"));
  std::vector<std::string> lines;
  if (!IsFile(absolute)) return lines;
  const std::string text = ReadWhole("VexoFilesUtil.ReadAllLines", absolute);
  std::size_t start = 0;
  // "a\r\n\rb" gives "a", "" and "b": the pair counts as one line end, the lone "\r" as another,
  // and the rest without a line end is the last line.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void VexoFilesUtil::CopyFile(std::string_view srcPath, std::string_view destPath) {
  const std::string source = FixRelativePath(srcPath, false, "CopyFile");
  const std::string destination = FixRelativePath(destPath, false, "CopyFile");
  if (source == destination || !IsFile(Absolute(source))) return;
  // The destination was only checked above. Its folders are made here, once the source is known to
  // exist, so a call that copies nothing creates nothing.
  FixRelativePath(destPath, true, "CopyFile");
  fs::copy_file(Absolute(source), Absolute(destination), fs::copy_options::overwrite_existing);
}

void VexoFilesUtil::CopyDirectory(std::string_view srcPath, std::string_view destPath) {
  const std::string source = FixRelativePath(srcPath, false, "CopyDirectory");
  const std::string destination = FixRelativePath(destPath, false, "CopyDirectory");
  // Both paths are in normal form, so this text comparison also catches different spellings of the
  // same folder.
  if (IsSameOrInside(destination, source)) {
    throw StoragePathError(fmt::format("VexoFilesUtil.CopyDirectory: destination \"{}\" is inside the source \"{}\"",
                                       destPath, srcPath));
  }
  const fs::path sourceRoot = Absolute(source);
  if (!fs::is_directory(sourceRoot)) {
    const auto reason = fs::exists(sourceRoot) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory;
    throw fs::filesystem_error("VexoFilesUtil.CopyDirectory", sourceRoot, std::make_error_code(reason));
  }
  // The whole listing first, so nothing written below is walked again.
  std::vector<fs::directory_entry> entries(fs::recursive_directory_iterator(sourceRoot), {});

  // The destination is first touched here, after the source has been verified and listed.
  FixRelativePath(destPath, true, "CopyDirectory");
  const fs::path destinationRoot = Absolute(destination);
  fs::create_directories(destinationRoot);
  // The recursive listing names a folder before its contents, so each target's parent exists by
  // the time it is needed. Entries that are neither folders nor regular files are skipped.
  for (const fs::directory_entry& entry : entries) {
    const fs::path target = destinationRoot / entry.path().lexically_relative(sourceRoot);
    if (entry.is_directory()) {
      if (!fs::is_directory(target)) fs::create_directory(target);
    } else if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

void VexoFilesUtil::CreateDirectory(std::string_view path) {
  const fs::path absolute = Absolute(FixRelativePath(path, true, "CreateDirectory"));
  if (!fs::is_directory(absolute)) fs::create_directory(absolute);
}

void VexoFilesUtil::DeleteDirectory(std::string_view folderPath) {
  const fs::path absolute = Absolute(FixRelativePath(folderPath, false, "DeleteDirectory", RootUse::Refused));
  // fs::remove_all reports no error for a missing path, so the exception for it has to be raised
  // here.
  if (!fs::is_directory(absolute)) {
    const auto reason = fs::exists(absolute) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory;
    throw fs::filesystem_error("VexoFilesUtil.DeleteDirectory", absolute, std::make_error_code(reason));
  }
  fs::remove_all(absolute);
}

std::vector<std::string> VexoFilesUtil::GetDirectories(std::string_view folderPath) {
  const fs::path absolute = Absolute(FixRelativePath(folderPath, false, "GetDirectories"));
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(absolute)) {
    if (entry.is_directory()) folders.push_back(entry.path().generic_string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace vexo
