#include "sdk/foundation/vexo_engine_update_loop.hpp"

#include "engine/core/run_state.hpp"
#include "sdk/foundation/vexo_behavior.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

VexoBehaviorSlot::~VexoBehaviorSlot() { VexoEngineUpdateLoop::Forget(*this); }

// The queue lists behaviours of one run: a reset of the run state (a test's end) empties it, so no
// entry points at a behaviour of an earlier run.
const bool VexoEngineUpdateLoop::kForgottenWithTheRun = engine::OnResetRunState([] {
  Queue() = std::vector<Entry>(128);
  _countInUpdateQueue = 0;
  _countInUpdateQueueForRemove = 0;
  _passWorld = 0;
});

std::vector<VexoEngineUpdateLoop::Entry>& VexoEngineUpdateLoop::Queue() {
  static std::vector<Entry> queue(128);
  return queue;
}

IVexoBehaviorUpdate* VexoEngineUpdateLoop::EntryAt(int index) {
  auto& q = Queue();
  return index >= 0 && static_cast<size_t>(index) < q.size() ? q[static_cast<size_t>(index)].update : nullptr;
}

void VexoEngineUpdateLoop::QueueCopyToBiggerArrayIfNeed() {
  auto& q = Queue();
  if (static_cast<size_t>(_countInUpdateQueue) + 1 >= q.size()) q.resize(q.size() * 2);
}

void VexoEngineUpdateLoop::Add(IVexoBehaviorUpdate* behaviorUpdate, VexoBehaviorSlot* slot) {
  auto& q = Queue();
  if (slot != nullptr && slot->_slot >= 0) {
    // Still listed from before its deactivation: keep the one entry and take back that removal.
    if (_countInUpdateQueueForRemove > 0) --_countInUpdateQueueForRemove;
    return;
  }
  QueueCopyToBiggerArrayIfNeed();
  q[static_cast<size_t>(_countInUpdateQueue)] = {behaviorUpdate, slot};
  if (slot != nullptr) slot->_slot = _countInUpdateQueue;
  ++_countInUpdateQueue;
}

void VexoEngineUpdateLoop::Remove() { ++_countInUpdateQueueForRemove; }

void VexoEngineUpdateLoop::Forget(VexoBehaviorSlot& slot) {
  if (slot._slot < 0) return;
  auto& q = Queue();
  if (static_cast<size_t>(slot._slot) < q.size() && q[static_cast<size_t>(slot._slot)].slot == &slot)
    q[static_cast<size_t>(slot._slot)] = {};
  slot._slot = -1;
}

bool VexoEngineUpdateLoop::IsEnabled(const Entry& e) {
  return e.update != nullptr && (e.update->UuType() & IVexoBehavior::Enabled) != 0;
}

void VexoEngineUpdateLoop::Clear(int index) {
  Entry& e = Queue()[static_cast<size_t>(index)];
  if (e.slot != nullptr) e.slot->_slot = -1;
  e = {};
}

void VexoEngineUpdateLoop::OnCreate() {
  VexoSingleton::OnCreate();
  engine::World& world = engine::World::Current();
  if (_passWorld == world.Id()) return;
  _passWorld = world.Id();
  // Runs in the update phase of every frame from now on, for the rest of the run.
  world.AddPhaseHook(engine::FramePhase::UpdateBegin, [] { FramePass(); });
}

void VexoEngineUpdateLoop::FramePass() {
  if (_countInUpdateQueueForRemove > 0) PrepareQueue();
  UpdateAll(0, _countInUpdateQueue);
  if (_countInUpdateQueueForRemove > 0) PrepareQueue();
}

void VexoEngineUpdateLoop::UpdateAll(int index, int count) {
  auto& q = Queue();
  for (int i = index; i < count; ++i) {
    IVexoBehaviorUpdate* entry = q[static_cast<size_t>(i)].update;
    if (entry == nullptr) continue;  // destroyed since it was listed
    try {
      entry->VexoUpdate();
    } catch (const std::exception& e) {
      VexoLog::LogException(e);
    } catch (...) {
      VexoLog::LogException(std::current_exception());
    }
  }
}

void VexoEngineUpdateLoop::PrepareQueue() {
  if (_countInUpdateQueueForRemove <= 0) return;
  auto& q = Queue();
  for (int i = 0; _countInUpdateQueueForRemove > 0 && i < _countInUpdateQueue; ++i) {
    if (IsEnabled(q[static_cast<size_t>(i)])) continue;
    // Trim the tail: it does not stop at a pending count of 0.
    while (_countInUpdateQueue > 0 && !IsEnabled(q[static_cast<size_t>(_countInUpdateQueue - 1)])) {
      Clear(_countInUpdateQueue - 1);
      --_countInUpdateQueue;
      --_countInUpdateQueueForRemove;
    }
    if (i < _countInUpdateQueue) {
      const int last = _countInUpdateQueue - 1;
      Clear(i);
      q[static_cast<size_t>(i)] = q[static_cast<size_t>(last)];
      if (q[static_cast<size_t>(i)].slot != nullptr) q[static_cast<size_t>(i)].slot->_slot = i;
      q[static_cast<size_t>(last)] = {};
      --_countInUpdateQueue;
      --_countInUpdateQueueForRemove;
    }
  }
  if (_countInUpdateQueueForRemove > 0)
    VexoLog::LogError("VexoEngineUpdateLoop", "Not all removed or remove counter wrong");
}

}  // namespace vexo
