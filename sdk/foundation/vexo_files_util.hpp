#pragma once
// File and folder operations under the storage root (see vexo_path_util.hpp). Every path is
// relative to the root and is checked before anything is touched: an empty path, an absolute path
// or one that climbs out of the root with ".." throws StoragePathError, and so does a delete that
// would remove the root itself. I/O failures (a missing folder, access denied, a file where a folder
// is needed) throw std::filesystem::filesystem_error; only Read, ReadAllLines, DeleteFile and
// CopyFile look for their source first. Text is UTF-8 without byte-order mark.
//
// "To create the folders of a path": for each folder prefix of the path, in order, create that
// folder under the root when it does not exist.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/foundation/vexo_path_util.hpp"

namespace vexo {

class VexoFilesUtil {
 public:
  // Creates the folders, then an empty file (an existing one is truncated); nothing stays open.
  static void CreateFile(std::string_view path);
  // Deletes the file when there is one (a folder of that name is left alone).
  static void DeleteFile(std::string_view path);
  static bool IsFileExists(std::string_view path);
  static bool IsDirectoryExists(std::string_view path);

  // Creates the folders, then writes `contents` as the whole file.
  static void Write(std::string_view path, std::string_view contents);
  // Creates the folders, then writes each line followed by "\n".
  static void WriteAllLines(std::string_view path, const std::vector<std::string>& contents);
  // The whole text ("" when there is no such file); a leading byte-order mark is dropped.
  static std::string Read(std::string_view path);
  // The lines, split at "\n", "\r\n" or "\r" (a last line end adds no empty line); empty when
  // there is no such file.
  static std::vector<std::string> ReadAllLines(std::string_view path);

  // Nothing when the source file does not exist or both name the same path; otherwise creates
  // the destination's folders and copies, overwriting.
  static void CopyFile(std::string_view srcPath, std::string_view destPath);
  // Creates the destination folder with its parents, then recreates every subfolder of the source
  // and copies every file, at any depth, to the same place under the destination, overwriting:
  // "src/x/y.txt" goes to "dest/x/y.txt". A destination inside the source (or the source itself)
  // is refused; a missing source throws.
  static void CopyDirectory(std::string_view srcPath, std::string_view destPath);
  // Creates the folders, then the folder itself.
  static void CreateDirectory(std::string_view path);
  // Deletes the folder with everything in it; a missing folder throws.
  static void DeleteDirectory(std::string_view folderPath);
  // Absolute paths of the folder's direct subfolders, in name order; a missing folder throws.
  static std::vector<std::string> GetDirectories(std::string_view folderPath);

 private:
  enum class RootUse { Allowed, Refused };
  // The checked, normal path relative to the root; creates its folders first when `createFolders`.
  static std::string FixRelativePath(std::string_view path, bool createFolders, std::string_view operation,
                                     RootUse root = RootUse::Allowed);
};

}  // namespace vexo
