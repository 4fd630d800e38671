/*
 * Drives a carried stack of three slots by direct calls and checks what each call leaves behind:
 * the item's parent and collider, the HUD bar and counter, haptics, sound and log. AddStack puts
 * an item in the lowest free slot, RemoveStack takes one out by kind, and the frames stepped in
 * between move items toward their slots. The haptic and audio recordings are read through static
 * calls, so a count covers everything recorded since the last clearing, not just the latest call.
 */
#include "game/production/stack_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/game/production/production_fixture.hpp"

namespace game::testing {
namespace {

using StackControllerTest = ProductionFixture;

TEST_F(StackControllerTest, ItemsFillTheSlotsBottomFirstAndAFullStackIgnoresTheNext) {
  Resource& a = Lying(strawberry, {2, 0.1f, 0});
  Resource& b = Lying(apple, {2, 0.1f, 1});
  Resource& c = Lying(strawberry, {2, 0.1f, 2});
  Resource& d = Lying(pumpkin, {2, 0.1f, 3});
  // Slots go to a, b and c in call order, so d comes fourth and finds none free. The counts of 3
  // below therefore also show that the ignored call made no haptic and no sound.
  for (Resource* r : {&a, &b, &c, &d}) stack->AddStack(*r);

  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&a, &b, &c}));
  for (int i = 0; i < 3; ++i) {
    Resource* item = stack->Items()[static_cast<size_t>(i)];
    EXPECT_EQ(item->GetTransform().Parent(), &Slot(i));
    EXPECT_FALSE(item->GetCollider().Enabled());
  }
  ExpectNear(b.GetTransform().Position(), {2, 0.1f, 1});  // world position kept; it glides from there
  EXPECT_EQ(d.GetTransform().Parent(), nullptr);
  EXPECT_TRUE(d.GetCollider().Enabled()) << "an ignored item stays pickable";

  EXPECT_EQ(platform::Haptics::Played().size(), 3u);
  // An ASSERT, because the lines after it read element 0, which must exist.
  ASSERT_EQ(engine::AudioSource::Recording().size(), 3u);
  EXPECT_EQ(engine::AudioSource::Recording()[0].clip, "Take");
  EXPECT_FALSE(engine::AudioSource::Recording()[0].loop);
  EXPECT_EQ(Counter(ResourceType::Strawberry), "2");
  EXPECT_EQ(Counter(ResourceType::Apple), "1");
  EXPECT_FALSE(BarShown(ResourceType::Pumpkin));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(StackControllerTest, TheFirstItemOfAKindShowsItsBarWithOneAndTakingItAgainAddsNothing) {
  EXPECT_FALSE(BarShown(ResourceType::Apple));
  Resource& item = Lying(apple, {});
  stack->AddStack(item);
  EXPECT_TRUE(BarShown(ResourceType::Apple));
  EXPECT_EQ(Counter(ResourceType::Apple), "1");
  EXPECT_TRUE(hud->Bar(1).ActiveSelf()) << "Apple is bar 1";

  stack->AddStack(item);  // already carried, with slots to spare: still one slot
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&item}));
  EXPECT_EQ(Counter(ResourceType::Apple), "1");
}

TEST_F(StackControllerTest, TakingFromTheMiddleLetsTheItemsAboveGlideDownOneSlot) {
  Resource& s1 = Lying(strawberry, {});
  Resource& a = Lying(apple, {});
  Resource& s2 = Lying(strawberry, {});
  Resource& p = Lying(pumpkin, {});
  stack->AddStack(s1);
  stack->AddStack(a);
  stack->AddStack(s2);
  // The slots are 1, 2 and 3 units up and the items start at height 0 with speed 2, so the longest
  // glide takes 3 / 2 = 1.5 s.
  StepSeconds(3);  // every item in its slot
  ExpectNear(s2.GetTransform().Position(), Slot(2).Position());

  // Drops the haptics of the three pick-ups, so the count below covers just the two removals, one
  // of which finds nothing.
  platform::Haptics::ClearRecording();
  EXPECT_EQ(stack->RemoveStack(ResourceType::Strawberry), &s2) << "the topmost of the kind";
  EXPECT_EQ(stack->RemoveStack(ResourceType::Pumpkin), nullptr);
  EXPECT_EQ(platform::Haptics::Played().size(), 1u) << "nothing taken, no haptic";
  stack->AddStack(s2);
  StepSeconds(3);

  EXPECT_EQ(stack->RemoveStack(ResourceType::Apple), &a);
  EXPECT_EQ(a.GetTransform().Parent(), nullptr);
  ExpectNear(a.GetTransform().Position(), Slot(1).Position());
  EXPECT_FALSE(BarShown(ResourceType::Apple)) << "its bar hides at zero";
  EXPECT_EQ(Counter(ResourceType::Strawberry), "2");

  // s2 stood in slot 2 at height 3 and now hangs under slot 1 at height 2. Its world position is
  // kept when the parent changes, so its local height starts at 3 - 2 = 1 and reaches 0 after 0.5
  // s at speed 2.
  EXPECT_EQ(s2.GetTransform().Parent(), &Slot(1));
  ExpectNear(s2.GetTransform().LocalPosition(), {0, 1, 0});  // one slot above its new anchor
  Step();
  ExpectNear(s2.GetTransform().LocalPosition(), {0, 1 - 0.02f * 2, 0});  // frame time x speed
  StepSeconds(0.5);
  ExpectNear(s2.GetTransform().LocalPosition(), {0, 0, 0});

  // Takes s2, the topmost strawberry, and leaves s1 alone in slot 0, so p lands in slot 1.
  stack->RemoveStack(ResourceType::Strawberry);
  EXPECT_EQ(Counter(ResourceType::Strawberry), "1");
  stack->AddStack(p);
  EXPECT_EQ(p.GetTransform().Parent(), &Slot(1)) << "the freed top slot";
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&s1, &p}));
  EXPECT_EQ(stack->RemoveStack(ResourceType::Strawberry), &s1) << "the bottom slot gives up its item too";
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&p}));
}

TEST_F(StackControllerTest, ItemsGlideInScaledTimeAndStandStillAtTimeScaleZero) {
  Resource& item = Lying(apple, {0, 0, 0});  // 1 below the bottom slot
  stack->AddStack(item);
  ExpectNear(item.GetTransform().LocalPosition(), {0, -1, 0});
  engine::Time::SetTimeScale(0);
  Step(10);
  ExpectNear(item.GetTransform().LocalPosition(), {0, -1, 0});
  // Half scale turns the 0.02 s frame into 0.01 s, so ten frames at speed 2 cover 0.2 units and
  // the item stands at -0.8.
  engine::Time::SetTimeScale(0.5f);
  Step(10);
  ExpectNear(item.GetTransform().LocalPosition(), {0, -1 + 10 * 0.01f * 2, 0});
}

TEST_F(StackControllerTest, ACarriedItemThatIsDestroyedFreesItsSlot) {
  Resource& a = Lying(apple, {});
  Resource& b = Lying(strawberry, {});
  Resource& c = Lying(pumpkin, {});
  stack->AddStack(a);
  stack->AddStack(b);
  stack->AddStack(c);
  // b leaves from the middle without a RemoveStack call. The gap has to close, with c going from
  // slot 2 to slot 1, or d would not end up on top.
  engine::DestroyImmediate(b.GetGameObject());
  Resource& d = Lying(apple, {});
  stack->AddStack(d);
  EXPECT_EQ(stack->Items(), (std::vector<Resource*>{&a, &c, &d}));
  EXPECT_EQ(c.GetTransform().Parent(), &Slot(1));
}

TEST_F(StackControllerTest, PickUpWithoutASoundPlayerStillUpdatesTheHud) {
  engine::DestroyImmediate(SoundManager::Instance()->Recycler()->GetGameObject());
  // Cleared after the destruction, so the exception found at the end comes from the pick-up. It is
  // logged and does not leave AddStack, which is why the stack and counter can still be checked.
  LogCapture().Clear();
  Resource& a = Lying(apple, {});
  stack->AddStack(a);
  EXPECT_EQ(stack->Count(), 1u);
  EXPECT_EQ(Counter(ResourceType::Apple), "1");
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "MissingReferenceError"));
}

TEST_F(StackControllerTest, HapticsFollowTheVibrationSwitch) {
  // The switch is static, so it is not tied to the stack under test. Of the four calls below, the
  // two made while it is on are recorded: one pick-up and one removal.
  SoundManager::OnVibration = false;
  stack->AddStack(Lying(apple, {}));
  stack->RemoveStack(ResourceType::Apple);
  EXPECT_TRUE(platform::Haptics::Played().empty());
  SoundManager::OnVibration = true;
  stack->AddStack(Lying(apple, {}));
  stack->RemoveStack(ResourceType::Apple);
  EXPECT_EQ(platform::Haptics::Played(),
            (std::vector<platform::HapticPattern>{platform::HapticPattern::LightImpact, platform::HapticPattern::LightImpact}));
}

TEST_F(StackControllerTest, AHudWithoutTheKindsBarIsAClearErrorAndNoHudAMissingReference) {
  Resource& diamond = Item(ItemPrefab("Diamond", ResourceType::Diamond));
  // Diamond uses bar 5, while three bars leave only the indices 0 to 2.
  hud->BarResources.resize(3);
  // Catching by hand lets the test compare the message; ADD_FAILURE covers the case where nothing
  // is thrown.
  try {
    stack->UpdateUI(diamond);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ScoreManager 'HUD' has no BarResources[5]");
  }
  engine::DestroyImmediate(hud->GetGameObject());
  EXPECT_THROW(stack->UpdateUI(diamond), engine::MissingReferenceError);
}

TEST(StackControllerGetNum, BarIndicesFollowTheHudOrder) {
  // The value 42 names no kind and pins the fallback: an unknown kind gets bar 0, the same as
  // Strawberry.
  const std::pair<ResourceType, int> table[] = {
      {ResourceType::Strawberry, 0}, {ResourceType::Apple, 1},   {ResourceType::Pumpkin, 2},   {ResourceType::Carrot, 3},
      {ResourceType::Corn, 4},       {ResourceType::Diamond, 5}, {ResourceType::Blueberry, 6}, {static_cast<ResourceType>(42), 0}};
  for (auto [type, bar] : table) EXPECT_EQ(StackController::GetNum(type), bar) << static_cast<int>(type);
}

}  // namespace
}  // namespace game::testing
