/*
 * Checks picking up by touch: a trigger sphere on the player meets item colliders during a frame
 * step, and TriggerResource hands the items to the stack it reaches through the shared player
 * data. The tests place items within the sphere's reach, step a frame and read the stack. An item
 * is offered when contact begins, not while it lasts, so a second chance needs the player to leave
 * and come back.
 */
#include "game/production/trigger_resource.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/production/production_fixture.hpp"

namespace game::testing {
namespace {

class TriggerResourceTest : public ProductionFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the lines below use its player and stack. The
    // data gets its stack before Init hands it to the trigger.
    ProductionFixture::SetUp();
    auto& body = player->AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& zone = player->AddComponent<engine::SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 0.5f;
    data->SetStack(stack);
    trigger = &player->AddComponent<TriggerResource>();
    trigger->Init(data);
  }
  // Setting the position alone reports no contact; the frame step does, so each move includes one.
  void MovePlayer(engine::Vector3 to) {
    player->GetTransform().SetPosition(to);
    Step();
  }

  std::shared_ptr<PlayerData> data = std::make_shared<PlayerData>();
  TriggerResource* trigger = nullptr;
};

TEST_F(TriggerResourceTest, OnlyLyingItemsOnTheResourceLayersArePickedUp) {
  Resource& lying = Lying(apple, {0, 0.1f, 0});
  Resource& falling = Item(strawberry, {0, 0.1f, 0.1f});  // collider still off
  Resource& elsewhere = Lying(pumpkin, {0.1f, 0.1f, 0});
  // The position is well within the 0.5 radius, so the layer is the one thing that keeps this item
  // out.
  elsewhere.GetGameObject().SetLayer(0);
  Step();
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&lying}));
  EXPECT_EQ(Counter(ResourceType::Apple), "1");
  EXPECT_EQ(falling.GetTransform().Parent(), nullptr);
  EXPECT_EQ(elsewhere.GetTransform().Parent(), nullptr);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(TriggerResourceTest, AFullStackLeavesTheItemOnTheGroundUntilTheNextTouchFindsAFreeSlot) {
  Resource& a = Lying(apple, {0, 0.1f, 0});
  Resource& b = Lying(strawberry, {0, 0.1f, 0});
  Resource& c = Lying(apple, {0, 0.1f, 0});
  Resource& d = Lying(pumpkin, {0, 0.1f, 0});
  Step();
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&a, &b, &c}));
  EXPECT_TRUE(d.GetCollider().Enabled());

  ASSERT_EQ(stack->RemoveStack(ResourceType::Strawberry), &b);
  Step();
  EXPECT_EQ(stack->Count(), 2u) << "still touching: no new enter";
  // Moving 10 units away ends the contact with d, and coming back starts a new one. By then a and
  // c fill slots 0 and 1, so d gets slot 2.
  MovePlayer({10, 0, 0});
  MovePlayer({0, 0, 0});
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&a, &c, &d}));
  EXPECT_EQ(d.GetTransform().Parent(), &Slot(2));
}

TEST_F(TriggerResourceTest, AColliderOnAResourceLayerWithoutAResourceIsReported) {
  // The stone overlaps the player's sphere at the origin. The error must end up in the log without
  // stopping the frame step, and nothing may be added to the stack.
  auto& stone = engine::GameObject::Create("Stone");
  stone.SetLayer(Resource::kLayer);
  stone.AddComponent<engine::SphereCollider>().radius = 0.2f;
  Step();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "collider of 'Stone' is on a resource layer but has no Resource"));
  EXPECT_EQ(stack->Count(), 0u);
}

}  // namespace
}  // namespace game::testing
