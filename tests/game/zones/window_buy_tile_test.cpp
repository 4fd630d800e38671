/*
 * Follows a buy window from its first payment to the opening of the zone behind it. While the
 * player stands in the window, it takes one matching item per action from the stack and lowers its
 * price; at zero its id is saved, and after the hide delay it lifts the camera, shrinks and opens
 * the next zone. An id already in the save skips payment and lift. The tests steer this by
 * stepping time between the delays set in StartZoneWithWindow, so changing a delay there shifts
 * what each step should show.
 */
#include "game/zones/window_buy_tile.hpp"

#include "tests/game/zones/zones_fixture.hpp"

namespace game::testing {
namespace {

// Shared by the window's UUID component and the saved ids, so a test can mark the window as paid
// before it exists.
constexpr const char* kWindowId = "5a1c7e2b-93d0-4f6a-b8e4-2c0d9f7a1b36";

class WindowBuyTileTest : public ZonesFixture {
 protected:
  void SetUp() override {
    ZonesFixture::SetUp();
    // The next zone is made first because every window built later points to it. It starts closed,
    // so its activation shows that a window opened it.
    next = &Zone("Next", false, 1);
    lifts = &engine::GameObject::Create("Lifts").AddComponent<LiftProbe>();
  }

  // The start zone with one object and a buy window at its origin asking `price` of `type` for
  // `next`: it grows in 0.1 s after the zone opened, takes an item every 0.1 s, and hides 1 s after
  // the last one.
  WindowBuyTile& StartZoneWithWindow(int price, ResourceType type = ResourceType::Strawberry) {
    WindowBuyTile* made = nullptr;
    // Zone runs this function before it returns and before the zone comes alive. That makes it
    // valid to fill the local pointer by reference, and the window has all its values when it
    // starts.
    start = &Zone("Start", true, 1, 1, [&](engine::GameObject& zone) {
      made = &Pad<WindowBuyTile>(&zone, 0.1f, "Window");
      made->GetGameObject().AddComponent<UUID>(kWindowId);
      made->GetGameObject().GetTransform().SetLocalPosition({0, 0, 0});
      auto& text = engine::GameObject::Create("Price");
      text.GetTransform().SetParent(&made->GetTransform());
      made->SetTmpPrice(&text.AddComponent<engine::TextMesh>());
      made->SetFullPrice(price);
      made->SetResourceType(type);
      made->SetZoneNext(next);
      made->SetDelaySpawn(0.1f);
      made->SetDelayHide(1);
      made->SetSpeedAnim(5);
      made->SetTimeLiftUpCam(2.5f);
      // This inner function runs later, when the sparks are created, so it captures the fixture
      // and none of the locals, which are gone by then.
      made->SetPrefabSparks(engine::Prefab{"Sparks", [this](engine::GameObject& go) { sparks = &go; }});
    });
    Step();
    return *made;
  }

  Resource& Carried(ResourceType type) {
    const std::string name(ToString(type));
    auto prefab = engine::Prefab{name, [type](engine::GameObject& root) {
                                   root.SetLayer(Resource::kLayer);
                                   auto& item = root.AddComponent<Resource>();
                                   item.SetResourceType(type);
                                   item.SetSpeedAnim(50);
                                   root.AddComponent<engine::SphereCollider>().radius = 0.2f;
                                 }};
    // Made 30 units away from the window and put on the stack directly, so no touch is needed to
    // carry it.
    auto* item = PoolManager::GetPool(prefab, {30, 0, 0}).GetComponent<Resource>();
    stack->AddStack(*item);
    return *item;
  }
  std::vector<ResourceType> CarriedTypes() const {
    std::vector<ResourceType> out;
    for (Resource* r : stack->Items()) out.push_back(r->ResourceType());
    return out;
  }

  ZoneController* start = nullptr;
  ZoneController* next = nullptr;
  LiftProbe* lifts = nullptr;
  engine::GameObject* sparks = nullptr;
};

TEST_F(WindowBuyTileTest, APriceOfThreeTakesExactlyThreeItemsOnePerAction) {
  auto& window = StartZoneWithWindow(3);
  for (int i = 0; i < 4; ++i) Carried(ResourceType::Strawberry);
  StepSeconds(0.5);
  EXPECT_EQ(window.Price(), 3);
  EXPECT_EQ(window.TmpPrice()->text, "x3");
  EXPECT_EQ(window.GetTransform().LocalScale(), engine::Vector3::One()) << "grown in";

  Enter();
  // Two frames are 0.04 s, less than the 0.1 s between actions, so exactly one item can have been
  // taken.
  Step(2);
  EXPECT_EQ(window.Price(), 2);
  EXPECT_EQ(window.TmpPrice()->text, "x2");
  EXPECT_EQ(stack->CountOf(ResourceType::Strawberry), 3);
  EXPECT_TRUE(data->IDs().empty()) << "a partial payment is not saved";
  // Enough for the two actions still owed, at 0.1 s each. The id is saved once the price reaches
  // 0.
  StepSeconds(0.25);
  EXPECT_EQ(window.Price(), 0);
  EXPECT_EQ(data->IDs(), std::vector<std::string>{kWindowId});
  // Shorter than the 1 s hide delay, so the player is still standing in a live window. The price
  // must stop at 0 and not go negative.
  StepSeconds(0.6);  // six more actions while the window waits to hide
  EXPECT_EQ(stack->CountOf(ResourceType::Strawberry), 1) << "the fourth item stays";
  EXPECT_EQ(window.Price(), 0);
  EXPECT_EQ(window.TmpPrice()->text, "x0");
}

TEST_F(WindowBuyTileTest, ItemsOfAnotherResourceTypeAreLeftAlone) {
  struct Case {
    ResourceType asked;
    std::vector<ResourceType> carried;
    std::vector<ResourceType> left;
    int owed;
  };
  using R = ResourceType;
  // Each price is 3, and `owed` is 3 minus the matching items: one pumpkin leaves 2, two diamonds
  // leave 1. No case pays in full, so the id they share is not saved and the next window starts
  // unpaid.
  const std::vector<Case> cases = {
      {R::Pumpkin, {R::Strawberry, R::Pumpkin, R::Strawberry}, {R::Strawberry, R::Strawberry}, 2},
      {R::Strawberry, {R::Apple, R::Corn}, {R::Apple, R::Corn}, 3},
      {R::Diamond, {R::Diamond, R::Blueberry, R::Diamond}, {R::Blueberry}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.asked));
    auto& window = StartZoneWithWindow(3, c.asked);
    for (ResourceType t : c.carried) Carried(t);
    StepSeconds(0.5);
    Enter();
    // Time for about six actions, twice the price, so an item still carried was refused and not
    // just waiting its turn.
    StepSeconds(0.6);
    EXPECT_EQ(CarriedTypes(), c.left);
    EXPECT_EQ(window.Price(), c.owed);
    Leave();
    // Clears the case for the next one: the old zone with its window goes, the carried items
    // return to the pool, and the frame step follows before a new zone is built.
    engine::Destroy(start->GetGameObject());
    while (!stack->Items().empty()) PoolManager::SetPool(stack->RemoveStack(stack->Items().back()->ResourceType())->GetGameObject());
    Step();
  }
}

TEST_F(WindowBuyTileTest, APaidWindowLiftsTheCameraShrinksAndOpensItsZoneWithSparksAboveIt) {
  auto& window = StartZoneWithWindow(1);
  window.GetTransform().SetPosition({1, 0, 2});
  Carried(ResourceType::Strawberry);
  StepSeconds(0.5);
  Enter(window.GetTransform().Position());
  Step(2);
  ASSERT_EQ(window.Price(), 0);
  // The player walks off after paying, so the hiding and opening below must not depend on standing
  // in the window.
  Leave();
  StepSeconds(0.9);
  EXPECT_TRUE(lifts->timers.empty()) << "the lift waits for the hide delay";
  EXPECT_FALSE(next->GetGameObject().ActiveSelf());
  // Together with the 0.9 s before, this passes the 1 s hide delay by about 0.05 s, which catches
  // the window while it is still shrinking.
  StepSeconds(0.15);
  EXPECT_EQ(lifts->timers, std::vector<float>{2.5f});
  EXPECT_LT(window.GetTransform().LocalScale().x, 1) << "shrinking";
  EXPECT_TRUE(window.GetGameObject().ActiveSelf());
  StepSeconds(0.4);  // 0.35 s of shrink at 5 per second
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  EXPECT_TRUE(window.IsOpened());
  EXPECT_TRUE(next->GetGameObject().ActiveSelf());
  EXPECT_EQ(Object(*next, 0).delays, std::vector<float>{0.5f}) << "the next zone opened";
  ASSERT_NE(sparks, nullptr);
  // Two units above the window at (1, 0, 2), the position it was moved to after it was built.
  EXPECT_EQ(sparks->GetTransform().Position(), (engine::Vector3{1, 2, 2}));
  EXPECT_EQ(lifts->timers.size(), 1u);
}

TEST_F(WindowBuyTileTest, AWindowPaidInTheSaveOpensItsZoneAfterItsSpawnDelayWithoutALiftOrAPayment) {
  // Entered before the zone is built, as when a saved game is loaded.
  data->AddIdObject(kWindowId);
  Carried(ResourceType::Strawberry);
  auto& window = StartZoneWithWindow(2);
  Enter(window.GetTransform().Position());
  Step(3);  // 0.06 s of the 0.1 s
  EXPECT_TRUE(window.GetGameObject().ActiveSelf());
  EXPECT_FALSE(next->GetGameObject().ActiveSelf());
  // Brings the total since entering to 0.12 s, past the 0.1 s spawn delay.
  StepSeconds(0.06);
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  EXPECT_TRUE(next->GetGameObject().ActiveSelf());
  EXPECT_EQ(Object(*next, 0).delays, std::vector<float>{0.5f});
  // Longer than the 1 s hide delay, so a late camera lift or payment would show up by now.
  StepSeconds(2);
  EXPECT_TRUE(lifts->timers.empty());
  EXPECT_EQ(stack->CountOf(ResourceType::Strawberry), 1) << "nothing is paid again";
}

}  // namespace
}  // namespace game::testing
