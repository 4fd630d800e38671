// Wandering animals: the inside test, targets along a heading, walking, idling, and paint holds.
#include "game/animals/animal_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/random.hpp"
#include "platform/events/event_log.hpp"
#include "tests/game/painting/painting_fixture.hpp"

namespace game::testing {
namespace {

// Corners follow one another round the outline and the last joins the first, giving four sides.
// The square is centred on the origin with a half width of 5, the default of InSquare.
const std::vector<engine::Vector3> kSquare = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
const std::vector<engine::Vector3> kTriangle = {{0, 0, 0}, {12, 0, 0}, {0, 0, 9}};

// Puts a wandering animal on a paintable object and steps it through walks and idle times. Cow
// returns it after one frame, when it is already walking to its first target, and tests then read
// its target, timer and movement or invoke the object's paint event by hand.
class AnimalControllerTest : public PaintingFixture {
 protected:
  void SetUp() override {
    PaintingFixture::SetUp();
    // A fixed seed makes the random headings and idle times the same on each run.
    engine::Random::InitState(7);
  }
  void TearDown() override {
    PaintingFixture::TearDown();
    engine::Random::InitState(0);
  }

  // A paintable cow standing at the area's centre, started (its first frame has run).
  AnimalController& Cow(std::vector<engine::Vector3> points, float speed = 4, float step = 1, float idle = 3) {
    obj = &Make({Paint(ColorType::Red, 10, 0)}, /*save=*/false);
    engine::Vector3 sum{};
    for (auto& p : points) sum = sum + p;
    // The centre is the mean of the corners: for the triangle (12 / 3, 0, 9 / 3) = (4, 0, 3). An
    // empty list is skipped, as it would divide by zero.
    if (!points.empty()) obj->GetTransform().SetPosition(sum * (1.0f / static_cast<float>(points.size())));
    auto& a = obj->GetGameObject().AddComponent<AnimalController>();
    a.SetPoints(std::move(points));
    a.SetSpeed(speed);
    a.SetStepIteration(step);
    a.SetTimeIdle(idle);
    Step();
    return a;
  }
  // Steps until the animal idles (at most `frames`); false when it never does.
  bool UntilIdle(AnimalController& a, int frames = 2000) {
    // Looks before it steps, so an animal that is already idle costs no frame.
    for (int i = 0; i < frames && a.IsMove(); ++i) Step();
    return !a.IsMove();
  }
  // Counts the sides themselves as inside, unlike the controller's own test, and ignores height.
  static bool InSquare(engine::Vector3 p, float half = 5) { return std::abs(p.x) <= half && std::abs(p.z) <= half; }

  DrawingObject* obj = nullptr;
};

TEST_F(AnimalControllerTest, TheInsideTestIsStrictOnCornersAndSides) {
  auto& a = Cow(kSquare);
  ASSERT_EQ(a.Sides().size(), 4u);
  EXPECT_EQ(a.Centre(), (engine::Vector3{0, 0, 0}));
  // The far point lies right of the area (x = 100): a side or corner the segment starts on does not
  // count, so the right edge is outside and the left edge inside.
  struct Case {
    engine::Vector3 point;
    bool inside;
  } cases[] = {
      {{0, 0, 0}, true},    {{4.9f, 0, 4.9f}, true}, {{-4.9f, 0, -4.9f}, true}, {{6, 0, 0}, false},
      {{-6, 0, 0}, false},  {{0, 0, 5.1f}, false},   {{5, 0, 0}, false},        {{5, 0, 5}, false},
      {{5, 0, -5}, false},  {{-5, 0, 0}, true},      {{-5, 0, 5}, true},        {{0, 0, -5.1f}, false},
  };
  // From (-6, 0, 0) the segment crosses the left and the right side, so the point is outside. From
  // the centre it crosses only the right side, so the point is inside.
  for (const Case& c : cases)
    EXPECT_EQ(a.CheckTargetInsidePolygon(c.point), c.inside) << c.point.x << ", " << c.point.z;
}

TEST_F(AnimalControllerTest, TargetsInASquareLieInsideAtMostOneStepShortOfItsSide) {
  auto& a = Cow(kSquare, 4, /*step=*/1);
  std::vector<nlohmann::json> logged;
  int listener = platform::EventLog::AddListener([&](const nlohmann::json& line) {
    if (line["event"] == "AnimalTarget") logged.push_back(line);
  });
  // No frame runs in this loop, so the animal stays at the origin and the length of the target
  // vector is the distance it would walk.
  for (int i = 0; i < 200; ++i) {
    a.FindTarget();
    engine::Vector3 t = a.Target();
    ASSERT_EQ(logged.size(), static_cast<size_t>(i + 1));
    // The name comes from the object that Make built, which Cow does not rename.
    EXPECT_EQ(logged.back()["animal"], "Tree");
    EXPECT_EQ(logged.back()["target"], (nlohmann::json{t.x, t.y, t.z}));
    ASSERT_TRUE(InSquare(t)) << t.x << ", " << t.z;
    float d = t.Magnitude();
    ASSERT_GT(d, 0.5f);
    // A target of (4, 0, 0) has d = 4 and gives (5, 0, 0), which lies on the side. The check below
    // uses 4.9999 so that such a point counts as having left the square.
    engine::Vector3 next = t * ((d + 1) / d);  // the next candidate along the heading
    EXPECT_FALSE(InSquare(next, 5 - 1e-4f)) << "the target stops short of the side by at most one step";
  }
  platform::EventLog::RemoveListener(listener);
  EXPECT_TRUE(a.IsMove());
}

TEST_F(AnimalControllerTest, AnAnimalWandersInsideATriangleAndIdlesBetweenWalks) {
  auto& a = Cow(kTriangle, /*speed=*/6);
  auto inside = [](engine::Vector3 p) {
    const float eps = 1e-3f;
    // The long side runs from (12, 0) to (0, 9), where x / 12 + z / 9 is exactly 1, and smaller
    // sums lie towards the origin. The margin absorbs rounding.
    return p.x >= -eps && p.z >= -eps && p.x / 12 + p.z / 9 <= 1 + eps;
  };
  EXPECT_TRUE(a.CheckTargetInsidePolygon(a.Centre()));
  int walks = 0;
  bool wasMoving = a.IsMove();
  for (int i = 0; i < 60 * 50; ++i) {  // a minute
    Step();
    ASSERT_TRUE(inside(obj->GetTransform().Position())) << "frame " << i;
    if (a.IsMove() && !wasMoving) ++walks;
    // The timer is read on the frame the walk ends, before it has run down. With an idle time of 3
    // it lies between 2 and 5 seconds.
    if (!a.IsMove() && wasMoving) {
      EXPECT_GE(a.Timer(), 3 - 1 - 1e-4f);
      EXPECT_LE(a.Timer(), 3 + 2 + 1e-4f);
    }
    wasMoving = a.IsMove();
  }
  EXPECT_GE(walks, 5);
}

TEST_F(AnimalControllerTest, TheWalkTurnsTowardsTheTargetAtMost360DegreesASecond) {
  // At this speed the animal hardly leaves its place, so the direction to the target stays almost
  // constant while it turns.
  auto& a = Cow(kSquare, /*speed=*/0.01f);
  engine::Quaternion before = obj->GetTransform().LocalRotation();
  Step();
  EXPECT_LE(engine::Quaternion::Angle(before, obj->GetTransform().LocalRotation()), 360 * dt + 1e-3f);
  Step(100);
  engine::Vector3 look = a.Target() - obj->GetTransform().Position();
  engine::Vector3 forward = obj->GetTransform().Forward();
  // Both vectors have length 1, so the product is the cosine of the angle between them, and 0.999
  // allows about 2.6 degrees.
  EXPECT_GT(engine::Vector3::Dot(forward, look * (1 / look.Magnitude())), 0.999f);
}

TEST_F(AnimalControllerTest, AnAreaOfTwoCornersHasNoInsideAndTheAnimalHeadsForTheOrigin) {
  auto& a = Cow({{10, 0, 10}, {20, 0, 10}});
  EXPECT_TRUE(a.Sides().empty());
  EXPECT_EQ(a.Target(), (engine::Vector3{0, 0, 0}));
  EXPECT_TRUE(a.IsMove());
}

TEST_F(AnimalControllerTest, PaintingAnIdleAnimalHoldsItUntilOneSecondAfterTheLastStep) {
  auto& a = Cow(kSquare, /*speed=*/50);
  ASSERT_TRUE(UntilIdle(a));
  // Ten seconds is longer than the longest idle time of 3 + 2 = 5 seconds, so without the paint
  // steps the animal would have set off.
  for (int i = 0; i < 10 * 50; ++i) {  // ten seconds of paint steps, one per frame
    obj->PaintedAdd.Invoke(0.01f, ColorType::Red);
    Step();
    ASSERT_FALSE(a.IsMove()) << "frame " << i;
  }
  int frames = 0;
  while (!a.IsMove() && frames < 200) {
    Step();
    ++frames;
  }
  // The last paint step was already followed by one frame in the loop above, which the tolerance
  // of two frames covers.
  EXPECT_NEAR(static_cast<float>(frames) * dt, 1.0f, 2 * dt) << "it sets off one second after the last paint step";
}

TEST_F(AnimalControllerTest, OnePaintStepWithFourSecondsOfIdleLeftSetsItOffOneSecondLater) {
  // An idle time of 6 gives a timer of at least 5, so it is sure to start above the 4 seconds that
  // the loop waits for.
  auto& a = Cow(kSquare, /*speed=*/50, 1, /*idle=*/6);
  ASSERT_TRUE(UntilIdle(a));
  while (a.Timer() > 4) Step();
  obj->PaintedAdd.Invoke(0.5f, ColorType::Red);
  // Painting cuts the time left from about 4 seconds to 1, so it can shorten an idle as well as
  // prolong it.
  EXPECT_FLOAT_EQ(a.Timer(), 1);
  StepSeconds(0.98);
  EXPECT_FALSE(a.IsMove());
  StepSeconds(0.06);
  EXPECT_TRUE(a.IsMove());
}

TEST_F(AnimalControllerTest, AWalkingAnimalKeepsWalkingWhenPainted) {
  auto& a = Cow(kSquare, /*speed=*/0.5f);
  ASSERT_TRUE(a.IsMove());
  engine::Vector3 start = obj->GetTransform().Position();
  obj->PaintedAdd.Invoke(1, ColorType::Red);
  // Ten frames at speed 0.5 cover about 0.1 units, twice the distance asked for below.
  Step(10);
  EXPECT_TRUE(a.IsMove());
  EXPECT_GT(engine::Vector3::Distance(start, obj->GetTransform().Position()), 0.05f);
}

TEST_F(AnimalControllerTest, EditorValuesOutsideTheirRangesAreRefused) {
  auto& go = engine::GameObject::Create("Sheep");
  // The object is inactive, so the setters are tried on an animal that has no area and has not
  // started.
  go.SetActive(false);
  auto& a = go.AddComponent<AnimalController>();
  EXPECT_THROW(a.SetStepIteration(0), std::invalid_argument);
  EXPECT_THROW(a.SetStepIteration(5.5f), std::invalid_argument);
  EXPECT_THROW(a.SetSpeed(-1), std::invalid_argument);
  EXPECT_THROW(a.SetTimeIdle(2.9f), std::invalid_argument);
  EXPECT_NO_THROW(a.SetStepIteration(0.5f));
}

}  // namespace
}  // namespace game::testing
