// The player character: stick thresholds, turning, ground edges, painting and harvesting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.hpp"
#include "tests/game/character/character_fixture.hpp"
#include "tests/game/painting/painting_fixture.hpp"

namespace game::testing {
namespace {

using States = PlayerController::States;

// Adds nothing to the fixture; it only gives the plain tests a suite name apart from the
// parameterised ones.
class PlayerCharacterTest : public CharacterFixture {};

// A stick offset in percent of the joystick's radius, held straight to the right for 0.5 s.
struct StickCase {
  // A share of the joystick's radius, not a stick offset: the test turns 5 into 0.05 times
  // kRadius.
  float percent;
  bool moves;
  States state;
};

class PlayerStickTest : public CharacterFixture, public ::testing::WithParamInterface<StickCase> {};

// Both kinds of case must end up facing the stick, so turning has no threshold while walking has
// one. The character starts facing +z, and a quarter turn at 360 degrees per second takes 0.25 s,
// well inside the 0.5 s held.
TEST_P(PlayerStickTest, BelowTenPercentTheCharacterOnlyTurns) {
  const StickCase c = GetParam();
  HoldStick({static_cast<float>(kRadius) * c.percent / 100, 0});
  StepSeconds(0.5);
  EXPECT_EQ(player->CurrentState(), c.state);
  const float moved = Position().x;
  // The lower bound is 0.8 * 5 * 0.4 = 1.6 units, which leaves slack for the frames before
  // movement starts. The upper bound is 2.5 units, what full speed would cover in the whole half
  // second.
  if (c.moves) {
    // Frames 3.. move: at least 80 % of 5 units per second.
    EXPECT_GT(moved, 0.8f * 5 * 0.4f) << c.percent;
    EXPECT_LE(moved, 5 * 0.5f) << c.percent;
  } else {
    // Compared exactly on purpose: a turn in place must not shift the position even by a rounding
    // error.
    EXPECT_EQ(moved, 0) << c.percent;
  }
  EXPECT_TRUE(engine::ApproximatelyEqual(player->GetTransform().Forward(), engine::Vector3{1, 0, 0}, 1e-3f))
      << "turned to the stick";
}

// 5 and 10 stand on either side of the threshold, and 10 itself already counts as running. 50 and
// 100 check that nothing changes further up.
INSTANTIATE_TEST_SUITE_P(Thresholds, PlayerStickTest,
                         ::testing::Values(StickCase{5, false, States::Idle}, StickCase{10, true, States::Run},
                                           StickCase{50, true, States::Run}, StickCase{100, true, States::Run}));

TEST_F(PlayerCharacterTest, TenPercentRunsAtEightyPercentAndFullStickAtFullSpeed) {
  HoldStick({10, 0});
  // The first frames pass before anything is measured, so the ten frames below hold steady running
  // only.
  Step(3);
  const float before = Position().x;
  Step(10);
  // Ten frames are 0.2 s, so 80 % of 5 units per second gives 0.8 units.
  EXPECT_NEAR(Position().x - before, 0.8f * 5 * 0.2f, 1e-3f);
  // The magnitude is a fraction of full speed, not units per second: 0.8 here stands for 4 units
  // per second.
  EXPECT_NEAR(player->Movement().VelocityMagnitude(), 0.8f, 1e-5f);
  // The last argument of both stick calls is a frame number. Thirteen frames have run, so the
  // release falls on the next one and the new push on the one after it.
  ReleaseStick(14);
  HoldStick({0, static_cast<float>(kRadius)}, 15);
  Step(4);
  const float z = Position().z;
  Step(10);
  // Full speed for 0.2 s gives 1 unit along z. The quarter turn from +x to +z is still going on in
  // these frames, so the distance only fits if movement follows the stick rather than the facing.
  EXPECT_NEAR(Position().z - z, 5 * 0.2f, 1e-3f);
}

// A stick below the walking threshold isolates the rotation. The target is half a turn away, far
// enough that 0.2 s ends in mid-turn and shows the rate instead of the final pose.
TEST_F(PlayerCharacterTest, TurnsAtMostThreeHundredSixtyDegreesPerSecond) {
  HoldStick({0, -5});  // 5 %: backwards, turning only
  Step(2);
  const engine::Quaternion start = player->GetTransform().Rotation();
  Step(10);  // 0.2 s: at most 72 degrees
  EXPECT_NEAR(engine::Quaternion::Angle(start, player->GetTransform().Rotation()), 72, 1);
  // Together with the 12 frames before, this gives 0.74 s, more than the 0.5 s a half turn needs,
  // so the turn has to end on the target without overshooting.
  StepSeconds(0.5);
  EXPECT_TRUE(engine::ApproximatelyEqual(player->GetTransform().Forward(), engine::Vector3{0, 0, -1}, 1e-3f));
}

// Half a unit from the ground's edge at 10 along one axis: diagonally into the edge, then straight at it.
struct EdgeCase {
  const char* axis;
  engine::Vector3 start;
  engine::Vector2 straight;  // stick offset straight at the edge
  // Pointers to members pick the coordinate that runs into the edge and the one that runs along
  // it, so one test body serves both axes.
  float engine::Vector3::*toward;
  float engine::Vector3::*along;
};

class PlayerEdgeTest : public CharacterFixture, public ::testing::WithParamInterface<EdgeCase> {};

// The same push is tried in two ways: with a part that stays free along the edge, and with none.
// The state tells them apart, Run in the first and Idle in the second.
TEST_P(PlayerEdgeTest, SlidesAlongAnEdgeAndStopsWhenWalkingStraightAtIt) {
  const EdgeCase c = GetParam();
  player->GetTransform().SetPosition(c.start);
  // The offset has a length of about 99, so the character runs at nearly full speed, about 3.5
  // units per second on each axis. Without the edge it would pass 10 after roughly 0.15 s.
  HoldStick({70, 70});  // up-right, diagonally into the edge
  StepSeconds(1);
  EXPECT_LE(Position().*c.toward, 10.0f);
  // More than 2 units in one second shows that the blocked axis does not stop the free one, which
  // could give up to about 3.5.
  EXPECT_GT(Position().*c.along, 2) << "slides along the edge";
  EXPECT_EQ(player->CurrentState(), States::Run);
  // Frame 60 lies ahead, since 50 have run. The diagonal push goes on until then, and the straight
  // push from frame 62 still gets most of the next second.
  ReleaseStick(60);
  HoldStick(c.straight, 62);
  StepSeconds(1);
  EXPECT_LE(Position().*c.toward, 10.0f);
  // The stick is still held right out here, so Idle comes from having no way to go, not from a
  // released stick.
  EXPECT_EQ(player->CurrentState(), States::Idle) << "no direction left";
}

// The last argument builds the name of each case, "Alongx" and "Alongz". GoogleTest needs these
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, PlayerEdgeTest,
    ::testing::Values(EdgeCase{"x", {9.5f, 0, 0}, {100, 0}, &engine::Vector3::x, &engine::Vector3::z},
                      EdgeCase{"z", {0, 0, 9.5f}, {0, 100}, &engine::Vector3::z, &engine::Vector3::x}),
    [](const ::testing::TestParamInfo<EdgeCase>& edge) { return std::string("Along") + edge.param.axis; });

class PlayerWorkTest : public CharacterFixture {
 protected:
  // The base set-up has to run first, because the flask is reached through the data it provides.
  // The 10 units of green are the starting amount the tests below reckon with.
  void SetUp() override {
    CharacterFixture::SetUp();
    data->Flask().SetPaint(ColorType::Green, 10);
  }
  // A paintable object at `at` (by default (1.2, 0, 0)) on the paintable layer.
  DrawingObject& Object(std::vector<PaintData> paints, engine::Vector3 at = {1.2f, 0, 0}) {
    auto& go = engine::GameObject::Create("Bush");
    go.SetLayer(GameLayers::Paintable);
    go.GetTransform().SetPosition(at);
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials({std::make_shared<engine::Material>("A"), std::make_shared<engine::Material>("B")});
    go.AddComponent<engine::SphereCollider>().radius = 0.5f;
    go.AddComponent<AnimationObject>();
    auto& obj = go.AddComponent<DrawingObject>();
    obj.SetPaints(std::move(paints));
    obj.SetRenderer(&renderer);
    obj.SetPlayerData(data);
    return obj;
  }
};

// Two waits come one after the other: the stay wait decides when Painting begins, and the action
// delay when the first paint leaves the flask. The gun and the spray start with the state, before
// any paint is used.
TEST_F(PlayerWorkTest, PaintsAfterTheStayDelayAndTheActionDelay) {
  auto& obj = Object({Paint(ColorType::Green, 2, 0)});
  Step(1);  // the first frame looks at once: the stay counter starts at 0
  EXPECT_EQ(player->CurrentState(), States::Painting);
  EXPECT_TRUE(player->Anim().Gun()->ActiveSelf());
  EXPECT_TRUE(player->Anim().ParticleGun()->IsPlaying());
  EXPECT_FLOAT_EQ(player->Anim().ParticleGun()->ParticleColor(1).a, 0.1f);
  EXPECT_FLOAT_EQ(data->Flask().Paint().Count(), 10);
  StepSeconds(0.2);  // _delayAction 0.2 s
  EXPECT_FLOAT_EQ(data->Flask().Paint().Count(), 10) << "no paint before the action delay";
  // Thirteen frames, 0.26 s, have now run since the object was made, just past the action delay.
  Step(2);
  EXPECT_LT(data->Flask().Paint().Count(), 10);
  StepSeconds(1);  // 4 per second: 2 units take half a second
  EXPECT_TRUE(obj.IsPainted());
  EXPECT_EQ(player->CurrentState(), States::Idle);
  EXPECT_FALSE(player->Anim().Gun()->ActiveSelf());
  EXPECT_EQ(player->Anim().ParticleGun()->ParticleCount(), 0) << "the spray is cleared";
}

TEST_F(PlayerWorkTest, AfterStoppingItWaitsAnEighthOfASecondBeforeItPaints) {
  Object({Paint(ColorType::Green, 8, 0)});
  // Both calls are made before any frame runs, so the whole walk is planned ahead: pushed from the
  // start and released at frame 4.
  HoldStick({0, 20});  // a short walk away from the object, still within reach
  ReleaseStick(4);
  // The counter bounds the loop, so a state that never comes fails the assertion below instead of
  // hanging the test.
  int frames = 0;
  while (player->CurrentState() != States::Run && frames++ < 10) Step();
  ASSERT_EQ(player->CurrentState(), States::Run);
  frames = 0;
  while (player->CurrentState() != States::Idle && frames++ < 20) Step();
  ASSERT_EQ(player->CurrentState(), States::Idle);
  // Counts the frames from the first look at Idle to the change to Painting, which makes it the
  // length of the wait in frames.
  int idle = 0;
  while (player->CurrentState() == States::Idle && idle < 50) {
    Step();
    ++idle;
  }
  EXPECT_EQ(player->CurrentState(), States::Painting);
  // An eighth of a second is 6.25 frames of 0.02 s, so the wait ends after 6 or 7 whole frames,
  // 0.12 s or 0.14 s. The 1e-6 absorbs rounding in the product.
  EXPECT_GE(static_cast<double>(idle) * dt, 0.12 - 1e-6) << "the stay wait";
  EXPECT_LE(static_cast<double>(idle) * dt, 0.14 + 1e-6);
}

// The job of 100 units is far too large to finish, so painting cannot end early and cut the count
// of buzzes short. At 4 units per second, 2.3 s use 9.2 units, which 10 in the flask cover.
TEST_F(PlayerWorkTest, PaintingBuzzesAtMostOnceASecondAndNotWithVibrationOff) {
  Object({Paint(ColorType::Green, 100, 0)});
  data->Flask().SetPaint(ColorType::Green, 10);
  StepSeconds(0.2 + 2.3);  // the action delay, then 2.3 s of painting
  ASSERT_EQ(player->CurrentState(), States::Painting);
  // Counts afresh from the recording at each call, so after the recording is cleared it sees later
  // buzzes only.
  const auto light = [] {
    return std::count(platform::Haptics::Played().begin(), platform::Haptics::Played().end(), platform::HapticPattern::LightImpact);
  };
  // Paint starts about 0.2 s in, so the buzzes fall near 0.2, 1.2 and 2.2 s. The next would be due
  // near 3.2 s, after this check.
  EXPECT_EQ(light(), 3) << "at the first paint step, then 1 s and 2 s later";

  platform::Haptics::ClearRecording();
  data->Flask().SetPaint(ColorType::Green, 10);
  // The switch is shared by the whole program, so it is set back before the last check. The 1.5 s
  // in between include the moment near 3.2 s when a buzz would be due, so a count of zero is owed
  // to the switch.
  SoundManager::OnVibration = false;
  StepSeconds(1.5);
  SoundManager::OnVibration = true;
  EXPECT_EQ(light(), 0);
}

TEST_F(PlayerWorkTest, WhilePaintingItTurnsTowardsTheObject) {
  // Eight units take 2 s to paint, so the job is still going when the half turn is checked after
  // 0.64 s.
  Object({Paint(ColorType::Green, 8, 0)}, {0, 0, -1.2f});  // behind it
  ASSERT_TRUE(engine::ApproximatelyEqual(player->GetTransform().Forward(), engine::Vector3{0, 0, 1}, 1e-3f));
  Step(2);
  ASSERT_EQ(player->CurrentState(), States::Painting);
  StepSeconds(0.6);
  EXPECT_EQ(player->CurrentState(), States::Painting);
  EXPECT_TRUE(engine::ApproximatelyEqual(player->GetTransform().Forward(), engine::Vector3{0, 0, -1}, 1e-3f))
      << "half a turn in 0.5 s";
}

// The spray is read in both colours on one player, so the second pass also shows that the colour
// is set anew each time painting starts.
TEST_F(PlayerWorkTest, TheSprayHasTheFlasksColourFadingToATenthOfItsAlpha) {
  for (ColorType colour : {ColorType::Green, ColorType::Red}) {
    SCOPED_TRACE(ToString(colour));
    auto& obj = Object({Paint(colour, 8, 0)});
    data->Flask().SetPaint(colour, 10);
    Step(2);
    ASSERT_EQ(player->CurrentState(), States::Painting);
    const engine::Color expected = data->GetColor(colour);
    // The argument is the point in a particle's life, 0 at birth and 1 at its end.
    const engine::Color born = player->Anim().ParticleGun()->ParticleColor(0);
    const engine::Color dying = player->Anim().ParticleGun()->ParticleColor(1);
    EXPECT_FLOAT_EQ(born.r, expected.r);
    EXPECT_FLOAT_EQ(born.g, expected.g);
    EXPECT_FLOAT_EQ(born.b, expected.b);
    EXPECT_FLOAT_EQ(born.a, 1);
    EXPECT_FLOAT_EQ(dying.r, expected.r);
    EXPECT_FLOAT_EQ(dying.g, expected.g);
    EXPECT_FLOAT_EQ(dying.b, expected.b);
    EXPECT_FLOAT_EQ(dying.a, 0.1f);
    // With its object gone, painting has to fall back to Idle. The next pass relies on that, or it
    // would read a spray still running in the old colour.
    engine::Destroy(obj.GetGameObject());
    StepSeconds(0.3);
    ASSERT_EQ(player->CurrentState(), States::Idle);
  }
}

TEST_F(PlayerWorkTest, MovingTheStickWhilePaintingSwitchesToRun) {
  Object({Paint(ColorType::Green, 8, 0)});
  Step(3);
  ASSERT_EQ(player->CurrentState(), States::Painting);
  // Frame 4 is the very next one, and the push points along -z while the object lies along +x, so
  // it leads away from the work.
  HoldStick({0, -100}, 4);
  Step(3);
  EXPECT_EQ(player->CurrentState(), States::Run);
  EXPECT_FALSE(player->Anim().Gun()->ActiveSelf());
}

// Green is the second entry in the list, so an unmatched red one ahead of it must not block the
// work. Changing the flask's colour is then enough to start again, without touching the stick.
TEST_F(PlayerWorkTest, TwoColoursPaintTheMatchingPartThenWaitForTheOther) {
  auto& obj = Object({Paint(ColorType::Red, 1, 0), Paint(ColorType::Green, 1, 1)});
  StepSeconds(1);
  EXPECT_EQ(obj.Paints().size(), 1u) << "the green part is done";
  EXPECT_EQ(player->CurrentState(), States::Idle);
  data->Flask().SetPaint(ColorType::Red, 10);
  StepSeconds(1);
  EXPECT_TRUE(obj.IsPainted());
}

TEST_F(PlayerWorkTest, AnEmptyFlaskEndsPaintingAtTheFirstStep) {
  Object({Paint(ColorType::Green, 8, 0)});
  data->Flask().SetPaint(ColorType::Red, 0.5f);  // a new colour empties the flask first
  data->Flask().SetPaint(ColorType::Green, 0.5f);
  StepSeconds(1);
  EXPECT_EQ(player->CurrentState(), States::Idle);
  // The flask held 0.5 of the 8 units needed. It must end at exactly 0, so the last step may not
  // take more than is there.
  EXPECT_FLOAT_EQ(data->Flask().Paint().Count(), 0);
}

// Runs the whole chain on one object: paint it, let the items grow, then harvest them without any
// input. The number of spawn points sets the number of items, two here.
TEST_F(PlayerWorkTest, HarvestsWithTheSickleUntilNoItemIsLeft) {
  auto& obj = Object({Paint(ColorType::Green, 1, 0)});
  std::vector<engine::Transform*> points;
  for (int i = 0; i < 2; ++i) {
    auto& p = engine::GameObject::Create("Point");
    p.GetTransform().SetParent(&obj.GetTransform());
    // The offset is local and set after the parent, so the points sit 1.5 above the object
    // wherever it stands, 0.3 apart.
    p.GetTransform().SetLocalPosition({0, 1.5f, static_cast<float>(i) * 0.3f});
    points.push_back(&p.GetTransform());
  }
  obj.SetPointSpawn(points);
  obj.SetPrefabResource(ItemPrefab("Apple"));
  obj.SetCooldownResource(0.2f);
  // At most 150 frames, or 3 s, for painting and growing. The counter goes up only while the state
  // test holds, so it equals the number of steps made.
  int frames = 0;
  while (player->CurrentState() != States::Gathering && frames++ < 150) Step();
  ASSERT_EQ(player->CurrentState(), States::Gathering) << "painted, grown, then harvested";
  EXPECT_EQ(obj.AmountCurrentResource(), 2);
  EXPECT_TRUE(player->Anim().Sickle()->ActiveSelf());
  frames = 0;
  while (player->CurrentState() == States::Gathering && frames++ < 150) Step();
  // The clip repeats every 0.8 s with its blow at 0.4 s, so the second blow comes at 0.8 + 0.4 =
  // 1.2 s, which is 60 frames of 0.02 s. Each blow takes one item.
  EXPECT_EQ(frames, 60) << "blows 0.4 s and 1.2 s into the looping 0.8 s \"Hits\" clip";
  EXPECT_EQ(obj.AmountCurrentResource(), 0);
  EXPECT_EQ(player->CurrentState(), States::Idle) << "the last item ended it";
  EXPECT_FALSE(player->Anim().Sickle()->ActiveSelf());
}

// The target is 5 units away (3, 4, 5) and gets 2 s. The stick is hidden for the walk, and the
// player becomes a child of the target, so distances are compared in world positions.
TEST_F(PlayerCharacterTest, WalksToTheRescueTargetAndStopsWithinReach) {
  auto& target = engine::GameObject::Create("End").GetTransform();
  target.SetPosition({3, 0, 4});
  player->MovementToRescueObject(target);
  EXPECT_FALSE(joystick->GetGameObject().ActiveSelf());
  EXPECT_EQ(player->GetTransform().Parent(), &target);
  StepSeconds(2);
  EXPECT_LT(engine::Vector3::Distance(Position(), target.Position()), PlayerMovement::kTargetReach);
  // Movement switches itself off on arrival, so the player does not go on walking once within
  // reach.
  EXPECT_FALSE(player->Movement().Enabled());
}

}  // namespace
}  // namespace game::testing
