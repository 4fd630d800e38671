/*
 * Tests the update loop that keeps its subscribers in one array, ticks them once per frame and
 * removes them lazily. A removal has two halves: the entry stops reporting the Enabled flag and
 * Remove() raises a pending counter; FramePass then compacts the disabled entries out before it
 * ticks the rest. Some tests drive the loop with plain Fake entries and direct FramePass calls,
 * the others with real components that register on activation and are ticked through Step.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/foundation/vexo_behavior.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::GameObject;
using Loop = VexoEngineUpdateLoop;

// A plain entry whose Enabled flag the test sets.
struct Fake : IVexoBehaviorUpdate {
  // Both bits are set, so a fresh entry counts as live; clearing Enabled is what lets compaction
  // take it out.
  int32_t flags = IVexoBehavior::Enabled | IVexoBehavior::Update;
  int ticks = 0;
  int32_t UuType() const override { return flags; }
  void VexoUpdate() override { ++ticks; }
};

class Ticking : public VexoBehavior<Ticking>, public IVexoBehaviorUpdate {
 public:
  int ticks = 0;
  std::function<void()> onTick;
  void VexoUpdate() override {
    // Counted before onTick runs, so a callback that throws still shows up as a tick.
    ++ticks;
    if (onTick) onTick();
  }
};

class UpdateLoopTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override { Loop::InstantiateSingleton(true); }
  Ticking& Make(const char* name) { return GameObject::Create(name).AddComponent<Ticking>(); }
  // Counts the line the loop logs when a compaction ends with removals still pending. Tests expect
  // none unless they unbalance the counter on purpose.
  size_t Errors() { return LogCapture().Count(engine::LogType::Error, "Not all removed or remove counter wrong"); }
};

TEST_F(UpdateLoopTest, EmptyPassDoesNothing) {
  Step(3);
  EXPECT_EQ(Loop::Count(), 0);
  EXPECT_TRUE(LogCapture().Entries().empty());
}

TEST_F(UpdateLoopTest, ArrayDoublesWhenTheLastSlotWouldFill) {
  // Sized up front because the loop holds raw pointers to the elements, which a growing vector
  // would move.
  std::vector<Fake> fakes(128);
  for (int i = 0; i < 127; ++i) Loop::Add(&fakes[static_cast<size_t>(i)]);
  EXPECT_EQ(Loop::Capacity(), 128u);
  // 127 entries leave one of the 128 slots free; the 128th entry doubles the array to 256 instead
  // of filling that slot.
  Loop::Add(&fakes[127]);
  EXPECT_EQ(Loop::Capacity(), 256u);
  EXPECT_EQ(Loop::EntryAt(127), &fakes[127]);
  Loop::FramePass();
  // One tick each from the first entry and from the one that caused the growth, so the old entries
  // came through the resize.
  EXPECT_EQ(fakes[0].ticks + fakes[127].ticks, 2);
}

TEST_F(UpdateLoopTest, CompactionCases) {
  struct Case {
    std::vector<int> deactivate;  // indexes into A, B, C
    std::vector<int> remaining;   // what the array holds afterwards, in order
  } cases[] = {
      {{1}, {0, 2}},   // B: C moves into B's slot
      {{2}, {0, 1}},   // C: trimmed, order kept
      {{1, 2}, {0}},   // B and C: both trimmed, A stays in slot 0
      {{0, 1, 2}, {}}, // all: count and pending reach 0
  };
  for (auto& c : cases) {
    Fake abc[3];
    for (auto& f : abc) Loop::Add(&f);
    for (int d : c.deactivate) {
      // The flag says which entry goes, while Remove() takes no argument and only counts. The two
      // have to stay in step, one call for each flag cleared.
      abc[d].flags &= ~IVexoBehavior::Enabled;
      Loop::Remove();
    }
    Loop::FramePass();
    ASSERT_EQ(Loop::Count(), static_cast<int>(c.remaining.size()));
    EXPECT_EQ(Loop::PendingRemovals(), 0);
    for (size_t i = 0; i < c.remaining.size(); ++i) EXPECT_EQ(Loop::EntryAt(static_cast<int>(i)), &abc[c.remaining[i]]);
    for (int d : c.deactivate) EXPECT_EQ(abc[d].ticks, 0) << "compaction runs before the tick pass";
    for (int r : c.remaining) {  // empty the array before the fakes go
      abc[r].flags = 0;
      Loop::Remove();
    }
    Loop::FramePass();
    ASSERT_EQ(Loop::Count(), 0);
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(UpdateLoopTest, MoreRemovalsThanDisabledEntriesWriteTheErrorLine) {
  Fake a;
  Loop::Add(&a);
  // The entry keeps its Enabled flag, so a removal is pending and no entry qualifies for it.
  Loop::Remove();
  Loop::FramePass();
  EXPECT_EQ(Errors(), 2u) << "both compactions of the pass end with removals pending";
  // The unmatched removal is not dropped; it stays pending for a later pass.
  EXPECT_EQ(Loop::PendingRemovals(), 1);
}

TEST_F(UpdateLoopTest, ComponentsRegisterOnActivationAndLeaveAfterDeactivation) {
  auto& a = Make("A");
  auto& b = Make("B");
  Step();
  EXPECT_EQ(a.ticks, 1);
  b.GetGameObject().SetActive(false);
  Step();
  // Still the tick from the first frame: the second frame compacted b away before ticking.
  EXPECT_EQ(b.ticks, 1);
  EXPECT_EQ(Loop::Count(), 1);
  b.GetGameObject().SetActive(true);
  Step();
  EXPECT_EQ(b.ticks, 2);
}

TEST_F(UpdateLoopTest, ThrowingSubscriberIsLoggedEveryFrameAndStays) {
  auto& bad = Make("Bad");
  bad.onTick = [] { throw std::runtime_error("tick failed"); };
  auto& good = Make("Good");
  Step(3);
  // Three frames give three log entries, and Good ticks in each of them, so the exception ends
  // only the one call and not the pass.
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "tick failed"), 3u);
  EXPECT_EQ(good.ticks, 3);
  EXPECT_EQ(Loop::Count(), 2);
}

TEST_F(UpdateLoopTest, DeactivatedDuringThePassIsStillCalledThenGone) {
  auto& first = Make("First");
  auto& later = Make("Later");
  bool done = false;
  first.onTick = [&] {
    if (!done) later.GetGameObject().SetActive(false);
    done = true;
  };
  Step();
  EXPECT_EQ(later.ticks, 1);
  Step();
  EXPECT_EQ(later.ticks, 1);
}

TEST_F(UpdateLoopTest, ReactivatedBeforeCompactionIsTickedOncePerFrame) {
  auto& a = Make("A");
  Step();
  // Off and on within one frame leaves both a removal and a new registration to settle. A doubled
  // entry would tick twice per frame; the expected count is 1 + 3 = 4.
  a.GetGameObject().SetActive(false);
  a.GetGameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(a.ticks, 4);
  EXPECT_EQ(Loop::Count(), 1);
  EXPECT_EQ(Errors(), 0u);
  // One more deactivation shows that the counter came out balanced: a leftover entry would keep
  // the count above 0, and a leftover removal would log the error.
  a.GetGameObject().SetActive(false);
  Step();
  EXPECT_EQ(Loop::Count(), 0);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(UpdateLoopTest, DestroyedComponentIsNeverCalled) {
  auto& a = Make("A");
  auto& b = Make("B");
  Make("C");
  Step();
  engine::Destroy(b.GetGameObject());
  Step();  // destroyed at the end of this frame
  Step();  // its freed entry is skipped and compacted away
  EXPECT_EQ(Loop::Count(), 2);
  // One tick in each of the three frames, so b's removal cost its neighbour nothing.
  EXPECT_EQ(a.ticks, 3);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace vexo
