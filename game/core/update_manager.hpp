#pragma once
// The game's central tick loop. Almost all per-frame game work runs here rather than in per-component
// frame hooks: every active and enabled CachedBehaviour that implements ITick, ITickFixed or ITickLate
// is in the matching set and is called once per pass.
//
// Passes: the frame hook runs the Ticks pass, the physics-step hook the TicksFixed pass, the late-frame
// hook the TicksLate pass. A pass walks a snapshot taken when it begins, so a receiver added during a
// pass is first called in the next one, and one removed during a pass is still called in this one (a
// receiver destroyed outright is skipped). Each call is guarded: a receiver that throws is reported on
// the log's exception channel and the pass goes on with the next one.
//
// The sets are class-level and live for the whole run; receivers registered before the UpdateManager
// exists are ticked once it does. Main thread only.
#include <cstddef>

#include "engine/core/object.hpp"
#include "game/core/i_tick.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace game {

class UpdateManager : public vexo::VexoSingleton<UpdateManager> {
 public:
  // Adds the object to, or removes it from, each set whose interface it implements, in the order
  // Ticks, TicksFixed, TicksLate. Adding a present object or removing an absent one does nothing.
  static void AddTo(engine::Object& updateble);
  // Room in every set for that many receivers at once (see CachedBehaviour).
  static void ReserveReceivers(size_t receivers);
  static void RemoveFrom(engine::Object& updateble);

  // Registration stage: appends the creation of the UpdateManager, under the singleton root, to the
  // loader's first-priority systems list.
  static void SubsystemRegistration();

  // Receivers currently registered in each set (inspection and tests).
  static size_t TicksCount();
  static size_t TicksFixedCount();
  static size_t TicksLateCount();

 protected:
  void OnFrameUpdate() override;
  void OnPhysicsStep() override;
  void OnLateFrameUpdate() override;
};

}  // namespace game
