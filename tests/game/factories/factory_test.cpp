/*
 * Checks the production and the mixed factory without pads: tests call AddResource, AddPaint and
 * GetPaint directly and step time in between. Input starts a cycle, the timer counts down from the
 * cycle time while the outputs fill, and the input is used up when the cycle ends. Full outputs
 * pause that loop and taking paint lets it go on. Recording feedbacks count the starts and stops
 * of work, and the last test swaps in the real grow-in to follow a factory from hidden to shown.
 */
#include "game/factories/factory_production.hpp"

#include "game/factories/factory_grow_in.hpp"
#include "game/factories/factory_mixed.hpp"
#include "tests/game/factories/factories_fixture.hpp"

namespace game::testing {
namespace {

// Stands in for the spawn and work effects and only counts calls. It never reports an end, so with
// it a test has to call EnableObjectFactory itself to finish the spawn.
class RecordingFeedback : public IFactoryFeedback {
 public:
  int plays = 0, stops = 0;
  void PlayFeedbacks() override { ++plays; }
  void StopFeedbacks() override { ++stops; }
};

class FactoryTest : public FactoriesFixture {
 protected:
  // A production factory of strawberries: cycle 1 s adding 2 to each output, consumption `use`.
  FactoryProduction& Production(std::vector<std::pair<ColorType, float>> outputs, int use = 1) {
    auto& go = engine::GameObject::Create("Factory");
    // The object stays inactive until everything is wired, so the factory becomes active with its
    // settings complete.
    go.SetActive(false);
    auto& f = go.AddComponent<FactoryProduction>();
    f.SetPlayerData(data);
    f.SetConsumption(use);
    f.SetDeltaRecyclingCycle(2);
    f.SetTimeRecycling(1);
    f.SetSpeedRefillPlayer(1);
    f.SetResourceInput(ResourceType::Strawberry);
    std::vector<FactoryBase::ColorFlask> outs;
    for (auto [c, max] : outputs) outs.push_back(Output(go, c, max));
    f.SetColorOutput(outs);
    auto& counter = engine::GameObject::Create("Counter");
    counter.GetTransform().SetParent(&go.GetTransform());
    text = &counter.AddComponent<engine::Text>();
    f.SetTmpCounter(text);
    hidden = &engine::GameObject::Create("Roof");
    hidden->GetTransform().SetParent(&go.GetTransform());
    f.SetObjectsEnableAfterSpawn({hidden});
    f.SetFeedbacksSpawn(spawn);
    f.SetFeedbacksWork(work);
    go.SetActive(true);  // the zone opens
    // Called after the object is active and configured, since it reads the outputs, colours their
    // flasks and plays the spawn feedback.
    f.EnableObject();
    return f;
  }

  // Leaves the factory at scale 0 after EnableObject; the tests using it call the factory directly
  // and need no collider.
  FactoryMixed& Mixed(float maxPaint = 10) {
    auto& go = engine::GameObject::Create("Mixer");
    auto& f = go.AddComponent<FactoryMixed>();
    f.SetPlayerData(data);
    f.SetDeltaRecyclingCycle(2);
    f.SetTimeRecycling(1);
    f.SetSpeedRefillPlayer(1);
    f.SetInputColorType(ColorType::Red, ColorType::Yellow);
    f.SetColorOutput(Output(go, ColorType::Blue, maxPaint));
    first = &engine::GameObject::Create("First").AddComponent<engine::Text>();
    second = &engine::GameObject::Create("Second").AddComponent<engine::Text>();
    f.SetTmpPaint(first, second);
    f.SetFeedbacksWork(work);
    f.EnableObject();
    return f;
  }

  // The fill the renderer would really show in material slot 0, expected to be the count divided
  // by the capacity.
  static float Fill(FactoryBase::ColorFlask& o) { return o.FlaskRenderer->EffectiveFloat(0, "_Fill"); }

  std::shared_ptr<RecordingFeedback> spawn = std::make_shared<RecordingFeedback>();
  std::shared_ptr<RecordingFeedback> work = std::make_shared<RecordingFeedback>();
  engine::Text* text = nullptr;
  engine::Text* first = nullptr;
  engine::Text* second = nullptr;
  engine::GameObject* hidden = nullptr;
};

TEST_F(FactoryTest, EnableObjectHidesTheFactoryColoursItsFlasksAndEnableObjectFactoryShowsIt) {
  auto& f = Production({{ColorType::Red, 10}, {ColorType::Green, 6}});
  EXPECT_EQ(f.GetTransform().LocalScale().x, 0);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(spawn->plays, 1);
  // The limit is the sum of the capacities less one cycle's amount: 10 + 6 - 2 = 14. Taking 2 off
  // each output would give 12.
  EXPECT_FLOAT_EQ(f.TotalPaint(), 14);
  // 2 units in a cycle of 1 s make a rate of 2 per second, and the timer starts at the full cycle
  // time.
  EXPECT_FLOAT_EQ(f.RatioRefill(), 2);
  EXPECT_FLOAT_EQ(f.Timer(), 1);
  engine::Color red = f.ColorOutput()[0].FlaskRenderer->EffectiveColor(0, "_FirstColor");
  EXPECT_FLOAT_EQ(red.r, kRed.r);
  engine::Color green = f.ColorOutput()[1].FlaskRenderer->EffectiveColor(0, "_FirstColor");
  EXPECT_FLOAT_EQ(green.g, kGreen.g);
  f.EnableObjectFactory();
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_EQ(text->GetText(), "0/30");
}

TEST_F(FactoryTest, FewerItemsThanTheConsumptionNeverWorkAndExactlyThatManyRunOneCycle) {
  auto& f = Production({{ColorType::Red, 10}, {ColorType::Green, 10}}, 2);
  f.AddResource(1);
  // Twice the cycle time, so a cycle started with too few items would have finished and shown in
  // the output.
  StepSeconds(2);
  EXPECT_FALSE(f.IsWorkFactory());
  EXPECT_EQ(f.ColorOutput()[0].Count(), 0);
  EXPECT_EQ(work->plays, 0);

  f.AddResource(1);
  EXPECT_EQ(text->GetText(), "2/30");
  // Three seconds leave room for a second cycle; plays and stops of 1 prove that the empty store
  // prevented it.
  StepSeconds(3);
  EXPECT_EQ(f.countResource(), 0);
  EXPECT_EQ(text->GetText(), "0/30");
  EXPECT_FALSE(f.IsWorkFactory());
  EXPECT_EQ(work->plays, 1);
  EXPECT_EQ(work->stops, 1);
  // Every output gets the full rate: one cycle of ~1 s adds ~2 to each.
  for (auto& o : f.ColorOutput()) {
    // One step adds 2 * 0.02 = 0.04, so the tolerance of 0.05 allows the cycle to be one step
    // longer or shorter.
    EXPECT_NEAR(o.Count(), 2, 0.05f);
    EXPECT_NEAR(Fill(o), o.Count() / 10, 1e-6f);
  }
  EXPECT_FLOAT_EQ(f.Timer(), 1);
}

TEST_F(FactoryTest, OutputsAboveTheLimitStopTheFactoryAndTakingPaintResumesTheTimerWhereItWas) {
  auto& f = Production({{ColorType::Red, 3}}, 1);  // limit 3 - 2 = 1
  f.AddResource(30);
  // At 2 units per second the limit of 1 is reached after 0.5 s, and the next steps go past it
  // before the cycle of 1 s is over.
  StepSeconds(0.6);
  EXPECT_FALSE(f.IsWorkFactory()) << "above the limit of 1";
  float count = f.ColorOutput()[0].Count();
  float timer = f.Timer();
  EXPECT_GT(count, 1);
  EXPECT_GT(timer, 0);
  // While paused neither paint nor timer may move, or the interrupted cycle would give too much or
  // too little.
  Step(10);
  EXPECT_FLOAT_EQ(f.ColorOutput()[0].Count(), count);
  EXPECT_FLOAT_EQ(f.Timer(), timer);

  // Taking 1 unit brings the count below the limit. The next step goes on with the old timer, less
  // one dt, instead of starting a new cycle.
  EXPECT_FLOAT_EQ(f.GetPaint(ColorType::Red), 1);
  Step();
  EXPECT_TRUE(f.IsWorkFactory());
  EXPECT_NEAR(f.Timer(), timer - dt, 1e-5f);
  // No cycle has finished yet, and items are used up only at the end of one.
  EXPECT_EQ(f.countResource(), 30);

  f.ColorOutput()[0].SetCount(1);  // exactly at the limit: it still works
  Step();
  EXPECT_TRUE(f.IsWorkFactory());
}

TEST_F(FactoryTest, GetPaintHandsOutOnlyWhatTheOutputHoldsAndNotToAFlaskFullOfThatColour) {
  auto& f = Production({{ColorType::Red, 10}});
  auto& out = f.ColorOutput()[0];
  // A transfer is 1 unit, all or nothing: 0.5 stays in the output and is not handed out as a
  // remainder.
  out.SetCount(0.5f);
  EXPECT_EQ(f.GetPaint(ColorType::Red), 0) << "less than one transfer";
  EXPECT_EQ(f.GetPaint(ColorType::Blue), 0) << "no output of that colour";
  out.SetCount(5);
  EXPECT_EQ(f.GetPaint(ColorType::Red), 1);
  EXPECT_FLOAT_EQ(out.Count(), 4);
  EXPECT_FLOAT_EQ(Fill(out), 0.4f);

  flask->SetPaint(ColorType::Red, 10);
  EXPECT_EQ(f.GetPaint(ColorType::Red), 0) << "the player's flask is full of red";
  // A refusal must not take paint from the output, or it would be lost.
  EXPECT_FLOAT_EQ(out.Count(), 4);
  // Full means full of the same colour. With 10 of green the factory still gives red, because the
  // flask switches colour.
  flask->SetPaint(ColorType::Green, 10);
  EXPECT_EQ(f.GetPaint(ColorType::Red), 1) << "a full flask of another colour still receives it";
}

TEST_F(FactoryTest, AddResourceClampsToTheCapacity) {
  auto& f = Production({{ColorType::Red, 10}});
  f.AddResource(40);
  EXPECT_EQ(text->GetText(), "30/30");
  // The clamp works at both ends: 30 - 50 gives 0, not -20.
  f.AddResource(-50);
  EXPECT_EQ(f.countResource(), 0);
  // From an empty store the sum is just the largest int, and it is clamped to 30 as well.
  f.AddResource(std::numeric_limits<int>::max());
  EXPECT_EQ(f.countResource(), 30);
  // Values out of range throw and are not silently corrected.
  EXPECT_THROW(f.SetMaxResource(9), std::invalid_argument);
  EXPECT_THROW(f.SetConsumption(0), std::invalid_argument);
  EXPECT_THROW(f.SetTimeRecycling(0), std::invalid_argument);
  EXPECT_THROW(f.SetSpeedRefillPlayer(0.05f), std::invalid_argument);
}

TEST_F(FactoryTest, AMixedFactoryWithHalfOfEachInputRunsOneCycleAndStoresAreCappedAt99OnlyThen) {
  auto& f = Mixed();
  f.AddPaint(ColorType::Red, 0.5f);
  Step(5);
  EXPECT_FALSE(f.IsWorkFactory()) << "the second input is empty";
  // Half a unit of each is enough to start. A cycle uses up to 1 unit of each input, so the stores
  // stop at 0 and do not go to -0.5, yet the output gets its full 2.
  f.AddPaint(ColorType::Yellow, 0.5f);
  EXPECT_EQ(first->GetText(), "0") << "0.5 rounds to the even 0";
  StepSeconds(3);
  EXPECT_EQ(f.ResourcePaintFirst(), 0);
  EXPECT_EQ(f.ResourcePaintSecond(), 0);
  EXPECT_NEAR(f.ColorOutput().Count(), 2, 0.05f);
  EXPECT_EQ(work->plays, 1);
  EXPECT_EQ(work->stops, 1);

  f.AddPaint(ColorType::Red, 150);
  f.AddPaint(ColorType::Yellow, 2.5f);
  // AddPaint does not cap: 150 is stored and shown until a cycle ends. 2.5 shows as 2, as halves
  // round to the even number.
  EXPECT_EQ(first->GetText(), "150");
  EXPECT_EQ(second->GetText(), "2");
  // Long enough for one cycle but not two. Yellow goes from 2.5 to 1.5; red goes from 150 to 149
  // and is then cut to 99.
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(f.ResourcePaintFirst(), 99);
  EXPECT_FLOAT_EQ(f.ResourcePaintSecond(), 1.5f);
  EXPECT_EQ(first->GetText(), "99");
}

TEST_F(FactoryTest, AMixedFactoryStopsWhenItsOutputIsFullAndHandsOutOnlyItsColour) {
  // The capacity equals one cycle's amount. The mixer fills it right up to 2, whereas a production
  // factory pauses above its capacity less one cycle.
  auto& f = Mixed(2);
  f.AddPaint(ColorType::Red, 20);
  f.AddPaint(ColorType::Yellow, 20);
  // With 20 of each input, of which two cycles use 2, only the full output can be what stops the
  // work.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(f.ColorOutput().Count(), 2);
  EXPECT_FALSE(f.IsWorkFactory());
  EXPECT_EQ(f.GetPaint(ColorType::Red), 0);
  EXPECT_EQ(f.GetPaint(ColorType::Blue), 1);
  EXPECT_FLOAT_EQ(f.ColorOutput().Count(), 1);
  Step();
  EXPECT_TRUE(f.IsWorkFactory());
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(FactoryTest, TheGrowInBringsTheFactoryIntoViewAndThenShowsItsObjects) {
  auto& go = engine::GameObject::Create("Factory");
  // The scale set before EnableObject is the one the factory must grow back to, so 2 tells a
  // restored scale from a fixed 1.
  go.GetTransform().SetLocalScale({2, 2, 2});
  auto& grow = go.AddComponent<FactoryGrowIn>();
  grow.SetDuration(1);
  auto& f = go.AddComponent<FactoryProduction>();
  f.SetPlayerData(data);
  f.SetColorOutput({Output(go, ColorType::Red, 10)});
  auto& counter = go.AddComponent<engine::Text>();
  f.SetTmpCounter(&counter);
  auto& roof = engine::GameObject::Create("Roof");
  f.SetObjectsEnableAfterSpawn({&roof});
  f.SetFeedbacksSpawn(grow.Feedback());
  f.EnableObject();
  EXPECT_EQ(go.GetTransform().LocalScale().x, 0);
  EXPECT_FALSE(roof.ActiveSelf());
  StepSeconds(0.5);
  // Half the duration gives half of the scale 2. The counter stays blank until the growth ends.
  EXPECT_NEAR(go.GetTransform().LocalScale().x, 1, 0.05f);
  EXPECT_EQ(counter.GetText(), "");
  // 1.1 s in total, just past the duration. The end of the grow-in shows the roof and writes the
  // counter without a call from the test.
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 2);
  EXPECT_TRUE(roof.ActiveSelf());
  EXPECT_EQ(counter.GetText(), "0/30");
  EXPECT_FALSE(grow.IsPlaying());
}

}  // namespace
}  // namespace game::testing
