#include "sdk/foundation/vexo_path_util.hpp"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/app/application.hpp"
#include "engine/core/run_state.hpp"

namespace vexo {
namespace fs = std::filesystem;
namespace {

fs::path& StorageRootOverride() {
  static fs::path root;
  return root;
}

std::string RootText() {
  std::string root = VexoPathUtil::StorageRoot().generic_string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

}  // namespace

std::string VexoPathUtil::FixRelativePath(std::string_view path) {
  if (path.starts_with(FOLDER_SEPARATOR)) path.remove_prefix(1);
  if (path.ends_with(FOLDER_SEPARATOR)) path.remove_suffix(1);
  return std::string(path);
}

std::string VexoPathUtil::NormalizeInsideRoot(std::string_view path, std::string_view operation) {
  const auto refuse = [&](std::string_view reason) {
    return StoragePathError(fmt::format("{}: path \"{}\" {}", operation, path, reason));
  };
  if (path.find('\0') != std::string_view::npos) throw refuse("holds a NUL character");
  const fs::path fixed(FixRelativePath(path));
  if (fixed.has_root_name() || fixed.has_root_directory()) throw refuse("is absolute; give a path relative to the storage root");
  std::string normal = fixed.lexically_normal().generic_string();
  while (!normal.empty() && normal.back() == '/') normal.pop_back();
  if (normal == ".") normal.clear();
  if (normal == ".." || normal.starts_with("../")) throw refuse("climbs out of the storage root");
  return normal;
}

std::string VexoPathUtil::ConvertRelativeToAbsolutePath(std::string_view relativePath) {
  NormalizeInsideRoot(relativePath, "VexoPathUtil.ConvertRelativeToAbsolutePath");
  return RootText() + std::string(FOLDER_SEPARATOR) + FixRelativePath(relativePath);
}

bool VexoPathUtil::IsFileExists(std::string_view path) {
  std::error_code error;
  const auto status = fs::status(ConvertRelativeToAbsolutePath(path), error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

bool VexoPathUtil::IsDirectoryExists(std::string_view path) {
  std::error_code error;
  return fs::is_directory(ConvertRelativeToAbsolutePath(path), error);
}

std::string VexoPathUtil::GetExtension(std::string_view filePath) {
  return fs::path(ConvertRelativeToAbsolutePath(filePath)).extension().generic_string();
}

std::string VexoPathUtil::GetFileName(std::string_view filePath) {
  return fs::path(ConvertRelativeToAbsolutePath(filePath)).filename().generic_string();
}

std::string VexoPathUtil::GetFileNameWithoutExtension(std::string_view filePath) {
  return fs::path(ConvertRelativeToAbsolutePath(filePath)).stem().generic_string();
}

std::string VexoPathUtil::GetDirectoryPath(std::string_view path) {
  return fs::path(path).parent_path().generic_string();
}

std::vector<std::string> VexoPathUtil::GetDirectoriesOutOfPath(std::string_view path) {
  std::vector<std::string> prefixes;
  for (std::size_t at = path.find(FOLDER_SEPARATOR); at != std::string_view::npos;
       at = path.find(FOLDER_SEPARATOR, at + 1)) {
    prefixes.emplace_back(path.substr(0, at));
  }
  return prefixes;
}

std::string VexoPathUtil::GetPathDirectoryName(std::string_view folderPath) {
  const std::string fixed = FixRelativePath(folderPath);
  const std::size_t last = fixed.rfind(FOLDER_SEPARATOR);
  return last == std::string::npos ? fixed : fixed.substr(last + 1);
}

fs::path VexoPathUtil::StorageRoot() {
  if (!StorageRootOverride().empty()) return StorageRootOverride();
  fs::path root;
  if (engine::Application::IsEditor()) {
    fs::path data = fs::absolute(engine::Application::DataPath());
    if (!data.has_filename()) data = data.parent_path();  // "<project>/Assets/" -> "<project>/Assets"
    root = data.parent_path();
  } else {
    root = engine::Application::PersistentDataPath();
  }
  if (root.empty()) throw std::runtime_error("VexoPathUtil.StorageRoot: the application gives no storage folder");
  return root;
}

void VexoPathUtil::SetStorageRoot(fs::path root) { StorageRootOverride() = std::move(root); }

namespace {
// A storage root set for a run goes with it.
const bool kForgottenWithTheRun = engine::OnResetRunState([] { StorageRootOverride().clear(); });
}  // namespace

}  // namespace vexo
