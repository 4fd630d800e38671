#pragma once
// Reads JSON into C++ values and data assets, keeping the path of the value being read so that a
// value that does not fit names its file and field: "<file>: field 'gameScenes[2]': expected string,
// got number".
//
// Rules: a missing field keeps the C++ default; unknown fields are ignored; a present field must fit
// its type exactly (no number-to-string or float-to-int guessing; integers must be in range; null is
// accepted only by std::optional and asset references).
//
// What can be read:
//   bool, integers, floating point, std::string, enums (as their integer value), std::vector,
//   std::array (exactly N elements), std::optional, std::map<std::string, V>;
//   a struct with a member `void Read(const engine::JsonReader& r)` (read from a JSON object);
//   a type with a free `void ReadJson(const engine::JsonReader& r, T& out)` found by argument lookup;
//   a type with nlohmann `from_json` (its errors are reported at the value's path);
//   std::shared_ptr<A> with A deriving from Asset: a string names another resource (loaded through the
//   store; a missing one is an error), an object is an asset written in place ("$type" may name a
//   registered type), null is no asset.
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace engine {

class JsonReader;

template <class T>
concept HasReadMember = requires(T& t, const JsonReader& r) { t.Read(r); };
template <class T>
concept HasReadJson = requires(T& t, const JsonReader& r) { ReadJson(r, t); };
template <class T>
concept HasNlohmannFromJson =
    requires(const nlohmann::json& j, T& t) { nlohmann::adl_serializer<T>::from_json(j, t); };

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsVector<std::deque<T, A>> : std::true_type {};  // read as a vector is
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct AssetPointer : std::false_type {};
template <class A>
  requires std::is_base_of_v<Asset, A>
struct AssetPointer<std::shared_ptr<A>> : std::true_type {
  using Type = A;
};
template <class T>
inline constexpr bool AlwaysFalse = false;

// Makes a T from a JSON object (nullptr reader when T cannot be made from JSON on its own).
using AssetReadFn = std::shared_ptr<Asset> (*)(const JsonReader&);
template <class A>
std::shared_ptr<Asset> ReadAssetAs(const JsonReader& reader);
template <class A>
constexpr AssetReadFn AssetReaderFor();

// Defined by the resource store: a string names a resource, an object is an asset in place.
std::shared_ptr<Asset> ReadAssetReference(const JsonReader& at, AssetReadFn readAs, std::string_view wantedType);
inline std::string TypeNameOfAsset(const Asset& asset) { return DemangleTypeName(typeid(asset).name()); }
}  // namespace detail

// The text of an asset file as JSON (ParseJsonText): whatever is wrong with it (not JSON, a number
// too large, nesting too deep) is one AssetFormatError naming the file.
inline nlohmann::json ParseAssetJson(std::string_view text, const std::string& file, const JsonTextOptions& options = {}) {
  try {
    return ParseJsonText(text, options);
  } catch (const JsonTextError& e) {
    throw AssetFormatError(file, "", e.what());
  }
}

class JsonReader {
 public:
  JsonReader(const nlohmann::json& value, std::string file, std::string path = {})
      : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

  const nlohmann::json& Value() const { return *_value; }
  const std::string& File() const { return _file; }
  const std::string& Path() const { return _path; }  // "" for the whole file

  bool Has(std::string_view key) const { return _value->is_object() && _value->contains(std::string(key)); }

  // Reads member `key` of this object into `out`; a missing member keeps `out`. True when present.
  template <class T>
  bool Field(std::string_view key, T& out) const {
    if (!_value->is_object()) FailExpected("object");
    auto it = _value->find(std::string(key));
    if (it == _value->end()) return false;
    JsonReader(*it, _file, _path.empty() ? std::string(key) : _path + "." + std::string(key)).Read(out);
    return true;
  }

  // Member `key` of this object, which must be present.
  JsonReader Member(std::string_view key) const {
    if (!Has(key)) Fail("missing field '" + std::string(key) + "'");
    return JsonReader(_value->at(std::string(key)), _file, _path.empty() ? std::string(key) : _path + "." + std::string(key));
  }

  JsonReader Element(size_t index) const {
    return JsonReader((*_value)[index], _file, _path + "[" + std::to_string(index) + "]");
  }

  // Reads this value into `out`.
  template <class T>
  void Read(T& out) const;

  // AssetFormatError naming this file and field.
  [[noreturn]] void Fail(std::string_view problem) const { throw AssetFormatError(_file, _path, std::string(problem)); }
  // "expected <what>, got <JSON type>".
  [[noreturn]] void FailExpected(std::string_view what) const {
    Fail(std::string("expected ") + std::string(what) + ", got " + _value->type_name());
  }

 private:
  const nlohmann::json* _value;
  std::string _file;
  std::string _path;
};

template <class T>
void JsonReader::Read(T& out) const {
  const nlohmann::json& j = *_value;
  if constexpr (HasReadMember<T>) {
    if (!j.is_object()) FailExpected("object");
    out.Read(*this);
  } else if constexpr (HasReadJson<T>) {
    ReadJson(*this, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) FailExpected("bool");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Read(raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      auto v = j.get<std::uint64_t>();
      if (!std::in_range<T>(v)) Fail("integer out of range");
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      auto v = j.get<std::int64_t>();
      if (!std::in_range<T>(v)) Fail("integer out of range");
      out = static_cast<T>(v);
    } else {
      FailExpected("integer");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) FailExpected("number");
    double v = j.get<double>();
    if (std::isfinite(v) && !std::isfinite(static_cast<T>(v))) Fail("number out of range");
    out = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) FailExpected("string");
    out = j.get<std::string>();
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) FailExpected("array");
    T values;
    if constexpr (requires { values.reserve(j.size()); }) values.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type v{};
      Element(i).Read(v);
      values.push_back(std::move(v));
    }
    out = std::move(values);
  } else if constexpr (detail::IsStdArray<T>::value) {
    if (!j.is_array() || j.size() != std::tuple_size_v<T>)
      FailExpected("array of " + std::to_string(std::tuple_size_v<T>));
    for (size_t i = 0; i < out.size(); ++i) Element(i).Read(out[i]);
  } else if constexpr (detail::IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type v{};
      Read(v);
      out = std::move(v);
    }
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) FailExpected("object");
    T values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type v{};
      JsonReader(it.value(), _file, _path.empty() ? it.key() : _path + "." + it.key()).Read(v);
      values.emplace(it.key(), std::move(v));
    }
    out = std::move(values);
  } else if constexpr (detail::AssetPointer<T>::value) {
    using A = typename detail::AssetPointer<T>::Type;
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string() && !j.is_object()) FailExpected("resource name or object");
    std::shared_ptr<Asset> asset = detail::ReadAssetReference(*this, detail::AssetReaderFor<A>(), TypeNameOf<A>());
    auto typed = std::dynamic_pointer_cast<A>(asset);
    if (asset && !typed) {
      InvalidCastError cast(j.is_string() ? j.get<std::string>() : std::string("(in place)"),
                            detail::TypeNameOfAsset(*asset), TypeNameOf<A>());
      Fail(cast.what());
    }
    out = std::move(typed);
  } else if constexpr (HasNlohmannFromJson<T>) {
    try {
      j.get_to(out);
    } catch (const nlohmann::json::exception& e) {
      Fail(e.what());
    }
  } else {
    static_assert(detail::AlwaysFalse<T>,
                  "this type cannot be read from JSON: give it a Read(const JsonReader&) member, a "
                  "ReadJson(const JsonReader&, T&) function or an nlohmann from_json");
  }
}

namespace detail {
template <class A>
std::shared_ptr<Asset> ReadAssetAs(const JsonReader& reader) {
  auto asset = std::make_shared<A>();
  reader.Read(*asset);
  return asset;
}

template <class A>
inline constexpr bool CanReadAsset = !std::is_abstract_v<A> && std::is_default_constructible_v<A> &&
                                     (HasReadMember<A> || HasReadJson<A> || HasNlohmannFromJson<A>);

template <class A>
constexpr AssetReadFn AssetReaderFor() {
  if constexpr (CanReadAsset<A>)
    return &ReadAssetAs<A>;
  else
    return nullptr;
}
}  // namespace detail

}  // namespace engine
