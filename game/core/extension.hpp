#pragma once
// A random yes/no, and adding a component as a copy of another.
//   if (Extension::RandomBool(2, 4)) Jump();   // draws 1, 2 or 3: true for 1, one time in three
#include "engine/core/game_object.hpp"
#include "game/core/extension_component.hpp"

namespace game {

class Extension {
 public:
  // Draws a whole number uniformly from 1 to options - 1 (engine::Random; 1 when options <= 2) and
  // returns whether it is below `chance`.
  static bool RandomBool(int chance, int options);

  // Adds a new T to `go` and copies `toAdd` into it (ExtensionComponent::GetCopyOf). The new component
  // stays on `go` in any case; the result is nothing when `toAdd` is really of a type derived from T.
  // The new component's OnCreate/OnActivated run before the copy, as with any AddComponent.
  template <class T>
  static T* AddComponent(engine::GameObject& go, const T& toAdd) {
    T& added = go.AddComponent<T>();
    return ExtensionComponent::GetCopyOf<T>(added, toAdd);
  }
};

}  // namespace game
