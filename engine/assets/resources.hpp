#pragma once
// The resource store: assets loaded by name.
//
// A name is found, in this order, among the assets registered in code (Register), among the assets
// already loaded, as the file "<root>/<name>.json" (root: Application::DataPath()/resources unless
// SetRoot), and as "<root>/<name><ext>" for each file type registered with RegisterFileType, in
// registration order (sounds: ".wav", see engine/audio/audio_clip.hpp). A name may contain folders ("Ui/MainWindow"), never ".." or an absolute path.
//
// JSON types: a file may name its type in a top-level "$type" field, which must be a name given to
// RegisterJsonType; a file without "$type" is read as the type the caller asks for. An asset that
// exists but is not of the asked type throws InvalidCastError; a file that does not parse or whose
// fields do not fit throws AssetFormatError naming the file and the field (see json_reader.hpp for
// the field rules). A missing name gives nullptr. Loaded assets are cached per name and shared by
// every caller: treat them as read-only, or copy one with InstantiateAsset.
//
// Main thread (the store locks, so a load from another thread is safe but not needed).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"

namespace engine {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);  // empty = the default
  static std::filesystem::path Root();

  // An asset made in code, found by Load before any file. Replaces an earlier one of that name.
  // Sets the asset's `name` when it is empty.
  static void Register(std::string name, std::shared_ptr<Asset> asset);

  // Lets JSON files declare {"$type": typeName}. Registering one name twice with the same type is
  // harmless; with another type it throws std::invalid_argument.
  template <class T>
  static void RegisterJsonType(std::string typeName) {
    static_assert(std::is_base_of_v<Asset, T>, "JSON types are assets");
    static_assert(detail::CanReadAsset<T>,
                  "the type must be default-constructible and readable from JSON (a Read(const JsonReader&) member)");
    RegisterJsonTypeImpl(std::move(typeName), typeid(T), detail::AssetReaderFor<T>());
  }

  // Lets the store read files that are not JSON: a name with no JSON file is looked for as
  // "<root>/<name><extension>" and read by `read`, which throws AssetFormatError on a bad file.
  // Registering an extension again replaces its reader.
  using FileReadFn = std::shared_ptr<Asset> (*)(const std::filesystem::path& file);
  static void RegisterFileType(std::string extension, FileReadFn read);

  template <class T>
  static std::shared_ptr<T> Load(std::string_view name) {
    static_assert(std::is_base_of_v<Asset, T>, "resources are assets");
    std::shared_ptr<Asset> asset = LoadAsset(name, detail::AssetReaderFor<T>(), TypeNameOf<T>());
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) throw InvalidCastError(std::string(name), detail::TypeNameOfAsset(*asset), TypeNameOf<T>());
    return typed;
  }

  // Forgets every asset loaded from a file (the next Load reads the file again); registered assets
  // and JSON types stay.
  static void UnloadAll();
  // Back to the start: no registered assets, no JSON or file types, nothing loaded, default root.
  // For tests.
  static void Reset();

  // The untyped load behind Load<T>: `readAs` reads a file without "$type" (nullptr: such a file is an
  // error); `wantedType` names the asked type in that error.
  static std::shared_ptr<Asset> LoadAsset(std::string_view name, detail::AssetReadFn readAs,
                                          std::string_view wantedType);
  // An asset from a JSON object: its "$type" when present, else `readAs`.
  static std::shared_ptr<Asset> ReadAsset(const JsonReader& reader, detail::AssetReadFn readAs,
                                          std::string_view wantedType);

 private:
  static void RegisterJsonTypeImpl(std::string typeName, const std::type_info& type, detail::AssetReadFn read);
};

}  // namespace engine
