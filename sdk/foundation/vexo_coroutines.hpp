#pragma once
// The SDK's host for timed sequences (`VexoCoroutines`), its static facade (`VexoCoroutine`) and its
// first-in-first-out queue (`VexoCoroutineQueue`). All main thread.
#include <deque>
#include <functional>

#include "engine/routine/routine.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoCoroutines : public VexoSingleton<VexoCoroutines> {
 public:
  engine::RoutineHandle StartCoroutine(engine::Routine routine);
  // Stops the sequence started from that same routine object; another object stops nothing.
  void Stop(const engine::Routine& routine);

  // Runs `action` once the instruction's wait is over.
  template <class Instruction>
  engine::RoutineHandle StartInstruction(Instruction instruction, std::function<void()> action) {
    return StartCoroutine(RunActionAfterInstruction(instruction, std::move(action)));
  }

 private:
  template <class Instruction>
  static engine::Routine RunActionAfterInstruction(Instruction instruction, std::function<void()> action) {
    co_yield instruction;
    if (action) action();
  }
};

class VexoCoroutineQueue : public VexoSingleton<VexoCoroutineQueue> {
 public:
  void AddCoroutine(engine::Routine routine) { _coroutineQueue.push_back(std::move(routine)); }
  size_t QueuedCount() const { return _coroutineQueue.size(); }

 protected:
  void OnCreate() override;

 private:
  engine::Routine CoroutineLoop();
  std::deque<engine::Routine> _coroutineQueue;
};

// Static facade: each call goes to `VexoSingleton<VexoCoroutines>::Instance()`. While the host type is
// closing (after quit) there is no host: the call throws engine::MissingReferenceError.
class VexoCoroutine {
 public:
  static engine::RoutineHandle Start(engine::Routine routine);
  static void Stop(const engine::Routine& routine);
  static void AddCoroutineToQueue(engine::Routine routine);
  static engine::RoutineHandle WaitForEndOfFrame(std::function<void()> action);
  static engine::RoutineHandle WaitForFixedUpdate(std::function<void()> action);
  // Scaled seconds: never fires while the time scale is 0.
  static engine::RoutineHandle WaitForSeconds(float seconds, std::function<void()> action);
  // A uniformly random wait between min and max, both included.
  static engine::RoutineHandle WaitForSecondsRandom(float min, float max, std::function<void()> action);

 private:
  static VexoCoroutines& Host();
};

}  // namespace vexo
