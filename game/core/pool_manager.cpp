#include "game/core/pool_manager.hpp"

#include <algorithm>
#include <list>
#include <optional>
#include <unordered_map>

#include "engine/core/run_state.hpp"
#include "game/core/i_pool.hpp"

namespace game {
namespace {

struct PoolList {
  std::list<engine::Ref<engine::GameObject>> objects;  // inactive, most recently returned first
  // The template's own rotation, as its builder leaves the root; seen on the first clone made without
  // a rotation (until then, the identity).
  std::optional<engine::Quaternion> templateRotation;
};

std::unordered_map<std::string, PoolList>& Pools() {
  static std::unordered_map<std::string, PoolList> pools;
  return pools;
}

// The lists belong to one run, as ClearPool's callers expect between levels.
const bool kPoolsForgottenWithTheRun = engine::OnResetRunState([] { Pools().clear(); });

engine::GameObject& Get(const engine::Prefab& prefab, engine::Vector3 position,
                        std::optional<engine::Quaternion> rotation) {
  PoolList& list = Pools()[prefab.name];
  std::erase_if(list.objects, [](const engine::Ref<engine::GameObject>& o) { return !o.IsAlive(); });

  engine::GameObject* object = nullptr;
  if (list.objects.empty()) {
    if (rotation && !list.templateRotation) {
      // The first clone of this name comes with a rotation: learn the template's own rotation from
      // its builder (what it leaves on a root that starts unrotated), so that a later reuse without a
      // rotation turns the clone back to it. A builder that sets no rotation keeps the given one.
      const engine::Quaternion given = *rotation;
      engine::Prefab learning{prefab.name, [&prefab, &list, given](engine::GameObject& root) {
                                root.GetTransform().SetRotation(engine::Quaternion::Identity());
                                if (prefab.build) prefab.build(root);
                                list.templateRotation = root.GetTransform().Rotation();
                                if (*list.templateRotation == engine::Quaternion::Identity())
                                  root.GetTransform().SetRotation(given);
                              }};
      object = &engine::Instantiate(learning, {.position = position});
    } else if (rotation) {
      object = &engine::Instantiate(prefab, position, *rotation);
    } else {
      object = &engine::Instantiate(prefab, {.position = position});
      if (!list.templateRotation) list.templateRotation = object->GetTransform().Rotation();
    }
    object->SetName(prefab.name);
  } else {
    const engine::Quaternion target = rotation.value_or(list.templateRotation.value_or(engine::Quaternion::Identity()));
    object = list.objects.front().Get();
    list.objects.pop_front();
    object->SetActive(true);  // activation hooks run before the object is moved
    object->GetTransform().SetRotation(target);
    object->GetTransform().SetPosition(position);
  }
  if (auto* pooled = object->GetComponent<IPool>()) pooled->OnSpawn();
  return *object;
}

}  // namespace

PoolKeyError::PoolKeyError(const std::string& name)
    : std::out_of_range("no pool for the object name '" + name + "': it was not made by PoolManager.GetPool, was renamed, or the pool was cleared since") {}

engine::GameObject& PoolManager::GetPool(const engine::Prefab& prefab, engine::Vector3 position) {
  return Get(prefab, position, std::nullopt);
}

engine::GameObject& PoolManager::GetPool(const engine::Prefab& prefab, engine::Vector3 position,
                                         engine::Quaternion rotation) {
  return Get(prefab, position, rotation);
}

void PoolManager::SetPool(engine::GameObject& target) {
  auto it = Pools().find(target.Name());
  if (it == Pools().end()) throw PoolKeyError(target.Name());
  auto& objects = it->second.objects;
  const bool pooled = std::any_of(objects.begin(), objects.end(),
                                  [&](const engine::Ref<engine::GameObject>& o) { return o.TryGet() == &target; });
  if (pooled) return;
  objects.emplace_front(&target);
  if (auto* component = target.GetComponent<IPool>()) component->OnDespawn();
  target.SetActive(false);
}

void PoolManager::ClearPool() { Pools().clear(); }

size_t PoolManager::PooledCount(const std::string& name) {
  auto it = Pools().find(name);
  if (it == Pools().end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.objects.begin(), it->second.objects.end(),
                                           [](const auto& o) { return o.IsAlive(); }));
}

bool PoolManager::HasPool(const std::string& name) { return Pools().contains(name); }

}  // namespace game
