#pragma once
// The SDK update loop: one flat static array of IVexoBehaviorUpdate entries, ticked once per frame in
// the frame's update phase. Removal is announced by a counter and carried out by a compaction that
// moves the last live entry into the freed slot, so a steady-state frame allocates and searches
// nothing. The array starts with 128 slots and doubles when count + 1 reaches its length.
//
// Entries stay safe: a destroyed behaviour empties its entry at once (an empty entry is skipped by
// the tick pass and removed by the next compaction), and a behaviour deactivated and activated again
// before the next compaction keeps its one entry, so it is ticked once per frame.
#include <cstdint>
#include <vector>

#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class IVexoBehaviorUpdate;
class VexoBehaviorSlot;

class VexoEngineUpdateLoop : public VexoSingleton<VexoEngineUpdateLoop> {
 public:
  // Appends an entry (no duplicate test for entries without a slot record).
  static void Add(IVexoBehaviorUpdate* behaviorUpdate, VexoBehaviorSlot* slot = nullptr);
  // Announces one removal; which entry goes is found at the next compaction by the Enabled flag.
  static void Remove();

  // One frame: compaction when removals are pending, the tick pass, compaction again.
  static void FramePass();

  // For tests and diagnostics.
  static int Count() { return _countInUpdateQueue; }
  static int PendingRemovals() { return _countInUpdateQueueForRemove; }
  static size_t Capacity() { return Queue().size(); }
  static IVexoBehaviorUpdate* EntryAt(int index);

  // Called by a behaviour's slot record when it is destroyed.
  static void Forget(VexoBehaviorSlot& slot);

 protected:
  void OnCreate() override;

 private:
  struct Entry {
    IVexoBehaviorUpdate* update = nullptr;
    VexoBehaviorSlot* slot = nullptr;
  };
  static std::vector<Entry>& Queue();
  static void UpdateAll(int index, int count);
  static void PrepareQueue();
  static void QueueCopyToBiggerArrayIfNeed();
  static bool IsEnabled(const Entry& e);
  static void Clear(int index);

  static inline int _countInUpdateQueue = 0;
  static inline int _countInUpdateQueueForRemove = 0;
  static inline engine::WorldId _passWorld = 0;  // the world whose frames drive the pass
  static const bool kForgottenWithTheRun;
};

}  // namespace vexo
