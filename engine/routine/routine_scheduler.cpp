#include "engine/routine/routine_scheduler.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // a due time this close counts as reached (float frame times)
}

RoutineScheduler::RoutineScheduler(World& world) : _world(world) {
  // Room for the routines a level keeps running at once, taken before play (the lists trade their
  // room as each pass swaps its list with the batch).
  constexpr size_t kRoutinesAtOnce = 256;
  for (auto* list : {&_fixed, &_update, &_endOfFrame, &_batch}) list->reserve(kRoutinesAtOnce);
  _spare.reserve(kRoutinesAtOnce);
  // Sequences made ahead (a map node each, with room for a nested routine on its stack), so that the
  // first routines of a burst (a zone's tiles rising at once) find one waiting.
  constexpr size_t kSequencesMadeAhead = 128;
  _sequences.reserve(kRoutinesAtOnce);  // buckets for as many running at once as the lists hold
  for (size_t i = 0; i < kSequencesMadeAhead; ++i) {
    auto made = _sequences.emplace(i, std::make_unique<Sequence>()).first;
    made->second->stack.reserve(2);
    _spare.push_back(_sequences.extract(made));
  }
  _hooks.push_back(world.AddPhaseHook(FramePhase::FixedStepEnd, [this] { RunList(_fixed, _batch, false); }));
  _hooks.push_back(world.AddPhaseHook(FramePhase::UpdateEnd, [this] { RunList(_update, _batch, true); }));
  _hooks.push_back(world.AddPhaseHook(FramePhase::EndOfFrame, [this] {
    RunList(_endOfFrame, _batch, false);
    if (_fixedHasEnded) SweepEnded(_fixed);
  }));
  world.AddLifecycleListener(this);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto id : _hooks) _world.RemovePhaseHook(id);
  _world.RemoveLifecycleListener(this);
  // Frames go here; their locals' destructors may not start routines any more.
  auto sequences = std::move(_sequences);
  _sequences.clear();
  for (auto& [id, s] : sequences)
    for (auto& f : s->stack) f->handle.promise().inSequence = false;
  sequences.clear();
}

RoutineScheduler& RoutineScheduler::Get() { return World::Current().GetService<RoutineScheduler>(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] starting and stopping

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!host.IsAlive()) ThrowMissingReference("Component");
  if (!routine.IsValid()) throw std::invalid_argument("StartRoutine needs a routine");
  if (!host.GetGameObject().ActiveInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + host.GetGameObject().Name() +
               "' is inactive");
    return {};
  }
  auto& promise = routine.Frame()->handle.promise();
  if (promise.inSequence) {
    Log::Error("Routine couldn't be started on '" + host.GetGameObject().Name() + "': it is already running");
    return {};
  }
  const uint64_t id = _nextId++;
  Sequence* made = nullptr;
  if (!_spare.empty()) {
    auto node = std::move(_spare.back());
    _spare.pop_back();
    node.key() = id;
    made = node.mapped().get();
    _sequences.insert(std::move(node));
  } else {
    made = _sequences.emplace(id, std::make_unique<Sequence>()).first->second.get();
  }
  Sequence& s = *made;
  s.id = id;
  s.host = &host;
  promise.inSequence = true;
  s.stack.push_back(routine.Frame());
  s.top = s.stack.back()->handle;
  _byHost[&host].push_back(&s);
  const RoutineHandle handle(s.id);
  Advance(s);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = _sequences.find(handle.Id());
  if (it != _sequences.end()) End(*it->second);
}

void RoutineScheduler::Stop(Component& host, const Routine& routine) {
  auto it = _byHost.find(&host);
  if (it == _byHost.end() || !routine.IsValid()) return;
  for (Sequence* s : it->second)
    if (!s->ended && s->stack.front() == routine.Frame()) {
      End(*s);
      return;
    }
}

void RoutineScheduler::StopAll(Component& host) {
  auto it = _byHost.find(&host);
  if (it == _byHost.end() || it->second.empty()) return;
  std::pmr::vector<Sequence*> list(&_hostLists);
  list.swap(it->second);  // End finds none of them in the host's list
  for (Sequence* s : list) End(*s);
  // The list's room goes back to the host (ending may have started routines elsewhere: look again).
  list.clear();
  if (auto again = _byHost.find(&host); again != _byHost.end() && again->second.empty()) again->second.swap(list);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = _sequences.find(handle.Id());
  return it != _sequences.end() && !it->second->ended;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(_sequences.begin(), _sequences.end(), [](const auto& p) { return !p.second->ended; }));
}

// Ends a sequence: its frames are let go at once (unless a step is executing: then when it returns);
// the record itself goes when no wait list points at it.
void RoutineScheduler::End(Sequence& s) {
  if (s.ended) return;
  s.ended = true;
  if (auto it = _byHost.find(s.host); it != _byHost.end()) std::erase(it->second, &s);
  if (s.running) return;
  if (s.listed) {
    if (s.wait == detail::RoutineWait::FixedUpdate) _fixedHasEnded = true;
    ReleaseFrames(s);
  } else {
    ReleaseFrames(s);
    Forget(s);
  }
}

void RoutineScheduler::ReleaseFrames(Sequence& s) {
  std::vector<std::shared_ptr<detail::RoutineFrame>> stack;
  stack.swap(s.stack);
  s.top = {};
  for (auto& f : stack) f->handle.promise().inSequence = false;
  s.operation.reset();
  s.elsewhere.reset();
  stack.clear();  // frames whose last Routine copy is gone are destroyed here
  if (s.stack.empty()) s.stack.swap(stack);  // the stack's room stays with the sequence
}

void RoutineScheduler::Forget(Sequence& s) {
  auto node = _sequences.extract(s.id);
  if (node.empty()) return;
  Sequence& spare = *node.mapped();
  spare.stack.clear();
  spare.top = {};
  spare.host = nullptr;
  spare.wait = detail::RoutineWait::NextFrame;
  spare.frame = 0;
  spare.due = 0;
  spare.operation.reset();
  spare.elsewhere.reset();
  spare.listed = spare.running = spare.ended = false;
  _spare.push_back(std::move(node));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stepping

// Runs steps until the sequence waits or ends. The sequence is in no wait list while this runs.
void RoutineScheduler::Advance(Sequence& s) {
  s.running = true;
  while (!s.ended && !s.stack.empty()) {
    auto h = s.top;
    if (!h.done()) h.resume();
    auto& p = h.promise();
    if (p.failure) {
      Log::Exception(std::exchange(p.failure, nullptr));
      if (p.guarded && s.stack.size() > 1) {  // only the guarded nested routine ends
        p.inSequence = false;
        s.stack.pop_back();
        s.top = s.stack.back()->handle;
        continue;
      }
      break;  // the whole sequence ends with the failing step
    }
    if (s.ended) break;  // stopped from inside its own step
    if (h.done()) {
      p.inSequence = false;
      s.stack.pop_back();  // the outer one goes on at once
      s.top = s.stack.empty() ? std::coroutine_handle<detail::RoutinePromise>() : s.stack.back()->handle;
      continue;
    }
    s.wait = p.wait;
    switch (p.wait) {
      case detail::RoutineWait::Nested: {
        auto nested = std::move(p.nested);
        if (nested->handle.done()) continue;
        if (nested->handle.promise().inSequence) {  // driven by another sequence: wait for its end
          s.elsewhere = std::move(nested);
          List(s, _update);
          break;
        }
        nested->handle.promise().inSequence = true;
        s.top = nested->handle;
        s.stack.push_back(std::move(nested));
        continue;
      }
      case detail::RoutineWait::NextFrame:
        s.frame = _world.Time().frameCount;
        List(s, _update);
        break;
      case detail::RoutineWait::Seconds:
        s.due = _world.Time().time + static_cast<double>(p.seconds);
        List(s, _update);
        break;
      case detail::RoutineWait::Operation:
        s.operation = std::move(p.operation);
        List(s, _update);
        break;
      case detail::RoutineWait::FixedUpdate:
        List(s, _fixed);
        break;
      case detail::RoutineWait::EndOfFrame:
        List(s, _endOfFrame);
        break;
    }
    s.running = false;
    return;
  }
  // Finished, failed or stopped.
  s.running = false;
  if (!s.ended) {
    End(s);  // not listed, not running: releases and forgets
    return;
  }
  ReleaseFrames(s);
  Forget(s);
}

void RoutineScheduler::List(Sequence& s, std::vector<Sequence*>& list) {
  s.listed = true;
  list.push_back(&s);
}

bool RoutineScheduler::Ready(const Sequence& s) const {
  switch (s.wait) {
    case detail::RoutineWait::NextFrame: return _world.Time().frameCount > s.frame;
    case detail::RoutineWait::Seconds: return _world.Time().time + kTimeEpsilon >= s.due;
    case detail::RoutineWait::Operation: return s.operation->IsDone();
    case detail::RoutineWait::Nested: return s.elsewhere->handle.done();
    default: return true;
  }
}

void RoutineScheduler::RunList(std::vector<Sequence*>& list, std::vector<Sequence*>& batch, bool checkReady) {
  if (list.empty()) return;
  batch.swap(list);  // waits made while this pass runs belong to the next pass
  for (Sequence* s : batch) {
    if (s->ended) {
      Forget(*s);
      continue;
    }
    if (checkReady && !Ready(*s)) {
      list.push_back(s);
      continue;
    }
    s->listed = false;
    s->operation.reset();
    s->elsewhere.reset();
    Advance(*s);
  }
  batch.clear();
}

void RoutineScheduler::SweepEnded(std::vector<Sequence*>& list) {
  _fixedHasEnded = false;
  std::erase_if(list, [this](Sequence* s) {
    if (!s->ended) return false;
    Forget(*s);
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shorthands

void ReserveRoutines(const Routine& sample, std::size_t count) {
  if (!sample.IsValid()) return;
  // A frame's shared owner is a counted block holding one handle: it fits the pool's smallest blocks.
  static_assert(sizeof(detail::RoutineFrame) + 4 * sizeof(void*) <= detail::BlockPool::kSizeClass);
  const std::size_t frame = sample.Frame()->handle.promise().frameBytes;
  const bool oneClass = frame <= detail::BlockPool::kSizeClass;  // the frame's blocks and the owner's are alike
  detail::BlockPool::Reserve(frame, oneClass ? 2 * count : count);
  if (!oneClass) detail::BlockPool::Reserve(detail::BlockPool::kSizeClass, count);
}

RoutineHandle StartRoutine(Component& host, Routine routine) { return RoutineScheduler::Get().Start(host, std::move(routine)); }
void StopRoutine(RoutineHandle handle) {
  if (World* w = World::TryCurrent()) w->GetService<RoutineScheduler>().Stop(handle);
}
void StopRoutine(Component& host, const Routine& routine) { RoutineScheduler::Get().Stop(host, routine); }
void StopAllRoutines(Component& host) {
  if (World* w = World::TryCurrent())
    if (auto* s = w->TryGetService<RoutineScheduler>()) s->StopAll(host);
}
bool IsRoutineRunning(RoutineHandle handle) {
  World* w = World::TryCurrent();
  auto* s = w != nullptr ? w->TryGetService<RoutineScheduler>() : nullptr;
  return s != nullptr && s->IsRunning(handle);
}

}  // namespace engine
