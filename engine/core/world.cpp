#include "engine/core/world.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/log/log.hpp"

namespace engine {
namespace {
World* gCurrent = nullptr;
std::atomic<WorldId> gLastId{0};
std::vector<World*> gLive;  // every world made and not yet destroyed
// Delays are given as floats; a due time within this many seconds of now counts as reached.
constexpr double kTimeEpsilon = 1e-5;
// The per-frame hooks' lists, by the bit of Component::FrameHook.
constexpr int kPhysicsStepList = 0;
constexpr int kFrameUpdateList = 1;
constexpr int kLateFrameUpdateList = 2;
static_assert(Component::kPhysicsStepHook == 1 << kPhysicsStepList && Component::kFrameUpdateHook == 1 << kFrameUpdateList &&
              Component::kLateFrameUpdateHook == 1 << kLateFrameUpdateList);

// Closes the holes (nulls) of a list whose members keep their place in it, in order, and tells each
// member its new place.
void CloseHoles(std::vector<Component*>& list, uint32_t Component::*place) {
  size_t out = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    c->*place = static_cast<uint32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] world

World::World() : _previousCurrent(gCurrent), _id(++gLastId) {
  _persistent = std::make_unique<SceneData>();
  _persistent->handle = _nextSceneHandle++;
  _persistent->name = "DontDestroyOnLoad";
  _persistent->loaded = true;
  _persistent->persistent = true;
  // Room for a frame's usual destroys, so that asking for one in play allocates nothing.
  constexpr size_t kDestroysAtOnce = 64;
  _pendingDestroys.reserve(kDestroysAtOnce);
  _destroySpare.reserve(kDestroysAtOnce);
  _timedDestroys.reserve(kDestroysAtOnce);
  gLive.push_back(this);
  gCurrent = this;
}

World::~World() {
  // Everything goes, with its hooks, before the services the hooks may use.
  while (!_scenes.empty()) DestroyScene(_scenes.front()->handle);
  DestroyRoots(_persistent->roots);
  _objects.clear();
  while (!_services.empty()) _services.pop_back();
  std::erase(gLive, this);
  gCurrent = _previousCurrent;
}

World& World::Current() {
  if (gCurrent == nullptr) throw std::logic_error("engine: no world is running");
  return *gCurrent;
}
World* World::TryCurrent() { return gCurrent; }
WorldId World::CurrentId() { return gCurrent != nullptr ? gCurrent->_id : 0; }
World* World::Find(WorldId id) {
  if (id == 0) return nullptr;
  for (World* w : gLive)
    if (w->_id == id) return w;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scenes

SceneData& World::CreateScene(std::string name, std::string path, int buildIndex) {
  auto s = std::make_unique<SceneData>();
  s->handle = _nextSceneHandle++;
  s->name = std::move(name);
  s->path = std::move(path);
  s->buildIndex = buildIndex;
  SceneData& ref = *s;
  _scenes.push_back(std::move(s));
  return ref;
}

SceneData* World::FindScene(int handle) {
  if (_persistent->handle == handle) return _persistent.get();
  for (auto& s : _scenes)
    if (s->handle == handle) return s.get();
  return nullptr;
}
const SceneData* World::FindScene(int handle) const { return const_cast<World*>(this)->FindScene(handle); }

std::vector<SceneData*> World::Scenes() {
  std::vector<SceneData*> out;
  out.reserve(_scenes.size());
  for (auto& s : _scenes) out.push_back(s.get());
  return out;
}

void World::DestroyScene(int handle) {
  ClearScene(handle);
  RemoveScene(handle);
}

void World::ClearScene(int handle) {
  SceneData* s = FindScene(handle);
  if (s == nullptr || s->persistent) return;
  DestroyRoots(s->roots);
}

void World::RemoveScene(int handle) {
  SceneData* s = FindScene(handle);
  if (s == nullptr || s->persistent) return;
  std::erase_if(_scenes, [&](const auto& p) { return p->handle == handle; });
  if (_activeScene == handle) _activeScene = 0;
  if (_creationScene == handle) _creationScene = 0;
}

World::CreationScope::CreationScope(World& w, int sceneHandle) : _w(w), _previous(w._creationScene) {
  w._creationScene = sceneHandle;
}
World::CreationScope::~CreationScope() { _w._creationScene = _previous; }

World::DeferHooksScope::DeferHooksScope(World& w) : _w(w) { ++w._deferHooksDepth; }
World::DeferHooksScope::~DeferHooksScope() {
  if (--_w._deferHooksDepth > 0) return;
  // The list goes on in the room the last one left (an activation may make objects of its own).
  std::vector<Ref<Component>> pending = std::move(_w._deferredSpare);
  pending.swap(_w._deferredCreation);
  for (auto& ref : pending) {
    Component* c = ref.TryGet();
    if (c != nullptr && c->GetGameObject().ActiveInHierarchy()) _w.Activate(*c);
  }
  pending.clear();
  if (pending.capacity() > _w._deferredSpare.capacity()) _w._deferredSpare = std::move(pending);
}

int World::CreationTargetScene() {
  if (_creationScene != 0 && FindScene(_creationScene) != nullptr) return _creationScene;
  if (_activeScene != 0 && FindScene(_activeScene) != nullptr) return _activeScene;
  // Nothing loaded yet: objects made this early go to an untitled scene, as in any editor.
  SceneData& s = CreateScene("Untitled", "", -1);
  s.loaded = true;
  s.implicit = true;
  _activeScene = s.handle;
  return s.handle;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objects

GameObject& World::CreateGameObject(std::string name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject& go = *owned;
  go._worldPlace = static_cast<uint32_t>(_objects.size());
  _objects.push_back(std::move(owned));
  int scene = CreationTargetScene();
  go._sceneHandle = scene;
  FindScene(scene)->roots.push_back(&go);
  go._components.reserve(2);  // its Transform and, most often, one component
  auto transform = std::unique_ptr<Transform>(new Transform(go.LifeToken()));
  go._transform = transform.get();
  go.Attach(std::move(transform), Component::FrameHooksOf<Transform>());
  return go;
}

void World::RegisterComponent(Component& c) {
  c._registryIndex = static_cast<uint32_t>(_registry.size());
  c._sequence = _nextSequence++;
  _registry.push_back(&c);
  for (auto* l : _listeners) l->OnComponentAdded(c);
  if (_deferHooksDepth > 0) {
    _deferredCreation.emplace_back(&c);
    return;
  }
  if (c.GetGameObject().ActiveInHierarchy()) Activate(c);
}

// OnCreate on first activation, then OnActivated when enabled; strictly alternating with OnDeactivated.
void World::Activate(Component& c) {
  if (!c._created) {
    c._created = true;
    Guarded([&] { c.OnCreate(); });
    if (!c.IsAlive() || !c.GetGameObject().ActiveInHierarchy()) return;
  }
  if (c._enabled && !c._activeState) {
    c._activeState = true;
    if (c._started) {
      Enlist(c);
    } else if (!c._startQueued) {
      c._startQueued = true;
      c._startPlace = static_cast<uint32_t>(_startQueue.size());
      _startQueue.push_back(&c);
    }
    Guarded([&] { c.OnActivated(); });
  }
}

void World::Deactivate(Component& c, bool objectLeftHierarchy) {
  if (c._activeState) {
    c._activeState = false;
    Delist(c);
    Guarded([&] { c.OnDeactivated(); });
  }
  if (objectLeftHierarchy)
    for (auto* l : _listeners) l->OnHostDeactivated(c);
}

void World::SetObjectActive(GameObject& go, bool active) {
  if (go._activeSelf == active) return;
  go._activeSelf = active;
  Transform* parent = go._transform->Parent();
  UpdateHierarchyActive(go, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void World::UpdateHierarchyActive(GameObject& go, bool parentActive) {
  bool now = go._activeSelf && parentActive;
  if (now == go._activeInHierarchy) return;
  go._activeInHierarchy = now;
  // Hooks may add components or children: walk by index and re-read sizes.
  for (size_t i = 0; i < go._components.size(); ++i) {
    Component& c = *go._components[i];
    if (!c.IsAlive()) continue;
    if (now) {
      if (go._activeInHierarchy) Activate(c);
    } else {
      Deactivate(c, true);
    }
  }
  // The children as they are now (hooks may reparent them), on a stack the nested walks share.
  const auto& children = go._transform->Children();
  const size_t base = _activationWalk.size();
  _activationWalk.insert(_activationWalk.end(), children.begin(), children.end());
  const size_t end = _activationWalk.size();
  for (size_t i = base; i < end; ++i) UpdateHierarchyActive(_activationWalk[i]->GetGameObject(), go._activeInHierarchy);
  _activationWalk.resize(base);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  if (c._enabled == enabled) return;
  c._enabled = enabled;
  if (!c.GetGameObject().ActiveInHierarchy()) return;
  if (enabled) Activate(c);
  else Deactivate(c, false);
}

void World::OnReparented(GameObject& go, int oldScene) {
  (void)oldScene;
  ++_reparents;
  Transform* parent = go._transform->Parent();
  UpdateHierarchyActive(go, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void World::MoveToScene(GameObject& root, int sceneHandle) {
  SceneData* from = FindScene(root._sceneHandle);
  SceneData* to = FindScene(sceneHandle);
  if (to == nullptr) return;
  if (from != nullptr) std::erase(from->roots, &root);
  if (root._transform->Parent() == nullptr) to->roots.push_back(&root);
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->_sceneHandle = sceneHandle;
    for (Transform* t : g->_transform->Children()) stack.push_back(&t->GetGameObject());
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object._transform->Parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object.Name());
    return;
  }
  MoveToScene(object, _persistent->handle);
}

void World::Destroy(Object& object, float delaySeconds) {
  if (!object.IsAlive()) return;
  if (delaySeconds > 0) {
    _timedDestroys.push_back({Ref<Object>(&object), _time.time + static_cast<double>(delaySeconds)});
    return;
  }
  bool* requested = nullptr;
  if (auto* go = dynamic_cast<GameObject*>(&object)) requested = &go->_destroyRequested;
  else if (auto* c = dynamic_cast<Component*>(&object)) requested = &c->_destroyRequested;
  if (requested != nullptr) {
    if (*requested) return;
    *requested = true;
  }
  _pendingDestroys.emplace_back(&object);
}

void World::DestroyImmediate(Object& object) {
  if (object.IsAlive()) DestroyNow(object);
}

void World::ProcessDestroys() {
  // Those due are asked for in the order they were given, the rest keep theirs: one pass, however
  // many fall due in the same frame.
  size_t kept = 0;
  for (size_t i = 0; i < _timedDestroys.size(); ++i) {
    if (_timedDestroys[i].due <= _time.time + kTimeEpsilon) {
      if (Object* o = _timedDestroys[i].object.TryGet()) Destroy(*o);
    } else {
      if (kept != i) _timedDestroys[kept] = std::move(_timedDestroys[i]);
      ++kept;
    }
  }
  _timedDestroys.resize(kept);
  while (!_pendingDestroys.empty()) {
    // The list trades places with the room the last batch left, so the two keep their room.
    std::vector<Ref<Object>> batch = std::move(_destroySpare);
    batch.clear();
    batch.swap(_pendingDestroys);
    for (auto& ref : batch)
      if (Object* o = ref.TryGet()) DestroyNow(*o);
    batch.clear();
    _destroySpare = std::move(batch);
  }
}

class World::TeardownScope {
 public:
  explicit TeardownScope(World& w) : _w(w) { ++w._teardownDepth; }
  ~TeardownScope() {
    if (_w._teardownDepth > 1 || _w._destroysAfterTeardown.empty()) {
      --_w._teardownDepth;
      return;
    }
    // Each in the order asked for; those their hooks hold back join the end of the list.
    auto& held = _w._destroysAfterTeardown;
    for (size_t i = 0; i < held.size(); ++i)
      if (Object* o = held[i].TryGet()) _w.DestroyNow(*o);
    held.clear();
    --_w._teardownDepth;
  }
  TeardownScope(const TeardownScope&) = delete;
  TeardownScope& operator=(const TeardownScope&) = delete;

 private:
  World& _w;
};

// An object's own teardown, or one of its components', or a descendant's, under way.
bool World::HoldsTeardown(const GameObject& go) const {
  if (go._tearingDown) return true;
  for (const auto& c : go._components)
    if (c->_tearingDown) return true;
  for (const Transform* child : go._transform->Children())
    if (HoldsTeardown(child->GetGameObject())) return true;
  return false;
}

// A destroy asked for by a hook of a teardown is never a second teardown of the same thing: an object
// or component whose teardown is under way is left to it, and an object that holds one (an ancestor,
// or the object of a component going alone) goes as soon as the outermost teardown is over.
void World::DestroyNow(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    if (_teardownDepth > 0 && HoldsTeardown(*go)) {
      if (!go->_tearingDown) _destroysAfterTeardown.emplace_back(go);
      return;
    }
    DestroyTree(*go);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Error("A Transform cannot be destroyed on its own; destroy the object instead: " + c->Name());
      return;
    }
    if (c->_tearingDown) return;
    TeardownScope scope(*this);
    DestroyComponentNow(*c);
    auto& list = c->_gameObject->_components;
    std::erase_if(list, [&](const auto& p) { return p.get() == c; });
  }
}

void World::DestroyComponentNow(Component& c) {
  if (!c.IsAlive() || c._tearingDown) return;
  c._tearingDown = true;
  if (c._activeState) {
    c._activeState = false;
    Delist(c);
    Guarded([&] { c.OnDeactivated(); });
  }
  if (c._created) Guarded([&] { c.OnDestroyed(); });
  for (auto* l : _listeners) l->OnHostDestroyed(c);
  Delist(c);  // a hook may have enabled it again
  if (c._startQueued) {
    _startQueue[c._startPlace] = nullptr;
    c._startQueued = false;
  }
  if (c._registryIndex < _registry.size() && _registry[c._registryIndex] == &c) {
    _registry[c._registryIndex] = nullptr;
    _registryHasHoles = true;
  }
  c.MarkDead();
}

// A tree goes children first, the last one first, and a scene file makes each tree parent first, its
// children in order: on the way down a chain a teardown meets the objects made just after this one,
// in the order they were made, so their parts lie just after this one's in the object storage (on the
// way back it meets them again while they are still in the cache, and objects that are not chains go
// in the reverse of the order they were made, which the processor's own prefetch follows). Going down,
// the parts of the objects made next are asked for ahead, in three steps (the object, then what it
// points to, then what those point to), so their cache misses overlap instead of coming one after
// another; a root asks for the first few at once. A step down costs little beside a miss, so a scene
// going down asks four times as far ahead as a tree destroyed in play, whose guesses would only crowd
// the cache the frame is using. A wrong guess (objects made in another order) costs only the memory
// traffic. Inlined: a call the compiler sees has no effect would be dropped, prefetches and all.
[[gnu::always_inline]] inline void World::PrefetchDownTheTree(const GameObject& go, Reach reach) {
  const size_t near = reach == Reach::Scene ? 24 : 6;
  const size_t burst = reach == Reach::Scene ? 4 * near : 2 * near;
  const size_t place = go._worldPlace;
  const size_t after = _objects.size() - 1 - place;  // objects made after this one
  auto lines = [](const void* p, size_t bytes) {
    const auto first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
    for (uintptr_t line = first; line < reinterpret_cast<uintptr_t>(p) + bytes; line += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
  };
  auto parts = [&](const GameObject* g) {
    lines(g->_transform, Transform::kTeardownBytes);
    __builtin_prefetch(g->_life.get(), 1);
    __builtin_prefetch(g->_components.data(), 1);
  };
  if (go._transform->_parent == nullptr)
    for (size_t i = 1, last = std::min(burst, after); i <= last; ++i) {
      const GameObject* g = _objects[place + i].get();
      lines(g, sizeof(GameObject));
      parts(g);
    }
  if (4 * near <= after) lines(_objects[place + 4 * near].get(), sizeof(GameObject));
  if (2 * near <= after) parts(_objects[place + 2 * near].get());
  if (near <= after) __builtin_prefetch(_objects[place + near]->_transform->_children.data(), 1);
}

// Children before parents, from the last child back (each leaves its parent's list in one step);
// each object's components: OnDeactivated (when active), then OnDestroyed.
void World::DestroyTree(GameObject& go, Reach reach) {
  if (!go.IsAlive()) return;
  TeardownScope scope(*this);
  DestroyLiveTree(go, reach);
}

// From the last root back. One whose teardown is under way is left to it, one holding such a teardown
// goes once that is over (see DestroyNow); neither stays in the list.
void World::DestroyRoots(std::vector<GameObject*>& roots) {
  while (!roots.empty()) {
    GameObject& root = *roots.back();
    if (_teardownDepth > 0 && HoldsTeardown(root)) {
      if (!root._tearingDown) _destroysAfterTeardown.emplace_back(&root);
      roots.pop_back();
    } else {
      DestroyTree(root, Reach::Scene);
    }
  }
}

// A child in a live object's list is alive (an object leaves its parent's list before it is marked
// dead), so the way down reads no life token.
void World::DestroyLiveTree(GameObject& go, Reach reach) {
  go._destroyRequested = true;
  go._tearingDown = true;
  if (!go._transform->Children().empty()) PrefetchDownTheTree(go, reach);
  while (!go._transform->Children().empty()) DestroyLiveTree(go._transform->Children().back()->GetGameObject(), reach);
  // Transform last, so hooks can still read positions.
  for (size_t i = go._components.size(); i-- > 0;) {
    if (i >= go._components.size()) continue;
    Component* c = go._components[i].get();
    if (c != go._transform) DestroyComponentNow(*c);
  }
  // A hook may have added children or components meanwhile; they go too.
  while (!go._transform->Children().empty()) DestroyLiveTree(go._transform->Children().back()->GetGameObject(), reach);
  for (size_t i = 0; i < go._components.size(); ++i)  // a hook may add or destroy one
    if (Component* c = go._components[i].get(); c != go._transform) DestroyComponentNow(*c);
  DestroyComponentNow(*go._transform);

  if (go._transform->Parent() != nullptr) {
    go._transform->DetachFromParentList();
  } else if (SceneData* s = FindScene(go._sceneHandle)) {
    // Only a root is in its scene's list. A scene goes from its last root back: look from the end, so
    // that is one step, not a scan.
    auto& roots = s->roots;
    if (auto it = std::find(roots.rbegin(), roots.rend(), &go); it != roots.rend()) roots.erase(std::next(it).base());
  }
  go.MarkDead();
  // Frees the object and its components.
  const size_t place = go._worldPlace;
  if (place + 1 != _objects.size()) {
    std::swap(_objects[place], _objects.back());
    _objects[place]->_worldPlace = static_cast<uint32_t>(place);
  }
  _objects.pop_back();
}

void World::CompactRegistry() {
  if (!_registryHasHoles) return;
  CloseHoles(_registry, &Component::_registryIndex);
  _registryHasHoles = false;
}

void World::Enlist(Component& c) {
  if (!c.IsAlive()) return;
  for (int h = 0; h < Component::kFrameHookCount; ++h) {
    if ((c._frameHooks & (1u << h)) == 0 || c._hookPlace[h] != Component::kNotListed) continue;
    HookList& list = _hookLists[h];
    auto& entries = list.entries;
    // While the list's pass runs, the entry it visits moves with the entries (or their storage).
    const auto cursor = list.running ? static_cast<size_t>(list.visiting - entries.data()) : 0;
    auto moved = [&](size_t visited) {
      list.visiting = entries.data() + visited;
      list.moved = true;
    };
    if (entries.empty() || c._sequence > entries.back().sequence) {
      c._hookPlace[h] = static_cast<uint32_t>(entries.size());
      entries.push_back({c._sequence, &c});
      if (list.running) moved(cursor);
      continue;
    }
    auto at = std::lower_bound(entries.begin(), entries.end(), c._sequence,
                               [](const HookEntry& e, uint64_t s) { return e.sequence < s; });
    const auto index = static_cast<size_t>(at - entries.begin());
    if (at != entries.end() && at->sequence == c._sequence) {
      // Back in the frame it left: its place is still there.
      at->component = &c;
      c._hookPlace[h] = static_cast<uint32_t>(index);
    } else if (list.running) {
      // Back during this hook's own pass: in its place at once, so that it runs in this pass when
      // it comes after the component being visited, as it would have had it never left.
      entries.insert(at, {c._sequence, &c});
      for (size_t i = index; i < entries.size(); ++i)
        if (entries[i].component != nullptr) entries[i].component->_hookPlace[h] = static_cast<uint32_t>(i);
      moved(index <= cursor ? cursor + 1 : cursor);
    } else {
      c._hookPlace[h] = Component::kJoining | static_cast<uint32_t>(list.joining.size());
      list.joining.push_back({c._sequence, &c});
    }
  }
}

void World::Delist(Component& c) {
  for (int h = 0; h < Component::kFrameHookCount; ++h) {
    const uint32_t place = c._hookPlace[h];
    if (place == Component::kNotListed) continue;
    HookList& list = _hookLists[h];
    if ((place & Component::kJoining) != 0) list.joining[place & ~Component::kJoining].component = nullptr;
    else list.entries[place].component = nullptr;
    list.holes = true;
    c._hookPlace[h] = Component::kNotListed;
  }
}

// Empty places go, and the components that came back join in creation order: one pass over the list.
void World::Tidy(HookList& list) {
  if (!list.holes && list.joining.empty()) return;
  const int h = static_cast<int>(&list - _hookLists);
  auto bySequence = [](const HookEntry& a, const HookEntry& b) { return a.sequence < b.sequence; };
  std::erase_if(list.joining, [](const HookEntry& e) { return e.component == nullptr; });
  std::sort(list.joining.begin(), list.joining.end(), bySequence);
  std::erase_if(list.entries, [](const HookEntry& e) { return e.component == nullptr; });
  if (!list.joining.empty()) {
    const auto middle = static_cast<std::ptrdiff_t>(list.entries.size());
    list.entries.insert(list.entries.end(), list.joining.begin(), list.joining.end());
    std::inplace_merge(list.entries.begin(), list.entries.begin() + middle, list.entries.end(), bySequence);
    list.joining.clear();
  }
  for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i].component->_hookPlace[h] = static_cast<uint32_t>(i);
  list.holes = false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the frame

void World::RunPhase(FramePhase phase) {
  auto& hooks = _phaseHooks[static_cast<size_t>(phase)];
  for (size_t i = 0; i < hooks.size(); ++i) {
    auto fn = hooks[i].fn;  // a hook may add or remove hooks
    Guarded(fn);
  }
}

// Those queued by the pass's own hooks wait for the next one. Only the outermost pass takes its
// entries out of the queue, so a pass run from a hook leaves the places of the outer one as they are.
void World::RunStarts() {
  const size_t count = _startQueue.size();
  if (count == 0) return;
  ++_startsDepth;
  for (size_t i = 0; i < count; ++i) {
    Component* c = _startQueue[i];
    if (c == nullptr) continue;
    _startQueue[i] = nullptr;
    c->_startQueued = false;
    if (c->_started) continue;
    if (!c->_activeState) continue;  // queued again on its next activation
    c->_started = true;
    Enlist(*c);
    Guarded([&] { c->OnStart(); });
  }
  if (--_startsDepth > 0) return;
  CloseHoles(_startQueue, &Component::_startPlace);
}

// Components added during the pass have not started: they wait for the next one. The walk keeps
// its place and end in registers; only a component coming back during the pass (rare) moves them.
template <class Hook>
void World::RunHook(int hook, Hook call) {
  HookList& list = _hookLists[hook];
  if (!list.joining.empty()) Tidy(list);
  list.running = true;
  list.moved = false;
  HookEntry* at = list.entries.data();
  HookEntry* end = at + list.entries.size();
  for (; at != end; ++at) {
    Component* c = at->component;
    if (c == nullptr) continue;
    list.visiting = at;
    Guarded([&] { call(*c); });
    if (list.moved) [[unlikely]] {
      list.moved = false;
      at = list.visiting;
      end = list.entries.data() + list.entries.size();
    }
  }
  list.running = false;
}

void World::Step(float dt) {
  if (dt < 0) dt = 0;
  // 1. time
  _time.unscaledDeltaTime = std::min(dt, _time.maximumDeltaTime);
  _time.deltaTime = _time.unscaledDeltaTime * _time.timeScale;
  _time.time += static_cast<double>(_time.deltaTime);
  _time.unscaledTime += static_cast<double>(_time.unscaledDeltaTime);
  _time.realtimeSinceStartup += static_cast<double>(dt);
  _time.frameCount += 1;
  // 2. input, 3. scene operations
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::SceneOperations);
  // 4. OnStart
  RunStarts();
  // 5. physics steps, catching up at most maximumDeltaTime of scaled time a frame: a slow frame
  // (or a large time scale) makes the simulation fall behind rather than spiral into ever longer frames
  _time.fixedAccumulator += static_cast<double>(std::min(_time.deltaTime, _time.maximumDeltaTime));
  const double fixed = static_cast<double>(_time.fixedDeltaTime);
  const float frameDelta = _time.deltaTime;
  while (fixed > 0 && _time.fixedAccumulator + 1e-9 >= fixed) {
    _time.fixedAccumulator -= fixed;
    _time.fixedTime += fixed;
    _time.inFixedStep = true;
    _time.deltaTime = _time.fixedDeltaTime;
    RunPhase(FramePhase::FixedStepBegin);
    RunHook(kPhysicsStepList, [](Component& c) { c.OnPhysicsStep(); });
    RunPhase(FramePhase::PhysicsSimulation);
    RunPhase(FramePhase::FixedStepEnd);
    _time.inFixedStep = false;
    _time.deltaTime = frameDelta;
  }
  // 6. update
  RunPhase(FramePhase::UpdateBegin);
  RunHook(kFrameUpdateList, [](Component& c) { c.OnFrameUpdate(); });
  RunPhase(FramePhase::UpdateEnd);
  // 7. late update
  RunHook(kLateFrameUpdateList, [](Component& c) { c.OnLateFrameUpdate(); });
  RunPhase(FramePhase::LateUpdateEnd);
  // 8. UI layout, then render
  RunPhase(FramePhase::UiLayout);
  RunPhase(FramePhase::Render);
  // 9. end of frame
  RunPhase(FramePhase::EndOfFrame);
  ProcessDestroys();
  CompactRegistry();
  for (HookList& list : _hookLists) Tidy(list);
}

void World::AppPause(bool paused) {
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _registry[i]; c != nullptr && c->IsAlive()) Guarded([&] { c->OnAppPause(paused); });
}

void World::Quit() {
  if (_quit) return;
  _quit = true;
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _registry[i]; c != nullptr && c->IsAlive()) Guarded([&] { c->OnAppQuit(); });
  while (!_scenes.empty()) DestroyScene(_scenes.front()->handle);
  DestroyRoots(_persistent->roots);
  _pendingDestroys.clear();
  _timedDestroys.clear();
  CompactRegistry();
}

World::HookId World::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
  HookId id = _nextHookId++;
  _phaseHooks[static_cast<size_t>(phase)].push_back({id, std::move(fn)});
  return id;
}

void World::RemovePhaseHook(HookId id) {
  for (auto& list : _phaseHooks) std::erase_if(list, [&](const PhaseHook& h) { return h.id == id; });
}

void World::AddLifecycleListener(ILifecycleListener* listener) { _listeners.push_back(listener); }
void World::RemoveLifecycleListener(ILifecycleListener* listener) { std::erase(_listeners, listener); }

// ---------------------------------------------------------------------------------------------
// [SECTION] hierarchy text

void World::DescribeObject(const GameObject& go, int depth, std::string& out) const {
  out.append(static_cast<size_t>(depth) * 2 + 2, ' ');
  out += go.Name();
  if (!go.ActiveSelf()) out += " (inactive)";
  out += '\n';
  for (Transform* child : go.GetTransform().Children()) DescribeObject(child->GetGameObject(), depth + 1, out);
}

std::string World::DescribeHierarchy() const {
  std::string out;
  auto describe = [&](const SceneData& s) {
    out += "Scene \"" + s.name + "\"";
    if (!s.path.empty()) out += " (" + s.path + ")";
    if (s.handle == _activeScene) out += " [active]";
    if (!s.loaded) out += " [loading]";
    out += '\n';
    for (const GameObject* root : s.roots) DescribeObject(*root, 0, out);
  };
  for (auto& s : _scenes) describe(*s);
  describe(*_persistent);
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shorthands and Time

void Destroy(Object& object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object& object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }

float Time::DeltaTime() { return World::Current().Time().deltaTime; }
float Time::UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
float Time::TimeScale() { return World::Current().Time().timeScale; }
void Time::SetTimeScale(float scale) {
  World::Current().Time().timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}
float Time::FixedDeltaTime() { return World::Current().Time().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0) World::Current().Time().fixedDeltaTime = seconds;
}
double Time::CurrentTime() { return World::Current().Time().time; }
double Time::UnscaledTime() { return World::Current().Time().unscaledTime; }
double Time::FixedTime() { return World::Current().Time().fixedTime; }
double Time::RealtimeSinceStartup() { return World::Current().Time().realtimeSinceStartup; }
int Time::FrameCount() { return World::Current().Time().frameCount; }
bool Time::InFixedStep() { return World::Current().Time().inFixedStep; }

}  // namespace engine
