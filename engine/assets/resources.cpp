/*
 * Finds assets by name: first among those registered in code, then among those already read, then
 * on disk below the root. Resources::LoadAsset passes through the current ResourcesApi, and
 * LoadAssetFromStore does the lookup and reading. A JSON file is parsed and handed to ReadAsset,
 * which picks the reader by "$type" or by the wanted type; references inside it come back through
 * ReadAssetReference and LoadAsset, so loading is recursive. All of this shares one Store under a
 * recursive mutex, together with the chain of names being read that stops reference cycles.
 */
#include "engine/assets/resources.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/assets/loading_chain.hpp"
#include "engine/assets/resources_api.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/core/run_state.hpp"
#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// The C++ type is kept beside the reader so that a second registration of the same name can be
// told from a conflicting one.
struct JsonType {
  std::type_index type;
  detail::AssetReadFn read;
};

struct Store {
  std::recursive_mutex mutex;  // recursive: reading one asset may load the assets it refers to
  std::filesystem::path root;
  std::unordered_map<std::string, std::shared_ptr<Asset>> registered;
  std::unordered_map<std::string, std::shared_ptr<Asset>> loaded;
  std::unordered_map<std::string, JsonType> types;
  // Kept in registration order, which decides when files with the same name and different
  // extensions exist: the first registered extension wins.
  std::vector<std::pair<std::string, Resources::FileReadFn>> fileTypes;  // extension, reader
  LoadingChain loading;  // names being read (reference cycles)
};

Store& S() {
  static Store store;
  return store;
}

// What a run registered and read goes with it: the next run registers its assets and types again and
// reads its files from its own root.
const bool kLoadedForgottenWithTheRun = OnResetRunState([] { Resources::Reset(); });

// A relative name inside the root: no "..", no root or drive, no empty parts.
bool IsSafeName(std::string_view name) {
  // A backslash separates folders on Windows but is an ordinary character elsewhere, so it is
  // refused everywhere and a name means the same on each platform. "ui/menu" passes; "../menu",
  // "/menu" and "ui/" do not.
  if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return false;
  std::filesystem::path path{std::string(name)};
  if (path.has_root_path()) return false;
  for (const auto& part : path)
    if (part == ".." || part == "." || part.empty()) return false;
  return name.back() != '/';
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(S().mutex);
  S().root = std::move(root);
}

std::filesystem::path Resources::Root() {
  std::lock_guard lock(S().mutex);
  // The default is worked out on each call and not stored, so an empty root goes on meaning the
  // application's data folder.
  if (!S().root.empty()) return S().root;
  return Application::DataPath() / "resources";
}

void Resources::Register(std::string name, std::shared_ptr<Asset> asset) {
  if (!asset) throw std::invalid_argument("Resources::Register: no asset given for '" + name + "'");
  std::lock_guard lock(S().mutex);
  // An asset that already has a name keeps it, so its own name can differ from the key it is found
  // under.
  if (asset->name.empty()) asset->name = name;
  // Drops a copy read earlier from a file of this name. Callers that hold the old asset keep it;
  // later loads get the registered one.
  S().loaded.erase(name);
  S().registered[std::move(name)] = std::move(asset);
}

void Resources::RegisterJsonTypeImpl(std::string typeName, const std::type_info& type, detail::AssetReadFn read) {
  std::lock_guard lock(S().mutex);
  auto it = S().types.find(typeName);
  if (it != S().types.end()) {
    // Registering the same pair again does nothing, so several callers may register one type; the
    // first reader stays.
    if (it->second.type == std::type_index(type)) return;
    throw std::invalid_argument(fmt::format("JSON type '{}' is already {}, cannot also be {}", typeName,
                                            DemangleTypeName(it->second.type.name()),
                                            DemangleTypeName(type.name())));
  }
  S().types.emplace(std::move(typeName), JsonType{std::type_index(type), read});
}

void Resources::RegisterFileType(std::string extension, FileReadFn read) {
  if (extension.size() < 2 || extension.front() != '.' || read == nullptr)
    throw std::invalid_argument("Resources::RegisterFileType: an extension like \".wav\" and a reader are needed");
  std::lock_guard lock(S().mutex);
  // A known extension gets its new reader in place and so keeps its position in the search order.
  for (auto& [ext, fn] : S().fileTypes)
    if (ext == extension) {
      fn = read;
      return;
    }
  S().fileTypes.emplace_back(std::move(extension), read);
}

std::vector<std::string> detail::StoredFileExtensions() {
  std::lock_guard lock(S().mutex);
  std::vector<std::string> out;
  for (const auto& [ext, fn] : S().fileTypes) out.push_back(ext);
  return out;
}

// Every load goes through the resource-loading interface in use (resources_api.hpp); the engine's
// own implementation comes back to LoadAssetFromStore.
std::shared_ptr<Asset> Resources::LoadAsset(std::string_view name, detail::AssetReadFn readAs,
                                            std::string_view wantedType) {
  return ResourcesApi::Current()->Load(name, AssetType{std::string(wantedType), readAs, nullptr});
}

std::shared_ptr<Asset> detail::LoadAssetFromStore(std::string_view name, detail::AssetReadFn readAs,
                                                  std::string_view wantedType) {
  Store& s = S();
  // Held through the whole load, nested ones included. The loading chain therefore holds names
  // from a single thread, and a second thread asking for the same name waits and then finds the
  // finished asset.
  std::lock_guard lock(s.mutex);
  std::string key(name);
  // The two lookups come before the name check, so a registered asset may have a name that could
  // not be a file. The result is not compared with `wantedType`; a cached asset of another type is
  // returned as it is, and the caller has to cast.
  if (auto it = s.registered.find(key); it != s.registered.end()) return it->second;
  if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second;
  if (!IsSafeName(name)) {
    Log::Warning(fmt::format("resource name '{}' is not a relative name inside the resources folder", name));
    return nullptr;
  }

  std::filesystem::path path = Resources::Root() / (key + ".json");
  std::error_code ec;
  // JSON takes precedence: with both "door.json" and "door.wav" present, the other file is not
  // looked at.
  if (!std::filesystem::exists(path, ec)) {
    // Not JSON: a file of a registered type (a sound), read by its own reader.
    for (const auto& [ext, read] : s.fileTypes) {
      std::filesystem::path other = Resources::Root() / (key + ext);
      if (!std::filesystem::exists(other, ec)) continue;
      if (!std::filesystem::is_regular_file(other, ec)) throw AssetFormatError(other.string(), "", "not a regular file");
      std::shared_ptr<Asset> asset = read(other);
      if (!asset) throw AssetFormatError(other.string(), "", "the reader gave no asset");
      asset->name = key;
      s.loaded[key] = asset;
      return asset;
    }
    // A missing file is no error here, unlike one that exists but cannot be read, which throws.
    // ReadAssetReference turns this nullptr into an error because a reference has to resolve.
    return nullptr;
  }
  const std::string file = path.string();
  if (!std::filesystem::is_regular_file(path, ec)) throw AssetFormatError(file, "", "not a regular file");

  // An asset enters `loaded` only once it is complete, so a file that refers back to itself is not
  // caught by the cache. If "a" refers to "b" and "b" to "a", the second request for "a" gets here
  // with the chain a, b and reports "a -> b -> a".
  if (auto cycle = s.loading.CycleTo(key))
    throw AssetFormatError(file, "", "refers back to itself through its references (" + *cycle + ")");
  // Must come after the cycle check, or the key would find itself. The link removes the name on
  // every way out, exceptions included, so a failed read does not make the next attempt look like
  // a cycle.
  LoadingChain::Link reading = s.loading.Enter(key);

  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(path, kMaxTextFileBytes, why);
  if (!text) throw AssetFormatError(file, "", why);

  const nlohmann::json json = ParseAssetJson(*text, file, {.ignoreComments = true});

  std::shared_ptr<Asset> asset;
  try {
    asset = Resources::ReadAsset(JsonReader(json, file), readAs, wantedType);
  } catch (const nlohmann::json::exception& e) {
    // The reader checks types before it converts; a library error that still escapes names the file.
    throw AssetFormatError(file, "", WithoutJsonExceptionId(e.what()));
  }
  asset->name = key;
  // Reached only when reading succeeded, so a broken file is read afresh on the next request.
  s.loaded[key] = asset;
  return asset;
}

std::shared_ptr<Asset> Resources::ReadAsset(const JsonReader& reader, detail::AssetReadFn readAs,
                                            std::string_view wantedType) {
  if (!reader.Value().is_object()) reader.FailExpected("object");
  // "$type" goes before the reader of the wanted type, which lets a file hold a derived type where
  // a base is asked for. Whether the result fits is not checked here; JsonReader::Read does that
  // for references with a dynamic cast.
  if (reader.Has("$type")) {
    JsonReader typeField = reader.Member("$type");
    std::string typeName;
    typeField.Read(typeName);
    detail::AssetReadFn read = nullptr;
    {
      // Covers just the lookup; the reader pointer is copied out, so the read does not depend on
      // the table entry.
      std::lock_guard lock(S().mutex);
      auto it = S().types.find(typeName);
      if (it == S().types.end()) typeField.Fail("unknown type '" + typeName + "'");
      read = it->second.read;
    }
    return read(reader);
  }
  // Happens when the wanted type is abstract, has no default constructor or has no way to be read
  // from JSON.
  if (readAs == nullptr)
    reader.Fail(fmt::format("no \"$type\" field, and {} cannot be read from JSON without one", wantedType));
  return readAs(reader);
}

std::vector<std::pair<std::string, std::shared_ptr<Asset>>> detail::StoredAssets() {
  std::lock_guard lock(S().mutex);
  std::vector<std::pair<std::string, std::shared_ptr<Asset>>> out(S().registered.begin(), S().registered.end());
  // A name present in both maps is listed once, with the registered asset, which is also the one a
  // load would return.
  for (const auto& [name, asset] : S().loaded)
    if (!S().registered.contains(name)) out.emplace_back(name, asset);
  return out;
}

void detail::UnloadAssetFromStore(const Asset& asset) {
  std::lock_guard lock(S().mutex);
  // Compares by identity, so another asset with an equal name stays. Registered assets are not
  // touched, and holders of a shared_ptr keep theirs; only the next load reads the file again.
  std::erase_if(S().loaded, [&](const auto& kv) { return kv.second.get() == &asset; });
}

void Resources::UnloadAll() {
  std::lock_guard lock(S().mutex);
  S().loaded.clear();
}

// The loading chain is left alone because its links remove their own names. Types and file readers
// go too, so they must be registered again before files that need them are loaded.
void Resources::Reset() {
  std::lock_guard lock(S().mutex);
  S().registered.clear();
  S().loaded.clear();
  S().types.clear();
  S().fileTypes.clear();
  S().root.clear();
}

namespace detail {
std::shared_ptr<Asset> ReadAssetReference(const JsonReader& at, AssetReadFn readAs, std::string_view wantedType) {
  // An object written in place is read directly: it is not put in the cache and gets no resource
  // name, so each occurrence is a separate asset. A string goes through the store, so equal names
  // share one cached asset.
  if (!at.Value().is_string()) return Resources::ReadAsset(at, readAs, wantedType);
  std::string name = at.Value().get<std::string>();
  std::shared_ptr<Asset> asset = Resources::LoadAsset(name, readAs, wantedType);
  if (!asset) at.Fail("no resource '" + name + "'");
  return asset;
}
}  // namespace detail

}  // namespace engine
