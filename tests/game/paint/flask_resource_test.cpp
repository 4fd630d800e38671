// The thrown-away flask: its flight, shrink and burst in scaled time, and the coloured splash.
#include "game/paint/flask_resource.hpp"

#include <gmock/gmock.h>

#include "engine/app/random.hpp"
#include "tests/game/paint/paint_fixture.hpp"

namespace game::testing {
namespace {

using platform::HapticPattern;
using Phase = FlaskResource::Phase;

// The fixture for thrown flasks, run with coarse frames so that every stage can be checked step by
// step. Throw performs the first flight step itself, using the current frame's time, so a whole
// throw needs eight more steps: three of flight, four of shrink and one for the burst.
class FlaskResourceTest : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    dt = 0.25f;  // with _speedDrop 1 each phase takes four steps exactly
    // The new frame length has to be in force before a test calls Throw, because the step made
    // inside Throw already uses it.
    Step();
  }

  // Takes the flask from the pool, so after an earlier one has burst this returns that same object
  // again.
  FlaskResource& Spawn(engine::Vector3 at = {2, 5, 0}) {
    auto& go = PoolManager::GetPool(thrownPrefab, at);
    return *go.GetComponent<FlaskResource>();
  }

  // Compares the angle between two rotations, not their Euler numbers, since different triples can
  // describe the same rotation.
  static void ExpectRotation(const engine::Transform& t, engine::Vector3 euler) {
    EXPECT_LT(engine::Quaternion::Angle(t.LocalRotation(), engine::Quaternion::Euler(euler)), 0.05f)
        << "expected (" << euler.x << ", " << euler.y << ", " << euler.z << ")";
  }
};

TEST_F(FlaskResourceTest, AThrowFliesShrinksAndBurstsStepByStepInScaledTime) {
  engine::Random::InitState(7);
  // These two draws predict the ones Throw will make: first the turn of the direction, then the
  // yaw of the tumble. The order must match, and the same seed is set again below so that Throw
  // sees the same sequence.
  float turn = engine::Random::Range(-30.0f, 30.0f);
  float yaw = engine::Random::Range(-30.0f, 30.0f);
  engine::Vector3 dir = engine::Quaternion::AngleAxis(turn, engine::Vector3::Up()) * engine::Vector3{0, 0, -1};
  engine::Random::InitState(7);

  FlaskResource& flask = Spawn();
  engine::Transform& t = flask.GetTransform();
  flask.Throw({0, 0, -1}, kRed, 0.6f);
  EXPECT_TRUE(ApproximatelyEqual(flask.ThrowDirection(), dir));
  auto* mesh = flask.GetComponent<engine::MeshRenderer>();
  EXPECT_FLOAT_EQ(mesh->EffectiveFloat(0, "_Fill"), 0.6f);
  EXPECT_EQ(mesh->EffectiveColor(0, "_FirstColor"), kRed);

  // Flight: _posY is 1 -> 3 -> 0 over t; the drift is direction × frame time × _distance (4).
  const float heights[] = {2, 3, 1.5f, 0};
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    // Throw has already made the first step, so the loop checks t = 0.25 before it advances a
    // frame.
    if (step > 0) Step();
    float tt = 0.25f * static_cast<float>(step + 1);
    EXPECT_EQ(flask.CurrentPhase(), Phase::Flight);
    engine::Vector3 p = t.Position();
    // The curve gives the height itself and not an offset: the flask was spawned at y = 5, yet at
    // t = 0.25, halfway from 1 to 3, it is at 2.
    EXPECT_NEAR(p.y, heights[step], 1e-5f);
    // The drift does add to the spawn point, here x = 2, and reaches the full distance of 4 at t =
    // 1.
    EXPECT_NEAR(p.x, 2 + dir.x * tt * 4, 1e-4f);
    EXPECT_NEAR(p.z, dir.z * tt * 4, 1e-4f);
    ExpectRotation(t, {90 * tt, yaw * tt, 0});
    EXPECT_EQ(t.LocalScale(), (engine::Vector3{1, 1, 1}));
  }

  // The step that reached t = 1 is followed by one more frame, which starts the shrink.
  const float scales[] = {0.75f, 0.5f, 0.25f, 0};
  for (float s : scales) {
    Step();
    EXPECT_EQ(flask.CurrentPhase(), Phase::Shrink);
    // The frame that enters the shrink also advances it, so the first scale seen is 0.75 and not
    // 1.
    EXPECT_NEAR(t.LocalScale().x, s, 1e-5f);
    EXPECT_EQ(t.LocalScale().x, t.LocalScale().z);
  }
  // At scale 0 the flask is still active, and the haptic, sound and splash wait for the next
  // frame.
  EXPECT_TRUE(flask.GetGameObject().ActiveSelf());
  EXPECT_TRUE(platform::Haptics::Played().empty());

  // Kept before the burst, as the splash must appear where the flask ended its flight.
  engine::Vector3 at = t.Position();
  Step();  // the burst
  EXPECT_FALSE(flask.GetGameObject().ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("FlaskThrown"), 1u);
  // The fixture clears both recordings in SetUp, so exactly one haptic and one sound belong to
  // this burst.
  EXPECT_EQ(Played(HapticPattern::Failure), 1u);
  ASSERT_EQ(engine::AudioSource::Recording().size(), 1u);
  EXPECT_EQ(engine::AudioSource::Recording()[0].clip, "Burst");
  EXPECT_FALSE(engine::AudioSource::Recording()[0].loop);
  auto* splash = engine::FindFirstObjectOfType<ExplosionFlask>();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(ApproximatelyEqual(splash->GetTransform().Position(), at));
  EXPECT_EQ(splash->Highlight()[0].colorOverLifetime.colorMax, kRed);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(FlaskResourceTest, TheThrowStandsStillAtTimeScaleZero) {
  FlaskResource& flask = Spawn();
  Step();
  engine::Time::SetTimeScale(0);
  // Without this step the current frame would still last 0.25 s, and the step inside Throw would
  // already move the flask.
  Step();  // this frame's time is 0
  flask.Throw({1, 0, 0}, kBlue, 1);
  engine::Vector3 p = flask.GetTransform().Position();
  Step(20);
  EXPECT_EQ(flask.CurrentPhase(), Phase::Flight);
  EXPECT_EQ(flask.GetTransform().Position(), p);
  engine::Time::SetTimeScale(1);
  // The step inside Throw added no time, so the flight needs four full frames here and not the
  // usual three.
  Step(4);
  EXPECT_EQ(flask.CurrentPhase(), Phase::Flight);  // t reached 1 in the fourth step
  Step();
  EXPECT_EQ(flask.CurrentPhase(), Phase::Shrink);
}

TEST_F(FlaskResourceTest, APooledFlaskThrownAgainStartsOverAtFullSize) {
  FlaskResource& first = Spawn();
  first.Throw({0, 0, 1}, kRed, 0.5f);
  // Three flight steps, four shrink steps and the burst, after the one made by Throw.
  Step(8);
  ASSERT_FALSE(first.GetGameObject().ActiveSelf());

  FlaskResource& again = Spawn({0, 1, 0});
  EXPECT_EQ(&again, &first);
  again.Throw({0, 0, 1}, kGreen, 0.2f);
  // The last throw left the scale at 0, so Throw has to restore it or the reused flask would be
  // invisible.
  EXPECT_EQ(again.GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(again.PaintColor(), kGreen);
  EXPECT_FLOAT_EQ(again.GetComponent<engine::MeshRenderer>()->EffectiveFloat(0, "_Fill"), 0.2f);
  // A throw on a flask already in flight restarts it rather than running two sequences.
  Step(2);
  // The flask is at t = 0.75 here. The restart puts it at 0.25, so three steps reach 1 and still
  // count as flight. A surviving first sequence would have begun the shrink on the second of them.
  again.Throw({0, 0, 1}, kGreen, 0.2f);
  Step(3);
  EXPECT_EQ(again.CurrentPhase(), Phase::Flight);
  Step();
  EXPECT_EQ(again.CurrentPhase(), Phase::Shrink);
}

TEST_F(FlaskResourceTest, ABrokenSplashStillReturnsTheFlaskToThePool) {
  FlaskResource& flask = Spawn();
  flask.SetPrefabClouds({});
  flask.Throw({0, 0, 1}, kRed, 1);
  Step(8);
  // The failed splash is logged, and the flask must still go back, or each such burst would leave
  // a flask of zero size active.
  EXPECT_FALSE(flask.GetGameObject().ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("FlaskThrown"), 1u);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "_prefabClouds is not set"));
}

TEST_F(FlaskResourceTest, EditorValuesAreChecked) {
  FlaskResource& flask = Spawn();
  EXPECT_THROW(flask.SetSpeedDrop(0), std::invalid_argument);
  EXPECT_THROW(flask.SetSpeedDrop(-1), std::invalid_argument);
  flask.SetRendererFlask(nullptr);
  // A missing renderer is accepted by the setter and reported only when a throw needs it.
  EXPECT_THROW(flask.Throw({0, 0, 1}, kRed, 1), engine::MissingReferenceError);
}

TEST(FlaskResourceEuler, EulerAnglesUndoQuaternionEuler) {
  // The pitch stays between -90 and 90 in all cases, where the angles can be recovered directly
  // and compared one by one.
  const engine::Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, -45, 0}, {0, 0, 120}, {20, 170, -35}, {-80, 10, 5}};
  for (engine::Vector3 e : cases) {
    engine::Vector3 back = FlaskResource::EulerAngles(engine::Quaternion::Euler(e));
    EXPECT_TRUE(ApproximatelyEqual(back, e, 1e-2f)) << e.x << " " << e.y << " " << e.z << " -> " << back.x << " "
                                                    << back.y << " " << back.z;
  }
  // Straight up: the rotation is kept, the roll folded into the yaw.
  engine::Quaternion up = engine::Quaternion::Euler(90, 20, 10);
  // At a pitch of 90 yaw and roll turn about the same axis, so the three numbers are not unique
  // and only the resulting rotation is compared.
  EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::Euler(FlaskResource::EulerAngles(up)), up), 0.1f);
}

// Keeps the fixture's usual 0.02 s frames, as the end of the splash is checked to within a few of
// them.
class ExplosionFlaskTest : public PaintFixture {};

TEST_F(ExplosionFlaskTest, SetColorStartsTheEffectAndColoursBothSetsOfParticles) {
  auto& go = PoolManager::GetPool(splashPrefab, {1, 0, 1});
  auto& splash = *go.GetComponent<ExplosionFlask>();
  splash.SetColor(kBlue);
  EXPECT_TRUE(splash.Highlight()[0].system->IsPlaying());
  // The template turns off playing on awake, so a running system was started by SetColor, and that
  // is the first highlight system alone.
  EXPECT_FALSE(splash.Highlight()[1].system->IsPlaying());
  for (const auto& h : splash.Highlight()) {
    EXPECT_EQ(h.colorOverLifetime.colorMin, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(h.colorOverLifetime.colorMax, kBlue);
  }
  // The paint colour is the upper end for the highlights but the lower end for the dark particles,
  // which run from it to mid grey.
  EXPECT_EQ(splash.Dark()[0].colorOverLifetime.colorMin, kBlue);
  EXPECT_EQ(splash.Dark()[0].colorOverLifetime.colorMax, (engine::Color{0.5f, 0.5f, 0.5f, 1}));

  // It lasts as long as its first highlight system plays (0.5 s), then goes back to the pool.
  StepSeconds(0.48);
  EXPECT_TRUE(go.ActiveSelf());
  // This brings the total to 0.52 s, just past the 0.5 s duration.
  StepSeconds(0.04);
  EXPECT_FALSE(go.ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("Clouds"), 1u);
  EXPECT_EQ(&PoolManager::GetPool(splashPrefab, {}), &go);
}

TEST_F(ExplosionFlaskTest, ASplashWithoutHighlightSystemsIsAClearErrorAndEndsAtOnce) {
  engine::Prefab bare{"Bare", [](engine::GameObject& root) { root.AddComponent<ExplosionFlask>(); }};
  auto& go = PoolManager::GetPool(bare, {});
  auto& splash = *go.GetComponent<ExplosionFlask>();
  EXPECT_THROW(splash.SetColor(kRed), std::logic_error);
  EXPECT_THROW(splash.SetParticles({nullptr}, {}), std::invalid_argument);
  // With no first highlight system there is no duration to wait for, so one frame returns it to
  // the pool.
  Step();
  EXPECT_FALSE(go.ActiveSelf());
}

// A template sets each list on its own, in either order; a list longer than the splash holds in
// itself is kept whole, and a null entry changes nothing.
TEST_F(ExplosionFlaskTest, EachListIsSetOnItsOwnAndKeepsTheOther) {
  auto& go = engine::GameObject::Create("Splash");
  auto& splash = go.AddComponent<ExplosionFlask>();
  auto system = [&](const char* name) { return &engine::GameObject::Create(name).AddComponent<engine::ParticleSystem>(); };
  engine::ParticleSystem* dark = system("dark");
  const std::vector<engine::ParticleSystem*> lights = {system("a"), system("b"), system("c")};
  splash.SetParticlesDark({dark});
  splash.SetParticlesHighlight(lights);
  // The first entry is valid, so this also shows that a list is refused as a whole: the three
  // systems set before must all still be there.
  EXPECT_THROW(splash.SetParticlesHighlight({lights[0], nullptr}), std::invalid_argument);
  EXPECT_THROW(splash.SetParticlesDark({nullptr}), std::invalid_argument);
  ASSERT_EQ(splash.Highlight().size(), 3u);
  for (size_t i = 0; i < lights.size(); ++i) EXPECT_EQ(splash.Highlight()[i].system.TryGet(), lights[i]);
  ASSERT_EQ(splash.Dark().size(), 1u);
  EXPECT_EQ(splash.Dark()[0].system.TryGet(), dark);
  splash.SetColor(kRed);
  EXPECT_TRUE(lights[0]->IsPlaying());
  EXPECT_EQ(splash.Dark()[0].colorOverLifetime.colorMin, kRed);
}

TEST(AnimationCurve, StraightLinesBetweenKeysAndFlatBeyondThem) {
  AnimationCurve curve{{1, 3}, {0, 1}, {0.5f, 2}};  // any order
  // Between keys the value is linear, so 0.25 lies halfway from 1 to 2 and gives 1.5. Outside the
  // keys the nearest end value holds.
  struct Case {
    float t, v;
  } cases[] = {{-1, 1}, {0, 1}, {0.25f, 1.5f}, {0.5f, 2}, {0.75f, 2.5f}, {1, 3}, {2, 3}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.v) << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_EQ(AnimationCurve::Constant(4).Evaluate(9), 4);
  EXPECT_THROW((AnimationCurve{{0, std::numeric_limits<float>::quiet_NaN()}}), std::invalid_argument);
}

// A few keys are held in the curve, more in a list: both sort the same way, keys of one time in the
// order given (the later one wins from that time on), and copies keep their keys.
TEST(AnimationCurve, HeldAndListedKeysSortAlikeAndKeysOfOneTimeKeepTheirOrder) {
  // Two keys share the time 0.5, with 1 given before 3. A sort that swapped them would change both
  // values checked below.
  const std::vector<AnimationCurve::Key> few = {{1, 5}, {0.5f, 1}, {0, 0}, {0.5f, 3}};
  const std::vector<AnimationCurve::Key> many = {{2, 9}, {1, 5}, {0.5f, 1}, {0, 0}, {0.5f, 3}, {1.5f, 7}};
  for (const auto& keys : {few, many}) {
    const AnimationCurve curve(keys);
    AnimationCurve copy;
    // Assigns onto an existing empty curve, so the keys must be carried over for the held and the
    // listed form alike.
    copy = curve;
    for (const AnimationCurve* c : {&curve, static_cast<const AnimationCurve*>(&copy)}) {
      ASSERT_EQ(c->Keys().size(), keys.size());
      for (size_t i = 1; i < c->Keys().size(); ++i) EXPECT_LE(c->Keys()[i - 1].time, c->Keys()[i].time);
      EXPECT_FLOAT_EQ(c->Evaluate(0.25f), 0.5f) << keys.size() << " keys: from (0, 0) to the first key at 0.5";
      // Halfway from 3 at 0.5 to 5 at 1 is 4, which shows that the later of the two equal keys
      // starts this stretch.
      EXPECT_FLOAT_EQ(c->Evaluate(0.75f), 4) << keys.size() << " keys: from the last key at 0.5 to (1, 5)";
    }
  }
  // Only the longer list has keys beyond 1: halfway from 7 at 1.5 to 9 at 2 is 8.
  EXPECT_FLOAT_EQ(AnimationCurve(many).Evaluate(1.75f), 8);
}

}  // namespace
}  // namespace game::testing
