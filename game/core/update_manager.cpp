/*
 * Holds one tick set per interface behind accessor functions and runs the three engine hooks
 * through one template, RunPass. Registration casts the object to each interface and goes straight
 * to the sets, so it needs no UpdateManager instance; the instance supplies just the hooks that
 * walk them.
 */
#include "game/core/update_manager.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/run_state.hpp"
#include "game/core/tick_set.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace game {
namespace {

// Made on first use; emptied only with the run (a later run's registrations start in order again).
TickSet<ITick>& Ticks() {
  static TickSet<ITick> set;
  return set;
}
TickSet<ITickFixed>& TicksFixed() {
  static TickSet<ITickFixed> set;
  return set;
}
TickSet<ITickLate>& TicksLate() {
  static TickSet<ITickLate> set;
  return set;
}

// Registered during static initialisation. The callback goes through the accessors, so a reset
// that comes before a set's first use just creates it empty.
const bool kSetsForgottenWithTheRun = engine::OnResetRunState([] {
  Ticks().Clear();
  TicksFixed().Clear();
  TicksLate().Clear();
});

template <class I, class Call>
void RunPass(TickSet<I>& set, Call call) {
  // One reused snapshot buffer per kind of pass, so a steady frame allocates nothing; a pass that
  // starts inside another of its kind gets its own.
  std::vector<engine::Ref<I>>& buffer = set.PassBuffer();
  bool& busy = set.PassBusy();
  std::vector<engine::Ref<I>> own;
  // The choice of buffer and `outer` both read `busy` before it is set. A nested pass therefore
  // uses `own` and leaves `busy` true, so another nested pass cannot overwrite the buffer the
  // outer loop is still walking.
  std::vector<engine::Ref<I>>& snapshot = busy ? own : buffer;
  bool outer = !busy;
  busy = true;
  set.SnapshotInto(snapshot);
  for (const engine::Ref<I>& receiver : snapshot)
    if (I* r = receiver.TryGet()) engine::Guarded([&] { call(*r); });
  snapshot.clear();  // drop the references, keep the room
  if (outer) busy = false;
}

}  // namespace

void UpdateManager::ReserveReceivers(size_t receivers) {
  Ticks().Reserve(receivers);
  TicksFixed().Reserve(receivers);
  TicksLate().Reserve(receivers);
}

// The sets are keyed by the address of the interface part, which may differ from the object's own,
// so RemoveFrom must make the same casts to find the entry. The casts follow the dynamic type:
// from a base-class destructor they no longer find interfaces that a derived class added.
void UpdateManager::AddTo(engine::Object& updateble) {
  if (auto* t = dynamic_cast<ITick*>(&updateble)) Ticks().Add(*t);
  if (auto* t = dynamic_cast<ITickFixed*>(&updateble)) TicksFixed().Add(*t);
  if (auto* t = dynamic_cast<ITickLate*>(&updateble)) TicksLate().Add(*t);
}

void UpdateManager::RemoveFrom(engine::Object& updateble) {
  if (auto* t = dynamic_cast<ITick*>(&updateble)) Ticks().Remove(*t);
  if (auto* t = dynamic_cast<ITickFixed*>(&updateble)) TicksFixed().Remove(*t);
  if (auto* t = dynamic_cast<ITickLate*>(&updateble)) TicksLate().Remove(*t);
}

void UpdateManager::SubsystemRegistration() {
  vexo::VexoLoader::Append<vexo::VexoLoader::Action>(vexo::VexoLoader::SystemsInitializeFuncListFirstPriority, [] {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    vexo::VexoLog::Log("UpdateManager", "Init");
  });
}

// A receiver destroyed without RemoveFrom is still counted until a pass walks the set or its
// address is registered again.
size_t UpdateManager::TicksCount() { return Ticks().Count(); }
size_t UpdateManager::TicksFixedCount() { return TicksFixed().Count(); }
size_t UpdateManager::TicksLateCount() { return TicksLate().Count(); }

void UpdateManager::OnFrameUpdate() {
  RunPass(Ticks(), [](ITick& r) { r.Tick(); });
}

void UpdateManager::OnPhysicsStep() {
  RunPass(TicksFixed(), [](ITickFixed& r) { r.TickFixed(); });
}

void UpdateManager::OnLateFrameUpdate() {
  RunPass(TicksLate(), [](ITickLate& r) { r.TickLate(); });
}

}  // namespace game
