#include "game/core/pool_manager.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/run_state.hpp"
#include "game/core/i_pool.hpp"

namespace game {
namespace {

// Room each pool takes with its first object, so returns in play rarely grow it.
constexpr size_t kPooledAtOnce = 64;

struct PoolList {
  // Inactive, most recently returned last (taken from the back); the list keeps its room, so a
  // return or a reuse allocates nothing.
  std::vector<engine::Ref<engine::GameObject>> objects;
  // The template's own rotation, as its builder leaves the root; learnt from the first clone.
  std::optional<engine::Quaternion> templateRotation;
  // Whether the pool has made an object: a list only reserved (Reserve) is no pool yet.
  bool made = false;
};


std::unordered_map<std::string, PoolList>& Pools() {
  static std::unordered_map<std::string, PoolList> pools;
  return pools;
}

// The list of a name that has a pool, or nullptr.
PoolList* FindPool(const std::string& name) {
  auto it = Pools().find(name);
  return it == Pools().end() || !it->second.made ? nullptr : &it->second;
}

// The lists belong to one run, as ClearPool's callers expect between levels.
const bool kPoolsForgottenWithTheRun = engine::OnResetRunState([] { Pools().clear(); });

engine::GameObject& Get(const engine::Prefab& prefab, engine::Vector3 position,
                        std::optional<engine::Quaternion> rotation) {
  PoolList& list = Pools()[prefab.name];
  if (list.objects.capacity() == 0) list.objects.reserve(kPooledAtOnce);  // with the pool's first clone
  list.made = true;
  std::erase_if(list.objects, [](const engine::Ref<engine::GameObject>& o) { return !o.IsAlive(); });

  engine::GameObject* object = nullptr;
  if (list.objects.empty()) {
    // The root starts unrotated, so what the builder leaves is the template's own rotation (learnt by
    // the first clone, for later reuse without a rotation). A rotation given wins over it, and is in
    // place before the clone's creation hooks run.
    struct Placing {
      const engine::Prefab& prefab;
      PoolList& list;
      std::optional<engine::Quaternion> rotation;
    } placing{prefab, list, rotation};
    // The builder holds one reference, so it fits in the function object without a heap block.
    engine::Prefab placed{prefab.name, [&placing](engine::GameObject& root) {
                            if (placing.prefab.build) placing.prefab.build(root);
                            if (!placing.list.templateRotation) placing.list.templateRotation = root.GetTransform().Rotation();
                            if (placing.rotation) root.GetTransform().SetRotation(*placing.rotation);
                          }};
    object = &engine::Instantiate(placed, {.position = position});
    object->SetName(prefab.name);
  } else {
    const engine::Quaternion target = rotation.value_or(list.templateRotation.value_or(engine::Quaternion::Identity()));
    object = list.objects.back().Get();
    list.objects.pop_back();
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

void PoolManager::Reserve(const engine::Prefab& prefab) {
  PoolList& list = Pools()[prefab.name];
  if (list.objects.capacity() == 0) list.objects.reserve(kPooledAtOnce);
}

void PoolManager::SetPool(engine::GameObject& target) {
  PoolList* list = FindPool(target.Name());
  if (list == nullptr) throw PoolKeyError(target.Name());
  auto& objects = list->objects;
  const bool pooled = std::any_of(objects.begin(), objects.end(),
                                  [&](const engine::Ref<engine::GameObject>& o) { return o.TryGet() == &target; });
  if (pooled) return;
  objects.emplace_back(&target);
  if (auto* component = target.GetComponent<IPool>()) component->OnDespawn();
  target.SetActive(false);
}

void PoolManager::ClearPool() { Pools().clear(); }

size_t PoolManager::PooledCount(const std::string& name) {
  const PoolList* list = FindPool(name);
  if (list == nullptr) return 0;
  return static_cast<size_t>(std::count_if(list->objects.begin(), list->objects.end(), [](const auto& o) { return o.IsAlive(); }));
}

bool PoolManager::HasPool(const std::string& name) { return FindPool(name) != nullptr; }

}  // namespace game
