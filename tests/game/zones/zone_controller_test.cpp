/*
 * Checks a zone's life from opening to dissolved, and the level's count of zones that ends in the
 * rescue. Opening a zone drops its paintable objects in one after another; when the last one is
 * painted, the zone fills its tiles and then leaves the environment's count. At a count of 0 the
 * rescue object is activated. Probe objects stand in for real ones: they record their delays, and
 * Finish raises the painted signal on demand.
 */
#include "game/zones/zone_controller.hpp"

#include <array>

#include "tests/game/zones/zones_fixture.hpp"

namespace game::testing {
namespace {

using ZoneControllerTest = ZonesFixture;

TEST_F(ZoneControllerTest, ObjectsDropInHalfASecondApartInTheStartZoneAndInABoughtOne) {
  auto& start = Zone("Start", true, 3);
  auto& bought = Zone("Bought", false, 3);
  Step();
  for (ZoneController* zone : {&start, &bought}) {
    // The start zone has shown its objects by itself within the first frame, while the bought one
    // must stay silent until Open.
    if (zone == &bought) {
      for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Object(*zone, i).delays.empty()) << "a closed zone shows nothing";
      Open(*zone);
    }
    SCOPED_TRACE(zone->GetGameObject().Name());
    for (size_t i = 0; i < 3; ++i) {
      // Exactly one delay per object means that none was dropped in twice. Expected are 0.5, 1 and
      // 1.5 s.
      ASSERT_EQ(Object(*zone, i).delays.size(), 1u) << "object " << i;
      EXPECT_FLOAT_EQ(Object(*zone, i).delays[0], 0.5f * static_cast<float>(i + 1)) << "object " << i;
      EXPECT_TRUE(Object(*zone, i).GetGameObject().ActiveSelf());
    }
  }
}

TEST_F(ZoneControllerTest, AClosedZoneWithoutPaintableObjectsDissolvesAtOnceWhileItsTilesGrowIn) {
  auto& zone = Zone("Empty", false, 0, 2);
  Step();
  ASSERT_FALSE(zone.GetGameObject().ActiveSelf()) << "a closed zone hides itself at start";
  // The zone is hidden but still counted, so a zone nobody has opened yet holds back the rescue.
  ASSERT_EQ(environment->CountZone(), 1);

  Open(zone);
  EXPECT_TRUE(zone.IsDissolving()) << "in the frame it opens";
  for (const auto& tile : zone.Tiles()) {
    EXPECT_TRUE(tile->GetGameObject().ActiveSelf());
    EXPECT_LT(tile->GetTransform().LocalScale().x, 0.1f) << "its tiles start growing in";
  }
  StepSeconds(1);
  // The tolerance of 0.021 equals about five frames of filling, at 0.02 s x 0.2 = 0.004 each.
  EXPECT_NEAR(Fill(*zone.Tiles()[0]), 0.2f, 0.021f) << "0.2 per second";
  EXPECT_EQ(zone.Tiles()[1]->GetTransform().LocalScale(), engine::Vector3::One());
  StepUntilDissolved(zone);
  EXPECT_TRUE(zone.IsDissolved());
  EXPECT_FLOAT_EQ(Fill(*zone.Tiles()[1]), 1);
  EXPECT_EQ(environment->CountZone(), 0);
  EXPECT_TRUE(rescue->GetGameObject().ActiveSelf()) << "the level keeps its rescue";
  EXPECT_EQ(rescue->delays, std::vector<float>{0});
}

TEST_F(ZoneControllerTest, AStartZoneWithoutPaintableObjectsNeverDissolves) {
  auto& zone = Zone("Start", true, 0);
  // A dissolve takes 5 s at the default speed, so 7 s would have shown one from start to end. The
  // zone stays counted and the rescue stays hidden.
  StepSeconds(7);
  EXPECT_FALSE(zone.IsDissolving());
  EXPECT_FALSE(zone.IsDissolved());
  EXPECT_EQ(environment->CountZone(), 1);
  EXPECT_FALSE(rescue->GetGameObject().ActiveSelf());
}

TEST_F(ZoneControllerTest, AZoneDissolvesOnlyOnceEveryObjectIsPaintedAndFillsItsTilesInFiveSeconds) {
  auto& zone = Zone("Start", true, 2, 2);
  Step();
  Object(zone, 1).Finish();
  StepSeconds(1);
  EXPECT_FALSE(zone.IsDissolving());
  EXPECT_EQ(zone.CountPaintedObjects(), 1);
  Object(zone, 0).Finish();
  // No frame is stepped in between: the signal raised by the last object starts the dissolve
  // within the call.
  EXPECT_TRUE(zone.IsDissolving());
  StepSeconds(2.5);
  EXPECT_NEAR(Fill(*zone.Tiles()[0]), 0.5f, 0.021f);
  EXPECT_NEAR(Fill(*zone.Tiles()[1]), 0.5f, 0.021f);
  EXPECT_FALSE(zone.IsDissolved());
  const int frames = StepUntilDissolved(zone);
  // Half of the fill is left, which takes 0.5 / 0.2 = 2.5 s or 125 frames; the tolerance allows
  // about three frames more or less.
  EXPECT_NEAR(static_cast<double>(frames) * dt, 2.5, 0.07) << "5 s at the default 0.2 per second, then one more frame";
  EXPECT_EQ(environment->CountZone(), 0);
}

TEST_F(ZoneControllerTest, TheRescueComesOutWhenTheLastOfFourZonesHasDissolvedInAnyOrder) {
  // Each row lists zone indices in the order in which they are painted, so {2, 0, 3, 1} finishes
  // zone 2 first and zone 1 last.
  const std::array<std::array<size_t, 4>, 4> orders = {{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    std::array<ZoneController*, 4> zones{};
    for (size_t i = 0; i < 4; ++i) {
      zones[i] = &Zone("Zone" + std::to_string(i), i == 0, 1);
      zones[i]->SetSpeedDissolve(5);  // 0.2 s each
    }
    Step();
    ASSERT_EQ(environment->CountZone(), 4);
    // Zone 0 is the start zone and already open; the other three have to be opened before their
    // objects are painted.
    for (size_t i = 1; i < 4; ++i) Open(*zones[i]);
    for (size_t n = 0; n < 4; ++n) {
      ZoneController& zone = *zones[order[n]];
      Object(zone, 0).Finish();
      while (!zone.IsDissolved()) {
        // Checked before each frame, so a rescue that comes out too early, even during the last
        // dissolve, ends the test at once.
        ASSERT_FALSE(rescue->GetGameObject().ActiveSelf()) << "zone " << order[n] << " is still dissolving";
        Step();
      }
      // After the first zone 3 remain, after the fourth 0.
      EXPECT_EQ(environment->CountZone(), 3 - static_cast<int>(n));
    }
    EXPECT_TRUE(rescue->GetGameObject().ActiveSelf()) << "in the frame the fourth dissolve ended";
    EXPECT_EQ(rescue->delays, std::vector<float>{0});

    // The environment and the rescue serve all four orders. Without this reset the next round
    // would count old zones, find the rescue already active and read two delays.
    for (ZoneController* zone : zones) engine::Destroy(zone->GetGameObject());
    rescue->GetGameObject().SetActive(false);
    rescue->delays.clear();
    Step();
  }
}

}  // namespace
}  // namespace game::testing
