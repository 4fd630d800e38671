#pragma once
// List, array and dictionary shortcuts.
//   auto& next = ExtensionList::Peek(_path);       // first element
//   auto& item = ExtensionList::GetRandomItem(_items);
// None of them is meant for an empty list: there each throws std::out_of_range.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/random.hpp"

namespace game {

class ExtensionList {
 public:
  // The first element.
  template <class T>
  static T& Peek(std::vector<T>& list) { return At(std::span<T>(list), 0, "Peek"); }
  template <class T>
  static const T& Peek(const std::vector<T>& list) { return At(std::span<const T>(list), 0, "Peek"); }
  template <class T, std::size_t N>
  static T& Peek(std::array<T, N>& array) { return At(std::span<T>(array), 0, "Peek"); }
  template <class T>
  static T& Peek(std::span<T> array) { return At(array, 0, "Peek"); }

  // The last element.
  template <class T>
  static T& Last(std::vector<T>& list) { return At(std::span<T>(list), list.size() - 1, "Last"); }
  template <class T>
  static const T& Last(const std::vector<T>& list) {
    return At(std::span<const T>(list), list.size() - 1, "Last");
  }
  template <class T, std::size_t N>
  static T& Last(std::array<T, N>& array) { return At(std::span<T>(array), N - 1, "Last"); }
  template <class T>
  static T& Last(std::span<T> array) { return At(array, array.size() - 1, "Last"); }

  // Removes the first element and returns it.
  template <class T>
  static T Dequeue(std::vector<T>& list) {
    At(std::span<T>(list), 0, "Dequeue");
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }

  // Takes the last element, removes the first element equal to it (the last one itself unless an
  // equal one stands earlier) and returns it.
  template <class T>
  static T Trim(std::vector<T>& list) {
    T last = At(std::span<T>(list), list.size() - 1, "Trim");
    list.erase(std::find(list.begin(), list.end(), last));
    return last;
  }

  // The element at an index drawn uniformly from 0 to count - 1 with engine::Random.
  template <class T>
  static T& GetRandomItem(std::vector<T>& list) { return RandomIn(std::span<T>(list)); }
  template <class T>
  static const T& GetRandomItem(const std::vector<T>& list) { return RandomIn(std::span<const T>(list)); }
  template <class T, std::size_t N>
  static T& GetRandomItem(std::array<T, N>& array) { return RandomIn(std::span<T>(array)); }
  template <class T>
  static T& GetRandomItem(std::span<T> array) { return RandomIn(array); }

  // The first key, in the map's iteration order, whose value equals `val`; a default key when none.
  template <class Map, class V>
  static typename Map::key_type KeyByValue(const Map& dict, const V& val) {
    for (const auto& [key, value] : dict)
      if (value == val) return key;
    return typename Map::key_type{};
  }

 private:
  template <class T>
  static T& At(std::span<T> items, std::size_t index, const char* caller) {
    if (index >= items.size())
      throw std::out_of_range(std::string("ExtensionList::") + caller + ": the list is empty");
    return items[index];
  }

  template <class T>
  static T& RandomIn(std::span<T> items) {
    const int count = static_cast<int>(std::min<std::size_t>(items.size(), 0x7fffffff));
    const int index = engine::Random::Range(0, count);
    return At(items, static_cast<std::size_t>(index), "GetRandomItem");
  }
};

}  // namespace game
