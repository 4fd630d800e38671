/*
 * Runs the three factory pads against real factories: one moves paint from an output to the flask,
 * one moves carried items into the store, one pours the flask into a mixer. Production and Mixed
 * build the factory, Pad hangs the pad under it, and Carried fills the player's stack. The first
 * Step lets a pad look up its factory among its parents; only then does the player enter. Amounts
 * are checked on both sides of a transfer, so paint or items that vanish or double show up.
 */
#include "game/factories/factory_pads.hpp"

#include "tests/game/factories/factories_fixture.hpp"

namespace game::testing {
namespace {

engine::Prefab ItemPrefab(std::string name, ResourceType type) {
  // The builder captures the type by value, since it runs later, when the pool creates an object
  // and this function has long returned.
  return engine::Prefab{std::move(name), [type](engine::GameObject& root) {
                          root.SetLayer(Resource::kLayer);
                          auto& item = root.AddComponent<Resource>();
                          item.SetResourceType(type);
                          item.SetSpeedAnim(50);
                          root.AddComponent<engine::SphereCollider>().radius = 0.2f;
                        }};
}

class FactoryPadsTest : public FactoriesFixture {
 protected:
  // A factory that has come into view (scale 1 again), with outputs red and green.
  FactoryProduction& Production() {
    auto& go = engine::GameObject::Create("Factory");
    auto& f = go.AddComponent<FactoryProduction>();
    f.SetPlayerData(data);
    f.SetDeltaRecyclingCycle(2);
    f.SetTimeRecycling(1);
    f.SetSpeedRefillPlayer(1);
    f.SetResourceInput(ResourceType::Strawberry);
    f.SetColorOutput({Output(go, ColorType::Red, 10), Output(go, ColorType::Green, 10)});
    text = &go.AddComponent<engine::Text>();
    f.SetTmpCounter(text);
    // EnableObject shrinks the factory to scale 0. The pads are its children and would shrink with
    // it, so the scale is put back to 1 afterwards; the other order would leave the pad without
    // any extent.
    f.EnableObject();
    go.GetTransform().SetLocalScale(engine::Vector3::One());
    return f;
  }
  FactoryMixed& Mixed() {
    auto& go = engine::GameObject::Create("Mixer");
    auto& f = go.AddComponent<FactoryMixed>();
    f.SetPlayerData(data);
    f.SetInputColorType(ColorType::Red, ColorType::Yellow);
    f.SetColorOutput(Output(go, ColorType::Blue, 10));
    f.EnableObject();
    go.GetTransform().SetLocalScale(engine::Vector3::One());
    return f;
  }
  Resource& Carried(const engine::Prefab& prefab) {
    // The item appears at x = 30, away from both the pads and the waiting player, before it joins
    // the stack. Later calls land higher on the stack, and the fixture has three slots.
    auto* item = PoolManager::GetPool(prefab, {30, 0, 0}).GetComponent<Resource>();
    stack->AddStack(*item);
    return *item;
  }

  engine::Text* text = nullptr;
  engine::Prefab strawberry = ItemPrefab("Strawberry", ResourceType::Strawberry);
  engine::Prefab apple = ItemPrefab("Apple", ResourceType::Apple);
};

TEST_F(FactoryPadsTest, TheTakePadFillsTheFlaskWithTheFactorysColourAndTheRingFadesAfterTwoSeconds) {
  auto& f = Production();
  // The factory has no items and so produces nothing; the 5 units change only through the pad.
  f.ColorOutput()[0].SetCount(5);
  auto& pad = Pad<GetFactoryPaint>(&f.GetGameObject(), 0.1f);
  pad.SetColorType(ColorType::Red);
  auto& ringObject = engine::GameObject::Create("Ring");
  auto& ring = ringObject.AddComponent<engine::SpriteRenderer>();
  ring.SetSharedMaterial(std::make_shared<engine::Material>("Ring"));
  pad.SetCircleBar(&ring);
  Step();
  EXPECT_EQ(pad.Factory(), &f);
  EXPECT_FLOAT_EQ(pad.SpriteWindow()->color.r, kRed.r);

  Enter();
  // The first stay acts at once and moves one unit, SpeedRefillPlayer, so the output goes from 5
  // to 4 and the ring shows 1 / 10. The ring's timer was set to 2 s and has lost at most a few
  // steps of 0.02 s.
  Step(3);
  EXPECT_EQ(flask->Paint().TColor, ColorType::Red) << "a green flask switches to the factory's red";
  EXPECT_FLOAT_EQ(flask->Paint().Count(), 1);
  EXPECT_FLOAT_EQ(f.ColorOutput()[0].Count(), 4);
  EXPECT_GT(pad.RingTimer(), 1.9f);
  EXPECT_NEAR(ring.GetMaterial(0).GetFloat("_Fill"), 0.1f, 1e-6f);
  Step(12);  // 0.24 s: two more transfers, one every 0.1 s
  EXPECT_FLOAT_EQ(flask->Paint().Count(), 3);

  Leave();
  // The 2 s count from the last transfer, so 2.1 s after leaving the timer has reached 0 and the
  // ring is transparent.
  StepSeconds(2.1);
  EXPECT_EQ(pad.RingTimer(), 0);
  EXPECT_EQ(ring.color.a, 0);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(FactoryPadsTest, TheFeedPadTakesOneItemOfTheFactorysKindPerActionAlsoIntoAFullStore) {
  auto& f = Production();
  // One below the capacity of 30: the first item fills the store and the second meets a full one.
  f.AddResource(29);
  auto& pad = Pad<SetFactoryResource>(&f.GetGameObject(), 0.5f);
  auto& target = engine::GameObject::Create("Hopper");
  target.GetTransform().SetParent(&f.GetTransform());
  target.GetTransform().SetLocalPosition({0, 2, 0});
  pad.SetTargetInputResource(&target.GetTransform());
  pad.SetSetResorceClip(std::make_shared<engine::AudioClip>("Feed", 0.1f));
  Resource& a = Carried(strawberry);
  Resource& apple1 = Carried(apple);
  Resource& b = Carried(strawberry);
  Step();
  Enter();
  Step(3);
  // The stack is searched from the top for the factory's kind. From a, apple1, b it gives up b
  // first, and then a, although the apple lies above it.
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&a, &apple1})) << "the topmost strawberry first";
  EXPECT_EQ(text->GetText(), "30/30");
  StepSeconds(0.5);
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&apple1}));
  // 30 + 1 is clamped to 30. Only 0.58 s have passed since the start, so the factory's first cycle
  // of 1 s has not yet used up an item either.
  EXPECT_EQ(text->GetText(), "30/30") << "a full store still takes the item";
  StepSeconds(1);
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&apple1})) << "apples are not this factory's kind";
  EXPECT_FALSE(b.GetGameObject().ActiveSelf()) << "the item flew to the hopper and went back to the pool";
  EXPECT_FALSE(a.GetGameObject().ActiveSelf());
  size_t feeds = 0;
  for (const auto& r : engine::AudioSource::Recording()) feeds += r.clip == "Feed" ? 1u : 0u;
  // The last second, with only the apple left, adds no sound: the clip plays per item taken, not
  // per action.
  EXPECT_EQ(feeds, 2u);
}

TEST_F(FactoryPadsTest, ThePourPadDrainsAFlaskOfAnInputColourIntoTheMixer) {
  auto& f = Mixed();
  auto& pad = Pad<SetFactoryPaint>(&f.GetGameObject(), 0);
  // Delay 0 acts on every physics step, and 5 units per second times 0.02 s gives the 0.1 per step
  // used below.
  pad.SetSpeedSetPaint(5);
  flask->SetPaint(ColorType::Blue, 4);
  Step();
  Enter();
  Step(5);
  EXPECT_FLOAT_EQ(flask->Paint().Count(), 4) << "blue is no input of this mixer";
  EXPECT_EQ(f.ResourcePaintFirst() + f.ResourcePaintSecond(), 0);

  flask->SetPaint(ColorType::Red, 1);
  Step(20);  // 0.1 per step: 1 unit in 10 steps, then the empty flask gives nothing
  EXPECT_FLOAT_EQ(flask->Paint().Count(), 0);
  // Red stays in the store because the mixer has no yellow to work with. The tolerance covers ten
  // additions of 0.1 in float.
  EXPECT_NEAR(f.ResourcePaintFirst(), 1, 1e-5f);
  EXPECT_EQ(f.ResourcePaintSecond(), 0);
  EXPECT_THROW(pad.SetSpeedSetPaint(0.5f), std::invalid_argument);
}

TEST_F(FactoryPadsTest, APadWithoutItsFactoryWritesTheErrorOnceAndDoesNothing) {
  auto& parent = engine::GameObject::Create("Bench");
  auto& take = Pad<GetFactoryPaint>(&parent, 0, "Take");
  auto& feed = Pad<SetFactoryResource>(&parent, 0, "Feed");
  // This parent does have a factory, but a production one, so the pour pad must reject it by type
  // and not merely for being absent.
  auto& pour = Pad<SetFactoryPaint>(&Production().GetGameObject(), 0, "Pour");
  Carried(strawberry);
  Step();
  Enter();
  Step(10);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "Error in GetFactoryPaint: "));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "has no FactoryBase"));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "Error in SetFactoryResource: "));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "has no FactoryMixed"));
  EXPECT_EQ(take.Factory(), nullptr);
  EXPECT_EQ(feed.Factory(), nullptr);
  EXPECT_EQ(pour.Factory(), nullptr);
  EXPECT_EQ(stack->Count(), 1u);
  EXPECT_EQ(flask->Paint().Count(), 0);
  // One error per pad, although with delay 0 each pad had ten steps in which to act.
  EXPECT_EQ(LogCapture().Count(engine::LogType::Error), 3u);
}

}  // namespace
}  // namespace game::testing
