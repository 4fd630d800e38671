#pragma once
// A dictionary of dictionaries: key1 -> (key2 -> value).
#include <unordered_map>

namespace vexo {

template <class T1, class T2, class T3>
class QoMultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
 public:
  using Inner = std::unordered_map<T2, T3>;
  using Base = std::unordered_map<T1, Inner>;
  using Base::Base;

  // The inner dictionary of `key`, added empty first when `key` is missing.
  Inner& operator[](const T1& key) { return Base::try_emplace(key).first->second; }

  // true when `key1` has an inner dictionary that holds `key2`; adds nothing.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    const auto outer = Base::find(key1);
    return outer != Base::end() && outer->second.find(key2) != outer->second.end();
  }
};

}  // namespace vexo
