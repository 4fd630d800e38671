#pragma once
// Paths relative to the storage root: the project folder inside the editor, the application's
// persistent data folder on a device. A relative path uses "/" as separator; one leading and one
// trailing "/" are dropped (FixRelativePath). A path that is absolute after that, or that climbs
// out of the root with "..", is refused with StoragePathError: no operation reaches outside the
// storage root.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

// A path that would leave the storage root (or is otherwise unusable there); nothing was touched.
class StoragePathError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class VexoPathUtil {
 public:
  static constexpr std::string_view FOLDER_SEPARATOR = "/";

  // `path` without one leading "/" and without one trailing "/" ("//a/" -> "/a").
  static std::string FixRelativePath(std::string_view path);
  // The storage root + "/" + the fixed path. Throws StoragePathError for an absolute or climbing path.
  static std::string ConvertRelativeToAbsolutePath(std::string_view relativePath);
  static bool IsFileExists(std::string_view path);       // a file (not a folder) under the root
  static bool IsDirectoryExists(std::string_view path);  // a folder under the root

  // Parts of the absolute path: ".txt" (empty when none), "c.txt", "c".
  static std::string GetExtension(std::string_view filePath);
  static std::string GetFileName(std::string_view filePath);
  static std::string GetFileNameWithoutExtension(std::string_view filePath);
  // The directory part of `path` as given, not made absolute: "a/b/c.txt" -> "a/b", "c.txt" -> "".
  static std::string GetDirectoryPath(std::string_view path);
  // Every folder prefix: the text before each "/" ("a/b/c.txt" -> {"a", "a/b"}).
  static std::vector<std::string> GetDirectoriesOutOfPath(std::string_view path);
  // The last segment of the fixed path ("a/b/" -> "b").
  static std::string GetPathDirectoryName(std::string_view folderPath);

  // The fixed path in normal form ("a/./b/../c" -> "a/c"; "" for the root itself). Throws
  // StoragePathError, naming `operation` and the path, when it is absolute, climbs out of the root
  // or holds a NUL character.
  static std::string NormalizeInsideRoot(std::string_view path, std::string_view operation);

  // Inside the editor: the parent of the editor's data folder (<project>/Assets -> <project>);
  // on a device: the persistent data folder. Both from engine::Application unless overridden.
  static std::filesystem::path StorageRoot();
  // Replaces the storage root (tests, tools); an empty path goes back to engine::Application's.
  static void SetStorageRoot(std::filesystem::path root);
};

}  // namespace vexo
