#pragma once
// A dictionary that can be stored in a data asset. The asset holds two lists, `keyData` and
// `valueData`, that mirror the pairs index by index:
//
//   {"keyData": ["wheat", "corn"], "valueData": [3, 5]}
//
// OnBeforeAssetSave fills the lists from the dictionary; OnAfterAssetLoad rebuilds the dictionary
// from the lists (a repeated key keeps the later value; the longer list's extra entries are
// ignored). The nlohmann JSON conversion (ToJson/FromJson) does both, so a derived dictionary
// reads and writes as above:
//
//   struct CropPrices : vexo::QoEngineSerializedDictionary<std::string, int> {};
//   CropPrices prices = json.get<CropPrices>();
//
// The pairs are kept in key order, so a saved asset lists them in the same order every time.
// Like every engine-stored dictionary it is meant to be derived (the base cannot be made alone).
#include <algorithm>
#include <map>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexo {

// Marks the engine-stored dictionaries for their JSON conversion (below).
struct EngineSerializedDictionaryTag {};

template <class TKey, class TValue>
class QoEngineSerializedDictionary : public std::map<TKey, TValue>, public EngineSerializedDictionaryTag {
 public:
  using Base = std::map<TKey, TValue>;

  void OnBeforeAssetSave() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : static_cast<const Base&>(*this)) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  void OnAfterAssetLoad() {
    Base::clear();
    const std::size_t count = std::min(keyData.size(), valueData.size());
    for (std::size_t i = 0; i < count; ++i) Base::insert_or_assign(keyData[i], valueData[i]);
  }

  const std::vector<TKey>& KeyData() const { return keyData; }
  const std::vector<TValue>& ValueData() const { return valueData; }

  // The lists as OnBeforeAssetSave would fill them (the dictionary itself is left unchanged).
  nlohmann::json ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : static_cast<const Base&>(*this)) {
      keys.push_back(key);
      values.push_back(value);
    }
    return nlohmann::json{{"keyData", std::move(keys)}, {"valueData", std::move(values)}};
  }

  // Reads both lists, then rebuilds the dictionary. A missing list, or an entry of the wrong type,
  // throws std::invalid_argument naming the field, and leaves the dictionary as it was.
  void FromJson(const nlohmann::json& j) {
    if (!j.is_object()) {
      throw std::invalid_argument(std::string("dictionary: expected an object with \"keyData\" and \"valueData\", got ") +
                                  j.type_name());
    }
    auto keys = ReadList<TKey>(j, "keyData");
    auto values = ReadList<TValue>(j, "valueData");
    keyData = std::move(keys);
    valueData = std::move(values);
    OnAfterAssetLoad();
  }

 protected:
  QoEngineSerializedDictionary() = default;
  QoEngineSerializedDictionary(const QoEngineSerializedDictionary&) = default;
  QoEngineSerializedDictionary(QoEngineSerializedDictionary&&) noexcept = default;
  QoEngineSerializedDictionary& operator=(const QoEngineSerializedDictionary&) = default;
  QoEngineSerializedDictionary& operator=(QoEngineSerializedDictionary&&) noexcept = default;
  ~QoEngineSerializedDictionary() = default;

 private:
  template <class T>
  static std::vector<T> ReadList(const nlohmann::json& j, const char* field) {
    const auto it = j.find(field);
    if (it == j.end()) throw std::invalid_argument(std::string("dictionary: field \"") + field + "\" is missing");
    try {
      return it->template get<std::vector<T>>();
    } catch (const nlohmann::json::exception& e) {
      throw std::invalid_argument(std::string("dictionary: field \"") + field + "\": " + e.what());
    }
  }

  std::vector<TKey> keyData;
  std::vector<TValue> valueData;
};

}  // namespace vexo

// Every type derived from an engine-stored dictionary converts through its two lists (not as a
// plain JSON object of pairs).
template <class T>
struct nlohmann::adl_serializer<T, std::enable_if_t<std::is_base_of_v<vexo::EngineSerializedDictionaryTag, T>>> {
  static void to_json(nlohmann::json& j, const T& dictionary) { j = dictionary.ToJson(); }
  static void from_json(const nlohmann::json& j, T& dictionary) { dictionary.FromJson(j); }
};
