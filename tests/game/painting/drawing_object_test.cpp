/*
 * Follows a paintable object from its last paint step to the state after it: with no items it
 * stays in Production, with items it grows them, waits in Collecting and gives them up to hits.
 * The tests reach that point through CheckState and PaintObject, then step time across the 0.5 s
 * wait and the 1 s growth. Saved ids in the player data link one run to the next, and EnableObject
 * uses them to restore the painted state without any paint step.
 */
#include "game/painting/drawing_object.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ui_elements.hpp"
#include "game/player/joystick_virtual.hpp"
#include "tests/game/painting/painting_fixture.hpp"
#include "tests/game/support/game_test_objects.hpp"

namespace game::testing {
namespace {

using State = InteractionObject::State;

class DrawingObjectTest : public PaintingFixture {
 protected:
  // Paints every required slot in one step each.
  static void PaintFully(DrawingObject& obj) {
    for (const PaintData& p : obj.Paints()) {
      // The offer must come first, because PaintObject ignores paint unless the state is Painting.
      // 100 overshoots the default capacities of 10 and 4, so one step completes a slot.
      obj.CheckState(p.TColor, 100);
      obj.PaintObject(100);
    }
  }
  // A grown object in Collecting with three items.
  DrawingObject& Grown() {
    auto& obj = Make();
    GiveItems(obj);
    PaintFully(obj);
    // The 0.5 s wait and 1 s growth, plus 0.1 s so that the frame which ends the growth has surely
    // run.
    StepSeconds(0.5 + 1 + 0.1);
    EXPECT_EQ(obj.CurrentState(), State::Collecting);
    return obj;
  }
  bool SavedHas(const std::string& id) const {
    auto ids = data->IDs();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // The level's HUD and joystick, for PlayerData::Init.
  void InitData(PlayerData& d) {
    auto hud = game::testing::MakePlayerHud();
    d.Init(*hud.swatch, *hud.amount, *hud.joystick);
  }
};

TEST_F(DrawingObjectTest, PaintedWithoutItemsItCelebratesSavesItsIdAndLeavesThePlayersSearchLayer) {
  auto& obj = Make();
  PaintFully(obj);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  // Layer 8 is where an object with items stays. With nothing to harvest the object moves to layer
  // 0.
  EXPECT_EQ(obj.GetGameObject().Layer(), 0);
  EXPECT_EQ(platform::Haptics::Played(), std::vector<platform::HapticPattern>{platform::HapticPattern::Success});
  ASSERT_EQ(engine::AudioSource::Recording().size(), 1u);
  EXPECT_EQ(engine::AudioSource::Recording()[0].clip, "Painted");
  EXPECT_FALSE(engine::AudioSource::Recording()[0].loop);
  EXPECT_TRUE(anim->IsRescaling());
  EXPECT_TRUE(SavedHas(kId));
  StepSeconds(2);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  EXPECT_FALSE(obj.IsGrowing());
  ExpectScale(obj, 1);
}

TEST_F(DrawingObjectTest, NoHapticWithVibrationOffAndNoSaveForAnUnsavedObject) {
  SoundManager::OnVibration = false;
  auto& obj = Make({Paint(ColorType::Red, 1, 0)}, false);
  PaintFully(obj);
  // The flag is static and outlives this test, so it goes back on before the checks.
  SoundManager::OnVibration = true;
  EXPECT_TRUE(platform::Haptics::Played().empty());
  EXPECT_TRUE(data->IDs().empty());
  EXPECT_EQ(obj.CurrentState(), State::Production);
}

TEST_F(DrawingObjectTest, ItemsGrowAtTheSpawnPointsFromScaleZeroAfterHalfASecondThenWaitForHarvest) {
  auto& obj = Make();
  GiveItems(obj);
  PaintFully(obj);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  EXPECT_EQ(obj.GetGameObject().Layer(), 8) << "an object with items stays findable";
  StepSeconds(0.46);
  EXPECT_TRUE(obj.Resources().empty());
  // Now at 0.52 s: the items exist but have grown for about 0.02 s, hence a scale under 0.05.
  StepSeconds(0.06);
  ASSERT_EQ(obj.Resources().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    engine::Transform& t = obj.Resources()[i]->GetTransform();
    EXPECT_EQ(t.Parent(), &obj.GetTransform());
    ExpectNear(t.Position(), {static_cast<float>(i) + 1, 1, 3});
  }
  EXPECT_LT(obj.Resources()[0]->GetTransform().LocalScale().x, 0.05f) << "the first frame shows them at about 0";
  StepSeconds(0.5);
  float half = obj.Resources()[0]->GetTransform().LocalScale().x;
  EXPECT_NEAR(half, 0.5f, 0.05f);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  // 1.62 s in total, past the 1.5 s at which growth ends and the state changes.
  StepSeconds(0.6);
  EXPECT_EQ(obj.CurrentState(), State::Collecting);
  EXPECT_EQ(obj.AmountCurrentResource(), 3);
  EXPECT_NEAR(obj.Resources()[0]->GetTransform().LocalScale().x, 1, 0.05f);
}

TEST_F(DrawingObjectTest, HitsTakeClampedNumbersOfItemsAndTheLastOneStartsANewGrowth) {
  auto& obj = Grown();
  // The rows run in order on one object, so each starts with the items the row before left. Hits
  // of 0 and -4 take nothing, and the 5 meets a single item, takes it and returns true because
  // none is left.
  struct Case {
    int hit;
    size_t left;
    bool last;
  } cases[] = {{0, 3, false}, {-4, 3, false}, {1, 2, false}, {1, 1, false}, {5, 0, true}};
  for (const Case& c : cases) {
    // A copy, because the hit shortens the object's own list and the items taken must still be
    // found afterwards.
    std::vector<engine::Ref<engine::GameObject>> before = obj.Resources();
    EXPECT_EQ(obj.ResourceMining.Invoke(c.hit), c.last) << c.hit;
    EXPECT_TRUE(anim->IsJittering()) << "every hit jitters the object, " << c.hit;
    EXPECT_EQ(obj.Resources().size(), c.left) << c.hit;
    for (auto& item : before)
      if (std::find(obj.Resources().begin(), obj.Resources().end(), item) == obj.Resources().end()) {
        EXPECT_EQ(item->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(item->GetComponent<Resource>()->IsFalling());
      }
    // Without this pause, the jitter check of the next row could pass on the jitter of this one.
    StepSeconds(0.3);  // the jitter ends
  }
  EXPECT_EQ(obj.CurrentState(), State::Production);
  EXPECT_TRUE(obj.IsGrowing());
  StepSeconds(0.5 + 1);
  EXPECT_EQ(obj.CurrentState(), State::Collecting);
  EXPECT_EQ(obj.Resources().size(), 3u);
}

TEST_F(DrawingObjectTest, AGrowingObjectGivesNoItemToAHit) {
  auto& obj = Make();
  GiveItems(obj);
  PaintFully(obj);
  // At 0.7 s the items exist but are about a fifth grown, and the state is still Production, so
  // the hit must return false.
  StepSeconds(0.7);
  ASSERT_EQ(obj.Resources().size(), 3u);
  EXPECT_FALSE(obj.ResourceMining.Invoke(10));
  EXPECT_EQ(obj.Resources().size(), 3u);
  StepSeconds(1);
  EXPECT_EQ(obj.CurrentState(), State::Collecting);
  EXPECT_EQ(obj.Resources().size(), 3u) << "one growth, not two";
}

TEST_F(DrawingObjectTest, TheJitterWritesAbsoluteHeightsAndReturnsToTheGround) {
  auto& obj = Grown();
  obj.ResourceMining.Invoke(1);
  StepSeconds(0.12);
  EXPECT_GT(obj.GetTransform().Position().y, 0.5f);
  // 0.42 s after the hit the jitter is over, and the object must be back at exactly y = 0, with no
  // drift left behind.
  StepSeconds(0.3);
  ExpectNear(obj.GetTransform().Position(), {2, 0, 3});
}

TEST_F(DrawingObjectTest, ASavedObjectComesBackPaintedInALaterRunAndItsFirstItemsAreReadyAfterGrowth) {
  {
    // This run has a single red slot, while the later object has two under the same id. Both come
    // back full, so restoring goes by the id and not by stored progress.
    auto& first = Make({Paint(ColorType::Red, 1, 0)});
    PaintFully(first);
    engine::DestroyImmediate(first.GetGameObject());
  }
  // A later run: a fresh asset loads the saved ids.
  data = std::make_shared<PlayerData>();
  InitData(*data);
  auto& obj = Make();
  GiveItems(obj);
  int painted = 0;
  // Subscribed before EnableObject, since the restore raises Painted during that call.
  obj.Painted.Subscribe([&] { ++painted; });  // the zone counts it
  obj.EnableObject(0.5f);
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(obj.IsPainted());
  EXPECT_FLOAT_EQ(Fill(0), 1);
  EXPECT_FLOAT_EQ(Fill(1), 1);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  obj.EnableObject(0);  // opening again does not paint it twice
  EXPECT_EQ(painted, 1);
  // 1.4 s is still too early and 1.6 s is enough, so the 0.5 given to EnableObject does not
  // lengthen the 1.5 s growth.
  StepSeconds(0.5 + 1 - 0.1);
  EXPECT_EQ(obj.CurrentState(), State::Production);
  StepSeconds(0.2);
  EXPECT_EQ(obj.CurrentState(), State::Collecting);
}

TEST_F(DrawingObjectTest, AnUnsavedIdOrAnUnsavedObjectIsNotRestored) {
  // Some other object's id in the list must not restore this one, which carries kId.
  data->AddIdObject("00000000-0000-4000-8000-000000000000");
  auto& a = Make();
  a.EnableObject(0);
  EXPECT_FALSE(a.IsPainted());
  data->AddIdObject(kId);
  auto& b = Make({Paint(ColorType::Red, 1, 0)}, false, "11111111-1111-4111-8111-111111111111");
  b.EnableObject(0);
  EXPECT_FALSE(b.IsPainted());
}

TEST_F(DrawingObjectTest, ADeactivatedObjectHasNoHandlersAndGetsThemBackOnActivation) {
  auto& obj = Make({Paint(ColorType::Red, 1, 0)});
  obj.GetGameObject().SetActive(false);
  EXPECT_EQ(obj.Painted.Count(), 0u);
  EXPECT_EQ(obj.ResourceMining.Count(), 0u);
  obj.GetGameObject().SetActive(true);
  // The counts after reactivation show the handlers were added once, not doubled. Painting to
  // Production then shows that they work.
  EXPECT_EQ(obj.Painted.Count(), 2u);
  EXPECT_EQ(obj.ResourceMining.Count(), 1u);
  PaintFully(obj);
  EXPECT_EQ(obj.CurrentState(), State::Production);
}

TEST_F(DrawingObjectTest, MissingRequiredPartsAreClearErrors) {
  auto& go = engine::GameObject::Create("Bare");
  auto& obj = go.AddComponent<DrawingObject>();
  EXPECT_THROW(obj.Animation(), std::logic_error);
  EXPECT_THROW(obj.Uuid(), std::logic_error);
  EXPECT_THROW(obj.SetCooldownResource(-1), std::invalid_argument);
  // An object with saving off writes no id when painted, so the flag has to be on for the missing
  // player data to matter.
  obj.SetIsSaveObject(true);
  EXPECT_THROW(obj.SaveObject(), engine::MissingReferenceError) << "no player data";
}

}  // namespace
}  // namespace game::testing
