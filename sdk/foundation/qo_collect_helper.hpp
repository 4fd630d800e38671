#pragma once
// Dictionary merges and loops that stop early. Works with any map of the standard library's shape
// (std::map, std::unordered_map, and the dictionaries of this folder).
#include <stdexcept>
#include <utility>

namespace vexo {

class QoCollectHelper {
 public:
  // Writes every pair of `dicToAdd` into `dic`, replacing existing values.
  template <class Dict>
  static void AddRangeOverride(Dict& dic, const Dict& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) dic.insert_or_assign(key, value);
  }

  // Adds the pairs whose key `dic` lacks; the others are skipped.
  template <class Dict>
  static void AddRangeNewOnly(Dict& dic, const Dict& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) dic.try_emplace(key, value);
  }

  // Adds every pair, walking `dicToAdd` in its own order; a key already in `dic` throws
  // std::invalid_argument and stops the merge (the pairs added before it stay).
  template <class Dict>
  static void AddRange(Dict& dic, const Dict& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) {
      if (!dic.try_emplace(key, value).second) {
        throw std::invalid_argument("QoCollectHelper.AddRange: an item with the same key has already been added.");
      }
    }
  }

  // true as soon as one of `keys` is in `dic`; false when none is or `keys` is empty.
  template <class Dict, class Keys>
  static bool ContainsKeys(const Dict& dic, const Keys& keys) {
    for (const auto& key : keys) {
      if (dic.find(key) != dic.end()) return true;
    }
    return false;
  }

  template <class Range, class Action>
  static void ForEach(Range&& source, Action&& action) {
    for (auto&& element : source) action(element);
  }

  // Calls `func` on each element in order and stops after the first call that returns true.
  template <class Range, class Func>
  static void ForEachOrBreak(Range&& source, Func&& func) {
    for (auto&& element : source) {
      if (func(element)) break;
    }
  }
};

}  // namespace vexo
