#pragma once
// A name-keyed pool of scene objects. Each template name has a list of inactive objects; every clone
// the pool makes gets exactly the template's name, so a returned object finds its list by its own name
// (two templates with one name share a list). No size limit, no pre-filling; reuse is last in, first
// out. Pooled objects belong to their scene: `ClearPool` only forgets them (the level loader calls it
// before each level loads), and an object destroyed while pooled is skipped. Main thread only.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"

namespace game {

// SetPool of an object whose name has no list.
class PoolKeyError : public std::out_of_range {
 public:
  explicit PoolKeyError(const std::string& name);
};

class PoolManager {
 public:
  // An object from the pool of the template's name, made from the template when the pool is empty;
  // at `position`, with `rotation` (or, in the first form, the template's own rotation). Its IPool
  // component, when it has one, gets OnSpawn.
  static engine::GameObject& GetPool(const engine::Prefab& prefab, engine::Vector3 position);
  static engine::GameObject& GetPool(const engine::Prefab& prefab, engine::Vector3 position, engine::Quaternion rotation);

  // Makes the list of the template's name and its room without making an object (a holder of a
  // template calls it as the level is built, so the pool's first object in play takes no list).
  // ClearPool forgets it; until the pool makes its first object the name has no pool.
  static void Reserve(const engine::Prefab& prefab);

  // Puts the object first in the list of its name, calls OnDespawn of its IPool component and
  // deactivates it. Throws PoolKeyError (and changes nothing) when its name has no list. Returning an
  // object that is already in the pool does nothing.
  static void SetPool(engine::GameObject& target);

  // Forgets every list (the objects are not destroyed).
  static void ClearPool();

  // Live pooled objects under a name (inspection and tests).
  static size_t PooledCount(const std::string& name);
  static bool HasPool(const std::string& name);
};

}  // namespace game
