#pragma once
// The world's timed-sequence runner behind StartRoutine / StopRoutine (made on first use).
//
// Resume points in the frame: physics-step waits at FixedStepEnd (after each step's simulation),
// next frame, seconds and finished loads at UpdateEnd (after OnFrameUpdate), end of frame at
// EndOfFrame (before deferred destroys). Sequences end with their host's deactivation or destruction.
#include <cstddef>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"

namespace engine {

class RoutineScheduler final : public IWorldService, public ILifecycleListener {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler() override;

  static RoutineScheduler& Get();  // the current world's

  RoutineHandle Start(Component& host, Routine routine);
  void Stop(RoutineHandle handle);
  void Stop(Component& host, const Routine& routine);
  void StopAll(Component& host);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;  // sequences not yet ended

  void OnHostDeactivated(Component& component) override { StopAll(component); }
  void OnHostDestroyed(Component& component) override {
    StopAll(component);
    _byHost.erase(&component);
  }

 private:
  struct Sequence {
    uint64_t id = 0;
    const Component* host = nullptr;
    std::vector<std::shared_ptr<detail::RoutineFrame>> stack;  // the root first, nested ones above
    std::coroutine_handle<detail::RoutinePromise> top;          // stack.back()'s, read every step
    detail::RoutineWait wait = detail::RoutineWait::NextFrame;
    int frame = 0;    // next frame: the frame it yielded in
    double due = 0;   // seconds: scaled time to go on at
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<detail::RoutineFrame> elsewhere;  // a nested routine that another sequence drives
    bool listed = false;
    bool running = false;
    bool ended = false;
  };

  void Advance(Sequence& s);
  void End(Sequence& s);
  void ReleaseFrames(Sequence& s);
  void Forget(Sequence& s);
  bool Ready(const Sequence& s) const;
  void RunList(std::vector<Sequence*>& list, std::vector<Sequence*>& batch, bool checkReady);
  void SweepEnded(std::vector<Sequence*>& list);
  void List(Sequence& s, std::vector<Sequence*>& list);

  using Sequences = std::unordered_map<uint64_t, std::unique_ptr<Sequence>>;

  World& _world;
  uint64_t _nextId = 1;
  Sequences _sequences;
  // Forgotten sequences, each in its map node and with its stack's room, for the next start: a
  // routine started in steady play allocates nothing here.
  std::vector<Sequences::node_type> _spare;
  // A host's list stays (empty) while it lives, so that its next routine finds it. The lists and
  // their map nodes come from a pool that keeps what a destroyed host gave back: a host's first
  // routine takes memory from the heap only when the pool has to grow.
  std::pmr::unsynchronized_pool_resource _hostLists;
  std::pmr::unordered_map<const Component*, std::pmr::vector<Sequence*>> _byHost{&_hostLists};
  std::vector<Sequence*> _fixed, _update, _endOfFrame, _batch;
  bool _fixedHasEnded = false;  // physics steps may not run (time scale 0): swept at the end of frame
  std::vector<World::HookId> _hooks;
};

}  // namespace engine
