#include "sdk/foundation/vexo_coroutines.hpp"

#include "engine/app/random.hpp"

namespace vexo {

engine::RoutineHandle VexoCoroutines::StartCoroutine(engine::Routine routine) {
  return engine::StartRoutine(*this, std::move(routine));
}

void VexoCoroutines::Stop(const engine::Routine& routine) { engine::StopRoutine(*this, routine); }

void VexoCoroutineQueue::OnCreate() {
  VexoSingleton::OnCreate();
  engine::StartRoutine(*this, CoroutineLoop());
}

// At most one queued routine runs at a time, in order of arrival; an empty queue is looked at once
// per frame, at its end; after a routine ends the next one starts at once. A queued routine that
// throws is logged and the queue goes on with the next one.
engine::Routine VexoCoroutineQueue::CoroutineLoop() {
  while (true) {
    if (SApplicationIsQuitting) co_return;
    if (!_coroutineQueue.empty()) {
      // A named value, not a temporary: g++ 12 destroys temporaries of a co_yield twice.
      engine::GuardedRoutine next{std::move(_coroutineQueue.front())};
      _coroutineQueue.pop_front();
      co_yield next;  // a failing routine does not end the queue
    } else {
      co_yield engine::WaitForEndOfFrame{};
    }
  }
}

VexoCoroutines& VexoCoroutine::Host() {
  VexoCoroutines* host = VexoSingleton<VexoCoroutines>::Instance();
  if (host == nullptr) throw engine::MissingReferenceError("VexoCoroutines: no timed-sequence host (the application is closing)");
  return *host;
}

engine::RoutineHandle VexoCoroutine::Start(engine::Routine routine) { return Host().StartCoroutine(std::move(routine)); }
void VexoCoroutine::Stop(const engine::Routine& routine) { Host().Stop(routine); }

void VexoCoroutine::AddCoroutineToQueue(engine::Routine routine) {
  VexoCoroutineQueue* queue = VexoSingleton<VexoCoroutineQueue>::Instance();
  if (queue == nullptr) throw engine::MissingReferenceError("VexoCoroutineQueue: no queue (the application is closing)");
  queue->AddCoroutine(std::move(routine));
}

engine::RoutineHandle VexoCoroutine::WaitForEndOfFrame(std::function<void()> action) {
  return Host().StartInstruction(engine::WaitForEndOfFrame{}, std::move(action));
}
engine::RoutineHandle VexoCoroutine::WaitForFixedUpdate(std::function<void()> action) {
  return Host().StartInstruction(engine::WaitForFixedUpdate{}, std::move(action));
}
engine::RoutineHandle VexoCoroutine::WaitForSeconds(float seconds, std::function<void()> action) {
  return Host().StartInstruction(engine::WaitForSeconds{seconds}, std::move(action));
}
engine::RoutineHandle VexoCoroutine::WaitForSecondsRandom(float min, float max, std::function<void()> action) {
  return WaitForSeconds(engine::Random::Range(min, max), std::move(action));
}

}  // namespace vexo
