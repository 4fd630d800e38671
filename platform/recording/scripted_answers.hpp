#pragma once
// Settings of the local backends script their answers: a delay in frames before each answer, and
// lists of answers that the next calls take one by one.
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/json_reader.hpp"

namespace platform {

// Reads the frame count `key`, if present, refusing one below `minimum` (0, or -1 for "never") with
// an error naming the field. Returns whether it was present.
inline bool ReadDelayFrames(const engine::JsonReader& r, std::string_view key, int& out, int minimum = 0) {
  if (!r.Field(key, out)) return false;
  if (out < minimum) r.Member(key).Fail(minimum == 0 ? "must be 0 or more" : "must be -1 or more");
  return true;
}
inline void ReadDelayFrames(const engine::JsonReader& r, std::string_view key, std::optional<int>& out) {
  int frames = 0;
  if (ReadDelayFrames(r, key, frames)) out = frames;
}

// The first scripted answer, taken off the list; nullopt when the script has run out. A script is a
// deque, so a script of n answers is taken in time linear in n.
template <class T>
std::optional<T> TakeNext(std::deque<T>& script) {
  if (script.empty()) return std::nullopt;
  std::optional<T> next(std::move(script.front()));
  script.pop_front();
  return next;
}

}  // namespace platform
