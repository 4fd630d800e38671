#include "engine/assets/resources_api.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/assets/resources.hpp"

namespace engine {
namespace {

struct ApiSlot {
  std::mutex mutex;
  std::shared_ptr<ResourcesApi> override;
  std::shared_ptr<ResourcesApi> own = std::make_shared<ResourcesApi>();
};

ApiSlot& Slot() {
  static ApiSlot slot;
  return slot;
}

// "" or a relative folder name inside the root: no "..", ".", root, backslash or empty part.
bool IsSafeFolder(std::string_view path) {
  if (path.empty()) return true;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  std::filesystem::path p{std::string(path)};
  if (p.has_root_path()) return false;
  for (const auto& part : p)
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

bool UnderFolder(std::string_view name, std::string_view folder) {
  if (folder.empty()) return true;
  if (name == folder) return true;
  return name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/';
}

}  // namespace

std::shared_ptr<ResourcesApi> ResourcesApi::Current() {
  std::lock_guard lock(Slot().mutex);
  return Slot().override ? Slot().override : Slot().own;
}

void ResourcesApi::SetOverride(std::shared_ptr<ResourcesApi> api) {
  std::lock_guard lock(Slot().mutex);
  Slot().override = std::move(api);
}

std::vector<std::shared_ptr<Asset>> ResourcesApi::FindObjectsOfTypeAll(const AssetType& type) {
  auto stored = detail::StoredAssets();
  std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<Asset>> out;
  for (auto& [name, asset] : stored)
    if (type.Matches(*asset)) out.push_back(asset);
  return out;
}

std::shared_ptr<Asset> ResourcesApi::FindShaderByName(std::string_view) { return nullptr; }

std::shared_ptr<Asset> ResourcesApi::Load(std::string_view path, const AssetType& type) {
  return detail::LoadAssetFromStore(path, type.readAs, type.name);
}

std::vector<std::shared_ptr<Asset>> ResourcesApi::LoadAll(std::string_view path, const AssetType& type) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string folder(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!IsSafeFolder(folder) || (folder.empty() && !path.empty())) {
    Log::Warning(fmt::format("resource folder '{}' is not a relative name inside the resources folder", path));
    return out;
  }

  std::set<std::string> names;
  for (const auto& [name, asset] : detail::StoredAssets())
    if (UnderFolder(name, folder)) names.insert(name);
  const std::filesystem::path root = Resources::Root();
  std::error_code ec;
  const std::filesystem::path file = root / (folder + ".json");
  if (!folder.empty() && std::filesystem::is_regular_file(file, ec)) names.insert(folder);
  const std::vector<std::string> extensions = detail::StoredFileExtensions();
  const auto isAssetFile = [&](const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".json" || std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
  };
  const std::filesystem::path dir = folder.empty() ? root : root / folder;
  if (std::filesystem::is_directory(dir, ec)) {
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || !isAssetFile(it->path())) continue;
      std::filesystem::path relative = std::filesystem::relative(it->path(), root, ec);
      if (ec) continue;
      relative.replace_extension();
      names.insert(relative.generic_string());
    }
  }
  for (const auto& name : names) {
    std::shared_ptr<Asset> asset = detail::LoadAssetFromStore(name, type.readAs, type.name);
    if (asset && type.Matches(*asset)) out.push_back(std::move(asset));
  }
  return out;
}

std::shared_ptr<ResourceRequest> ResourcesApi::LoadAsync(std::string_view path, const AssetType& type) {
  std::string name(path);
  return QueueResourceRequest(name, [name, type]() -> std::shared_ptr<Asset> {
    std::shared_ptr<Asset> asset = detail::LoadAssetFromStore(name, type.readAs, type.name);
    if (asset && !type.Matches(*asset)) throw InvalidCastError(name, detail::TypeNameOfAsset(*asset), type.name);
    return asset;
  });
}

void ResourcesApi::UnloadAsset(const std::shared_ptr<Asset>& asset) {
  if (asset) detail::UnloadAssetFromStore(*asset);
}

}  // namespace engine
