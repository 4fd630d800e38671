#pragma once
// The base of every resource, the errors of the resource store, and the copy of a data asset.
//
// A data asset is a plain C++ struct deriving from Asset; its fields carry the stock defaults.
// To be read from a JSON file it gives a member `void Read(const engine::JsonReader& r)` that reads
// each field with `r.Field("name", name)` (see json_reader.hpp).
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // the resource name it was loaded or registered under
};

// A resource exists but is not of the asked type. "resource 'X' is a A, not a B".
class InvalidCastError : public std::runtime_error {
 public:
  InvalidCastError(std::string resource, std::string actualType, std::string wantedType);
  const std::string& Resource() const { return _resource; }
  const std::string& ActualType() const { return _actualType; }
  const std::string& WantedType() const { return _wantedType; }

 private:
  std::string _resource, _actualType, _wantedType;
};

// A resource file that does not parse or whose fields do not fit its type.
// "<file>: field 'gameScenes[2]': expected string, got number"; without a field: "<file>: <problem>".
class AssetFormatError : public std::runtime_error {
 public:
  AssetFormatError(std::string file, std::string field, const std::string& problem);
  const std::string& File() const { return _file; }
  const std::string& Field() const { return _field; }  // "" when the problem is not in one field

 private:
  std::string _file, _field;
};

// Instantiate(asset): a new, independent copy of a data asset. Every value field is copied; fields
// that refer to other assets (shared_ptr) go on referring to the same assets, as references do.
template <class T>
std::shared_ptr<T> InstantiateAsset(const T& asset) {
  static_assert(std::is_base_of_v<Asset, T>, "InstantiateAsset copies data assets (types deriving from Asset)");
  static_assert(std::is_copy_constructible_v<T>, "a data asset must be copyable to be instantiated");
  return std::make_shared<T>(asset);
}

}  // namespace engine
