// The player's paint flask: fill, drain, colour switches, the values it shows, the pop.
#include "game/paint/flask_controller.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "tests/game/paint/paint_fixture.hpp"

namespace game::testing {
namespace {

using ::testing::HasSubstr;
using platform::HapticPattern;

// Most tests build a player with MakePlayer, drive SetPaint and GetPaint, and read the result back
// through Fill, Liquid, the swatch and the amount text. Those helpers look at the renderer and
// attachment of the player built last, so a test with two players must finish reading the first
// before it makes the second.
class FlaskControllerTest : public PaintFixture {};

TEST_F(FlaskControllerTest, InitTakesTheRestScaleAndShowsTheContentWithoutTouchingTheLiquidColour) {
  // Init is held back so that the parent's and the attachment's scales can be set before it reads
  // them.
  auto& flask = MakePlayer(10, false);
  attachment->Parent()->SetLocalScale({2, 2, 2});
  attachment->SetLocalScale({0.5f, 0.5f, 0.5f});  // world scale 1
  flask.Init(data);
  EXPECT_EQ(flask.DefaultScaleFlask(), (engine::Vector3{1, 1, 1}));
  // The attachment's local scale goes from 0.5 to 1, the same value that was recorded as the rest
  // scale.
  EXPECT_EQ(attachment->LocalScale(), (engine::Vector3{1, 1, 1}));
  // The material starts with a level of 0.5, so a 0 here proves that Init wrote the fill.
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Fill(0), 0);  // the whole renderer shows the level
  EXPECT_EQ(Liquid(), (engine::Color{1, 1, 1, 1}));  // still the material's own colour
  EXPECT_EQ(amountText->GetText(), "0");
}

TEST_F(FlaskControllerTest, SetPaintOfTheSameColourAddsUpToTheCapacity) {
  // The count is clamped at both ends: 7.5 + 5 would be 12.5 and stops at the capacity of 10,
  // while 3 - 5 would be -2 and stops at 0. A negative value within range simply subtracts, as 6 -
  // 2 gives 4.
  struct Case {
    float start, value, expected;
  } cases[] = {{0, 4, 4}, {4, 3.5f, 7.5f}, {7.5f, 5, 10}, {10, 1, 10}, {6, -2, 4}, {3, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " + " << c.value);
    auto& flask = MakePlayer();
    flask.SetPaint(ColorType::Green, c.start);
    flask.SetPaint(ColorType::Green, c.value);
    EXPECT_FLOAT_EQ(flask.Paint().Count(), c.expected);
    EXPECT_EQ(flask.Paint().TColor, ColorType::Green);
    EXPECT_FLOAT_EQ(Fill(), c.expected / 10);
    EXPECT_EQ(amountText->GetText(), FlaskController::RoundCountText(c.expected));
    // Each case gets its own player, so no paint left by one row can add to the next.
    engine::Destroy(flask.GetGameObject());
    Step();
  }
  EXPECT_EQ(PoolManager::HasPool("FlaskThrown"), false);  // the colour never changed
}

TEST_F(FlaskControllerTest, SetPaintShowsTheDisplayColourOnTheLiquidAndTheHudEvenWithoutAColourChange) {
  auto& flask = MakePlayer();
  // The template paint is already Green, so this fill changes no colour, and the display colour
  // must be applied all the same.
  flask.SetPaint(ColorType::Green, 3);
  EXPECT_EQ(flask.Paint().CColor, kGreen);
  EXPECT_EQ(Liquid(), kGreen);
  EXPECT_EQ(Liquid(0), kGreen);
  EXPECT_EQ(swatch->GetColor(), kGreen);
  EXPECT_FLOAT_EQ(Fill(), 0.3f);  // one block carries both values

  // The 3 units of green are replaced, not added to, so the level falls to 2 / 10.
  flask.SetPaint(ColorType::Red, 2);
  EXPECT_EQ(Liquid(), kRed);
  EXPECT_EQ(swatch->GetColor(), kRed);
  EXPECT_FLOAT_EQ(Fill(), 0.2f);

  flask.SetPaint(ColorType::Yellow, 1);  // not in the colour table: opaque black
  EXPECT_EQ(Liquid(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(FlaskControllerTest, ANewColourWithOneUnitOrLessEmptiesTheFlaskWithoutAThrow) {
  // The limit itself belongs to the quiet side: exactly 1 unit is discarded just like 0.4 or
  // nothing.
  for (float left : {1.0f, 0.4f, 0.0f}) {
    SCOPED_TRACE(left);
    auto& flask = MakePlayer();
    flask.SetPaint(ColorType::Green, left);
    flask.SetPaint(ColorType::Red, 2.5f);
    EXPECT_EQ(flask.Paint().TColor, ColorType::Red);
    EXPECT_FLOAT_EQ(flask.Paint().Count(), 2.5f);  // the old paint is gone, not added
    // 2.5 shows as 2 because halves round to the even neighbour.
    EXPECT_EQ(amountText->GetText(), "2");
    EXPECT_FALSE(PoolManager::HasPool("FlaskThrown"));
    EXPECT_EQ(engine::FindFirstObjectOfType<FlaskResource>(), nullptr);
    engine::Destroy(flask.GetGameObject());
    Step();
  }
}

TEST_F(FlaskControllerTest, ANewColourWithMoreThanOneUnitThrowsTheOldPaintBackwards) {
  auto& flask = MakePlayer();
  flask.GetTransform().SetPosition({3, 0, 2});
  // The throw has to read the old colour and amount before the refill overwrites them. The 1.5
  // units reappear below as a thrown fill of 1.5 / 10 = 0.15 in green.
  flask.SetPaint(ColorType::Green, 1.5f);
  flask.SetPaint(ColorType::Blue, 4);

  auto* thrown = engine::FindFirstObjectOfType<FlaskResource>();
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->PaintColor(), kGreen);
  auto* thrownRenderer = thrown->GetComponent<engine::MeshRenderer>();
  EXPECT_FLOAT_EQ(thrownRenderer->EffectiveFloat(0, "_Fill"), 0.15f);
  EXPECT_EQ(thrownRenderer->EffectiveColor(0, "_FirstColor"), kGreen);
  EXPECT_EQ(thrown->CurrentPhase(), FlaskResource::Phase::Flight);
  // Backwards (the player faces +z), turned by at most 30° about the vertical.
  engine::Vector3 d = thrown->ThrowDirection();
  EXPECT_NEAR(d.y, 0, 1e-5f);
  // The cosine of 30° is about 0.866, so a direction of length 1 turned no further than that keeps
  // z at or below -0.866. The small term only allows for rounding.
  EXPECT_LT(d.z, -std::cos(30.0f * 3.14159265f / 180) + 1e-4f);
  // It starts at the attachment point (the first flight step already ran, with no frame time yet).
  EXPECT_NEAR(thrown->GetTransform().Position().x, 3, 1e-5f);
  // The player stands at z = 2 and the attachment point sits 0.5 behind it, which gives 1.5.
  EXPECT_NEAR(thrown->GetTransform().Position().z, 1.5f, 1e-5f);

  EXPECT_EQ(flask.Paint().TColor, ColorType::Blue);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 4);
  EXPECT_EQ(Liquid(), kBlue);
}

TEST_F(FlaskControllerTest, AFullFlaskThrowsAFullFlaskAndAZeroCapacityShowsAnEmptyOne) {
  auto& full = MakePlayer(10);
  full.SetPaint(ColorType::Green, 10);
  full.SetPaint(ColorType::Red, 1);
  auto* thrown = engine::FindFirstObjectOfType<FlaskResource>();
  ASSERT_NE(thrown, nullptr);
  EXPECT_FLOAT_EQ(thrown->GetComponent<engine::MeshRenderer>()->EffectiveFloat(0, "_Fill"), 1);

  // From here on Fill and the amount text describe this second player.
  auto& none = MakePlayer(0);
  none.SetPaint(ColorType::Green, 5);
  EXPECT_EQ(none.Paint().Count(), 0);
  // With no capacity, the share of count to capacity would be 0 / 0, so the level must come out as
  // a plain 0 and not as NaN.
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(amountText->GetText(), "0");
  EXPECT_EQ(none.GetPaint(100), 0);
}

TEST_F(FlaskControllerTest, GetPaintDrainsFrameTimeTimesRatio) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 5);
  Step();  // frame time 0.02 s
  // 0.02 s × 50 per second takes 1 unit, and the return value is the amount really removed.
  EXPECT_FLOAT_EQ(flask.GetPaint(50), 1);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 4);
  EXPECT_FLOAT_EQ(Fill(), 0.4f);
  EXPECT_EQ(amountText->GetText(), "4");
  EXPECT_EQ(flask.GetPaint(0), 0);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 4);
}

TEST_F(FlaskControllerTest, TheLastDrainGivesWhatWasLeftNotAWholeStep) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 0.3f);
  Step();
  EXPECT_FLOAT_EQ(flask.GetPaint(50), 0.3f);  // a step would be 1 unit
  // The comparison is exact: the last drain leaves no rounding remainder that would keep the flask
  // from counting as empty.
  EXPECT_EQ(flask.Paint().Count(), 0);
  EXPECT_EQ(Fill(), 0);
}

TEST_F(FlaskControllerTest, GetPaintOfAnEmptyFlaskReturnsZeroAndChangesNothing) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Red, 0);
  Step();
  // The marker text would be replaced by "0" if draining an empty flask still refreshed the HUD.
  amountText->SetText("untouched");
  EXPECT_EQ(flask.GetPaint(50), 0);
  EXPECT_EQ(amountText->GetText(), "untouched");
  EXPECT_EQ(flask.Paint().Count(), 0);
}

TEST_F(FlaskControllerTest, GetPaintRunsOnScaledTime) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 5);
  engine::Time::SetTimeScale(0);
  // A new time scale shows in the frame time only after a step, so each change is followed by one
  // before GetPaint is called.
  Step();
  EXPECT_EQ(flask.GetPaint(50), 0);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 5);
  engine::Time::SetTimeScale(0.5f);
  Step();
  // 0.02 s × 0.5 × 50 gives half a unit.
  EXPECT_FLOAT_EQ(flask.GetPaint(50), 0.5f);
}

TEST_F(FlaskControllerTest, TheHudAmountRoundsHalvesToEven) {
  // A tie goes to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. Values
  // off the tie, such as 0.49 and 0.51, round to the nearest number.
  struct Case {
    float count;
    const char* text;
  } cases[] = {{0, "0"},   {0.49f, "0"}, {0.5f, "0"},   {0.51f, "1"}, {1.5f, "2"}, {2.5f, "2"},
               {3.5f, "4"}, {9.99f, "10"}, {123.5f, "124"}, {122.5f, "122"}};
  for (const Case& c : cases) EXPECT_EQ(FlaskController::RoundCountText(c.count), c.text) << c.count;

  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 2.5f);
  EXPECT_EQ(amountText->GetText(), "2");
  // The count behind the text is never rounded: 2.5 + 1 = 3.5 shows as 4, whereas adding to the
  // displayed 2 would show 3.
  flask.SetPaint(ColorType::Green, 1);
  EXPECT_EQ(amountText->GetText(), "4");
}

TEST_F(FlaskControllerTest, EachRefillPopsTheFlaskAndPlaysTheSelectionHaptic) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 10);
  flask.SetPaint(ColorType::Green, 3);  // already full: still a refill
  EXPECT_EQ(attachment->LocalScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(Played(HapticPattern::Selection), 2u);

  // The pop decays by frame time × 5 of what is left, each frame.
  Step();
  // The step is 0.02 × 5 = 0.1 of the remaining 0.5, which leaves 1.45. The next one takes a tenth
  // of 0.45 and leaves 1.405.
  EXPECT_NEAR(attachment->LocalScale().x, 1.5f - 0.5f * 0.1f, 1e-5f);
  Step();
  EXPECT_NEAR(attachment->LocalScale().x, 1 + 0.45f * 0.9f, 1e-5f);
  StepSeconds(3);
  // Each step removes only a share of the rest, so the scale approaches 1 and is compared with a
  // tolerance.
  EXPECT_NEAR(attachment->LocalScale().x, 1, 1e-3f);
}

TEST_F(FlaskControllerTest, ALongFrameEndsThePopAtOnceAndTimeScaleZeroHoldsIt) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 1);
  engine::Time::SetTimeScale(0);
  Step(3);
  EXPECT_EQ(attachment->LocalScale().x, 1.5f);
  engine::Time::SetTimeScale(1);
  dt = 0.3f;  // 0.3 × 5 > 1: clamped to the whole way
  Step();
  // Clamping lands exactly on the rest scale. Without it a factor of 1.5 would overshoot to 0.75.
  EXPECT_EQ(attachment->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(FlaskControllerTest, WithVibrationOffNoHapticPlaysButEverythingElseHappens) {
  SoundManager::OnVibration = false;
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 3);
  flask.SetPaint(ColorType::Red, 2);
  EXPECT_EQ(attachment->LocalScale().x, 1.5f);
  auto* thrown = engine::FindFirstObjectOfType<FlaskResource>();
  ASSERT_NE(thrown, nullptr);
  // One second of flight and one of shrink are over by now, so the burst has happened. The pointer
  // stays usable because the flask is pooled, not destroyed.
  StepSeconds(2.5);
  EXPECT_FALSE(thrown->GetGameObject().ActiveSelf());  // burst and back in the pool
  EXPECT_EQ(engine::AudioSource::Recording().size(), 1u);
  EXPECT_NE(engine::FindFirstObjectOfType<ExplosionFlask>(), nullptr);
  // The list is empty as a whole, so neither the refill's Selection nor the burst's Failure
  // pattern was played.
  EXPECT_TRUE(platform::Haptics::Played().empty());
}

TEST_F(FlaskControllerTest, SetUpFaultsAreClearErrors) {
  auto& flask = MakePlayer(10, false);
  EXPECT_THROW(flask.SetPaint(ColorType::Green, 1), std::logic_error);
  EXPECT_THROW(flask.GetPaint(1), std::logic_error);
  EXPECT_THROW(flask.Init(nullptr), std::invalid_argument);
  Step();  // ticking before Init is harmless
  EXPECT_EQ(LoggedProblems(), "");

  flask.SetRendererFlask(nullptr);
  // The message must name the object and the field, and EXPECT_THROW cannot check text, hence the
  // explicit try block.
  try {
    flask.Init(data);
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("'Player': _rendererFlask is not set"));
  }
  // An Init that fails part way must not leave the flask marked as ready.
  EXPECT_FALSE(flask.IsInitialized());
}

TEST_F(FlaskControllerTest, NonFiniteAmountsAndNegativeRatesAreRejectedAndLoseNothing) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 6);
  Step();
  float nan = std::numeric_limits<float>::quiet_NaN();
  float inf = std::numeric_limits<float>::infinity();
  // Red over 6 units of green would normally throw the old paint away, so the amount has to be
  // checked before the colour change begins. The checks below show that colour, count and pool are
  // all unchanged.
  EXPECT_THROW(flask.SetPaint(ColorType::Red, nan), std::invalid_argument);
  EXPECT_THROW(flask.SetPaint(ColorType::Green, inf), std::invalid_argument);
  EXPECT_THROW(flask.GetPaint(nan), std::invalid_argument);
  EXPECT_THROW(flask.GetPaint(-1), std::invalid_argument);
  EXPECT_EQ(flask.Paint().TColor, ColorType::Green);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 6);
  EXPECT_FALSE(PoolManager::HasPool("FlaskThrown"));
}

TEST_F(FlaskControllerTest, ABrokenThrownFlaskTemplateIsLoggedAndTheRefillStillHappens) {
  auto& flask = MakePlayer();
  // This template builds an object without the expected component, so the throw fails after the
  // object has been taken from the pool.
  flask.SetFlaskPrefab(engine::Prefab{"NoResource", [](engine::GameObject&) {}});
  flask.SetPaint(ColorType::Green, 5);
  flask.SetPaint(ColorType::Red, 3);
  EXPECT_EQ(flask.Paint().TColor, ColorType::Red);
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 3);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "has no FlaskResource"));
  EXPECT_EQ(PoolManager::PooledCount("NoResource"), 1u);  // the stray object went back

  flask.SetFlaskPrefab({});
  // The 3 units of red are above the limit, so this change really attempts a throw with the empty
  // template. The error is logged and the refill goes on.
  flask.SetPaint(ColorType::Green, 2);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "_flaskPrefab is not set"));
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 2);
}

TEST_F(FlaskControllerTest, PaintIsACopy) {
  auto& flask = MakePlayer();
  flask.SetPaint(ColorType::Green, 4);
  PaintData copy = flask.Paint();
  copy.SetCount(1);
  copy.TColor = ColorType::Red;
  EXPECT_FLOAT_EQ(flask.Paint().Count(), 4);
  EXPECT_EQ(flask.Paint().TColor, ColorType::Green);
  EXPECT_FLOAT_EQ(flask.Paint().MaxPaint, 10);
}

}  // namespace
}  // namespace game::testing
