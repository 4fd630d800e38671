#pragma once
// The world: every scene, object and component of a run, the frame, and world-scoped services.
//
// One world is current at a time (the game's, or a test's). The frame order, which every subsystem may
// rely on, is documented at `Step` and in docs/engine.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Points of the frame where engine modules (input, scenes, routines, tasks, physics, render) run.
enum class FramePhase {
  Input,            // 2: input devices take this frame's state
  SceneOperations,  // 3: requested loads and unloads complete
  FixedStepBegin,   // 5: before OnPhysicsStep (fixed-step task continuations)
  PhysicsSimulation,// 5: after OnPhysicsStep (simulation and triggers)
  FixedStepEnd,     // 5: routines waiting for the physics step
  UpdateBegin,      // 6: main-thread and update-timing task continuations
  UpdateEnd,        // 6: routines waiting for the next frame, seconds or a load
  LateUpdateEnd,    // 7: late-timing task continuations
  UiLayout,         // 8: the UI is laid out, before anything draws it (engine/ui)
  Render,           // 8
  EndOfFrame,       // 9: routines waiting for the end of the frame (before deferred destroys)
  Count
};

// Told about lifecycle events that engine modules must react to (routines end with their host; the
// built-in player keeps its lists of what lies in the level).
class ILifecycleListener {
 public:
  virtual ~ILifecycleListener() = default;
  // A component was added to an object (before its creation hooks run).
  virtual void OnComponentAdded(Component& /*component*/) {}
  virtual void OnHostDeactivated(Component& component) = 0;  // its object left the active hierarchy
  virtual void OnHostDestroyed(Component& component) = 0;
};

class IWorldService {
 public:
  virtual ~IWorldService() = default;
};

struct SceneData {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool loaded = false;
  bool persistent = false;
  bool implicit = false;  // made for objects created before any scene was loaded
  std::vector<GameObject*> roots;
};

// A world's identity: never reused within a process, unlike the world's address (the next world may be
// allocated where the last one was freed). 0 names no world.
using WorldId = uint64_t;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; throws std::logic_error when there is none.
  static World& Current();
  static World* TryCurrent();
  // The current world's identity, or 0 when there is none.
  static WorldId CurrentId();
  // The live world with this identity, or nullptr once it has ended (or for 0).
  static World* Find(WorldId id);

  // This world's identity: a store that follows a world keeps this, never the world's address.
  WorldId Id() const { return _id; }

  // ---- scenes (the scene manager drives loading; these are the containers) ----
  SceneData& CreateScene(std::string name, std::string path, int buildIndex);
  SceneData* FindScene(int handle);
  const SceneData* FindScene(int handle) const;
  // Loaded and loading scenes in load order, without the persistent scene.
  std::vector<SceneData*> Scenes();
  SceneData& PersistentScene() { return *_persistent; }
  Scene ActiveScene() const { return Scene(_activeScene); }
  void SetActiveSceneHandle(int handle) { _activeScene = handle; }
  // Destroys every object of the scene at once (hooks run), then forgets the scene.
  void DestroyScene(int handle);
  // The two halves of DestroyScene, for an unload that raises its event in between.
  void ClearScene(int handle);
  void RemoveScene(int handle);
  // New objects go to this scene while the scope lives (a scene's builder and its hooks).
  class CreationScope {
   public:
    CreationScope(World& w, int sceneHandle);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

   private:
    World& _w;
    int _previous;
  };
  // Creation hooks of components added while the scope lives run when it ends, in creation order.
  class DeferHooksScope {
   public:
    explicit DeferHooksScope(World& w);
    ~DeferHooksScope();
    DeferHooksScope(const DeferHooksScope&) = delete;
    DeferHooksScope& operator=(const DeferHooksScope&) = delete;

   private:
    World& _w;
  };

  // ---- objects ----
  GameObject& CreateGameObject(std::string name);
  void Destroy(Object& object, float delaySeconds = 0);
  // Asked for from a hook of a teardown under way, an object or component that teardown is tearing
  // down is left to it, and an object holding it (an ancestor, the object of a component going
  // alone) goes as soon as the outermost teardown ends: every hook is told once.
  void DestroyImmediate(Object& object);
  void DontDestroyOnLoad(GameObject& object);
  // Components in creation order (dead slots are null until the end of the frame).
  const std::vector<Component*>& ComponentsInCreationOrder() const { return _registry; }
  size_t LiveObjectCount() const { return _objects.size(); }

  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const {
    for (Component* c : _registry)
      if (c != nullptr && c->IsAlive() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : _registry)
      if (c != nullptr && c->IsAlive() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  // ---- the frame ----
  // Runs one frame with `dt` real seconds:
  //  1 time  2 input  3 scene operations  4 OnStart  5 physics steps (fixed-step tasks, OnPhysicsStep,
  //  simulation, physics routines)  6 update (tasks, OnFrameUpdate, routines)  7 late update
  //  (OnLateFrameUpdate, late tasks)  8 render  9 end of frame (routines, deferred destroys).
  void Step(float dt);
  TimeState& Time() { return _time; }
  const TimeState& Time() const { return _time; }

  // Deterministic stepping (tests, the headless runner): before each frame's update the world waits
  // for work handed to worker threads, so the same inputs give the same frames.
  void SetDeterministic(bool on) { _deterministic = on; }
  bool IsDeterministic() const { return _deterministic; }

  // Sends OnAppPause(paused) to every live component.
  void AppPause(bool paused);
  // Sends OnAppQuit to every live component, then destroys everything. The world stays usable.
  void Quit();
  bool HasQuit() const { return _quit; }

  // ---- module hooks ----
  using HookId = size_t;
  HookId AddPhaseHook(FramePhase phase, std::function<void()> fn);
  void RemovePhaseHook(HookId id);
  void AddLifecycleListener(ILifecycleListener* listener);
  void RemoveLifecycleListener(ILifecycleListener* listener);

  // A world-scoped service of type S, made on first use with S(World&); destroyed with the world
  // after every object, in reverse order of creation.
  template <class S>
  S& GetService() {
    auto it = _serviceIndex.find(typeid(S));
    if (it != _serviceIndex.end()) return static_cast<S&>(*_services[it->second]);
    auto service = std::make_unique<S>(*this);
    S& ref = *service;
    _serviceIndex.emplace(typeid(S), _services.size());
    _services.push_back(std::move(service));
    return ref;
  }
  template <class S>
  S* TryGetService() {
    auto it = _serviceIndex.find(typeid(S));
    return it == _serviceIndex.end() ? nullptr : static_cast<S*>(_services[it->second].get());
  }

  // The scene tree as text: one line per object, indented by depth, inactive objects marked.
  std::string DescribeHierarchy() const;

  // ---- used by GameObject, Component and Transform ----
  void RegisterComponent(Component& c);
  void SetObjectActive(GameObject& go, bool active);
  void SetComponentEnabled(Component& c, bool enabled);
  void OnReparented(GameObject& go, int oldScene);
  void MoveToScene(GameObject& root, int sceneHandle);
  // Changes whenever an object gets a new parent (what a physics body lookup depends on).
  uint64_t ReparentCount() const { return _reparents; }

 private:
  friend class GameObject;
  void Activate(Component& c);
  void Deactivate(Component& c, bool objectLeftHierarchy);
  void UpdateHierarchyActive(GameObject& go, bool parentActive);
  void RunPhase(FramePhase phase);
  void RunStarts();
  // Each per-frame hook has its list of the started, active and enabled components that have it, in
  // creation order; a pass visits that list only. Components join as they start or come back, and
  // leave as they are disabled, deactivated or destroyed (their place is emptied at once and
  // compacted at the end of the frame).
  struct HookEntry {
    uint64_t sequence;
    Component* component;  // null where one left
  };
  struct HookList {
    std::vector<HookEntry> entries;  // by sequence
    std::vector<HookEntry> joining;  // came back since the last pass, out of order
    bool holes = false;
    bool running = false;
    bool moved = false;              // the entries moved while running (one came back)
    HookEntry* visiting = nullptr;  // the entry being visited while running
  };
  void Enlist(Component& c);
  void Delist(Component& c);
  void Tidy(HookList& list);
  template <class Hook>
  void RunHook(int hook, Hook call);
  void ProcessDestroys();
  void DestroyNow(Object& object);
  // How far ahead a teardown asks for the objects it will meet: a tree destroyed in play, or a whole
  // scene (or the world) going down.
  enum class Reach { Tree, Scene };
  void DestroyTree(GameObject& go, Reach reach = Reach::Tree);
  void DestroyLiveTree(GameObject& go, Reach reach);
  void PrefetchDownTheTree(const GameObject& go, Reach reach);
  // Counts a teardown under way; the outermost one's end destroys what the teardowns held back.
  class TeardownScope;
  bool HoldsTeardown(const GameObject& go) const;
  void DestroyRoots(std::vector<GameObject*>& roots);
  void DestroyComponentNow(Component& c);
  void CompactRegistry();
  int CreationTargetScene();
  void DescribeObject(const GameObject& go, int depth, std::string& out) const;

  std::vector<std::unique_ptr<SceneData>> _scenes;
  std::unique_ptr<SceneData> _persistent;
  int _activeScene = 0;
  int _nextSceneHandle = 1;
  int _creationScene = 0;  // 0: the active scene

  // Every live object; each knows its place (an object leaves by the last one taking its place: one
  // step, and in a teardown, which goes in reverse creation order, the last one is the one leaving).
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _registry;
  bool _registryHasHoles = false;
  uint64_t _nextSequence = 1;
  uint64_t _reparents = 0;
  HookList _hookLists[Component::kFrameHookCount];
  // Components waiting for OnStart, in the order they were queued; a destroyed one leaves a null.
  std::vector<Component*> _startQueue;
  int _startsDepth = 0;  // RunStarts passes under way (a hook may step the world)
  std::vector<Transform*> _activationWalk;  // children being walked by UpdateHierarchyActive, nested calls on top
  int _deferHooksDepth = 0;
  std::vector<Ref<Component>> _deferredCreation;
  std::vector<Ref<Component>> _deferredSpare;  // the last deferred list's room, for the next one

  struct TimedDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<Ref<Object>> _pendingDestroys;
  std::vector<Ref<Object>> _destroySpare;  // the last batch's room, for the next one
  std::vector<TimedDestroy> _timedDestroys;
  int _teardownDepth = 0;
  // Asked for while a teardown within their tree was under way: they go when the outermost ends.
  std::vector<Ref<Object>> _destroysAfterTeardown;

  TimeState _time;
  bool _quit = false;
  bool _deterministic = false;

  struct PhaseHook {
    HookId id;
    std::function<void()> fn;
  };
  std::vector<PhaseHook> _phaseHooks[static_cast<size_t>(FramePhase::Count)];
  HookId _nextHookId = 1;
  std::vector<ILifecycleListener*> _listeners;

  std::unordered_map<std::type_index, size_t> _serviceIndex;
  std::vector<std::unique_ptr<IWorldService>> _services;

  World* _previousCurrent = nullptr;
  WorldId _id;
};

// Shorthands on the current world.
void Destroy(Object& object, float delaySeconds = 0);
void DestroyImmediate(Object& object);
void DontDestroyOnLoad(GameObject& object);
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
  return World::Current().FindFirstObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
