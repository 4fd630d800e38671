// What the levels place besides their zones: progress icons over every paintable object, rewarded
// pads under production factories, fenced animals, and the praise word over painted objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/button_ads_factory.hpp"
#include "game/animals/animal_controller.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/flow/game_loader.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"
#include "game/level/game_state.hpp"
#include "game/level/level_builder.hpp"
#include "game/painting/icons_controller.hpp"
#include "game/zones/zone_controller.hpp"
#include "platform/ads/iron_source.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

class LevelContentTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("VEXO_TEST_ASSETS");
    ASSERT_NE(assets, nullptr);
    engine::Resources::SetRoot(std::filesystem::path(assets) / "resources");
    RegisterPlayerContent();
    GameLayers::Register();
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    // Made here, not found later: a loader destroyed by an earlier test in this process leaves the
    // SDK's singleton closed until one is activated again.
    vexo::VexoSingleton<GameLoader>::InstantiateSingleton(true);
  }
  void TearDown() override {
    PoolManager::ClearPool();
    EngineFixture::TearDown();
    engine::Resources::Reset();
    engine::LayerMask::ResetLayerNames();
  }
  void Build(const LevelDesign& d) {
    BuildLevel(d);
    state = engine::FindFirstObjectOfType<GameState>();
    Step();
  }
  template <class T>
  T& Named(const std::string& name) {
    for (T* c : engine::FindObjectsOfType<T>(true))
      if (c->GetGameObject().Name() == name) return *c;
    throw std::runtime_error("no " + name);
  }
  void Open(const std::string& zone) {
    auto& z = Named<ZoneController>(zone);
    z.GetGameObject().SetActive(true);
    z.EnabledObject();
  }
  int AnimalsIn(const LevelDesign& d) {
    int n = 0;
    for (const auto& z : d.zones)
      for (const auto& pen : z.pens) n += static_cast<int>(pen.animals.size());
    return n;
  }

  GameState* state = nullptr;
};

class EveryLevel : public LevelContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, EveryPaintableObjectHasItsIconsAndEveryPenItsAnimals) {
  const LevelDesign designs[] = {Level01Design(), Level02Design(), Level03Design()};
  const LevelDesign& d = designs[GetParam()];
  Build(d);
  auto objects = engine::FindObjectsOfType<InteractionObject>(true);
  ASSERT_FALSE(objects.empty());
  for (InteractionObject* obj : objects)
    EXPECT_NE(obj->GetGameObject().GetComponentInChildren<IconsController>(true), nullptr) << obj->GetGameObject().Name();
  EXPECT_EQ(engine::FindObjectsOfType<AnimalController>(true).size(), static_cast<size_t>(AnimalsIn(d)));
  size_t pads = engine::FindObjectsOfType<ButtonAdsFactory>(true).size();
  EXPECT_EQ(pads, GetParam() == 0 ? 0u : 1u) << "a rewarded pad in levels 2 and 3";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(0, 1, 2));

TEST(LevelContentDesign, LevelTwoHasAnAnimalAndLevelThreeTwoInTheirPens) {
  auto animals = [](const LevelDesign& d) {
    size_t n = 0;
    for (const auto& z : d.zones)
      for (const auto& pen : z.pens) {
        EXPECT_GE(pen.corners.size(), 3u);
        n += pen.animals.size();
      }
    return n;
  };
  EXPECT_GE(animals(Level02Design()), 1u);
  EXPECT_GE(animals(Level03Design()), 2u);
}

TEST_F(LevelContentTest, LevelThreesPadOffersAVideoThatFillsItsFactory) {
  Build(Level03Design());
  Open("ZoneB");
  auto& pad = Named<ButtonAdsFactory>("AdsPad");
  StepSeconds(2);  // the factory grows in
  ASSERT_TRUE(pad.Factory());
  EXPECT_EQ(pad.CurrentState(), ButtonAdsFactory::State::WaitTimer);
  StepSeconds(pad.CooldownAds() + 0.5);
  ASSERT_EQ(pad.CurrentState(), ButtonAdsFactory::State::AvailableForStart);
  state->Player()->GetTransform().SetPosition(pad.GetTransform().Position());
  for (int i = 0; i < 120 && pad.CurrentState() != ButtonAdsFactory::State::ShowingAds; ++i) Step();
  ASSERT_EQ(pad.CurrentState(), ButtonAdsFactory::State::ShowingAds);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  auto* show = pad.Canvas()->GetTransform().Find("Panel/ButtonShow");
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(show->GetGameObject().GetComponent<engine::Button>()->Click());
  engine::Ref<FactoryProduction> factory = pad.Factory();
  const int before = factory->countResource();
  engine::Ref<engine::GameObject> padObject(pad.GetGameObject());
  Step(60);  // the stand-in's video closes by itself
  EXPECT_EQ(factory->countResource(), std::min(before + 10, factory->MaxResource()));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(padObject) << "one reward, then the pad is gone";
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(LevelContentTest, LevelThreesAnimalsWanderInTheirPenOnceTheirZoneOpens) {
  Build(Level03Design());
  auto& cow = Named<AnimalController>("Cow");
  auto& sheep = Named<AnimalController>("Sheep");
  EXPECT_FALSE(cow.GetGameObject().ActiveInHierarchy()) << "a closed zone hides its animals";
  Open("ZoneD");
  StepSeconds(20);
  for (AnimalController* a : {&cow, &sheep}) {
    engine::Vector3 p = a->GetTransform().Position();
    EXPECT_GE(p.x, 1 - 1e-3f);
    EXPECT_LE(p.x, 7 + 1e-3f);
    EXPECT_GE(p.z, 41 - 1e-3f);
    EXPECT_LE(p.z, 46 + 1e-3f);
    EXPECT_TRUE(a->CheckTargetInsidePolygon(a->Target()));
  }
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(LevelContentTest, APaintedObjectLosesItsIconsAndBringsUpThePraise) {
  Build(Level01Design());
  StepSeconds(2);
  auto& bush = Named<InteractionObject>("BushLeft");
  engine::Ref<IconsController> icons(bush.GetGameObject().GetComponentInChildren<IconsController>(true));
  ASSERT_TRUE(icons);
  state->Player()->GetTransform().SetPosition({-3, 0, 0.7f});
  StepSeconds(1.5);
  ASSERT_TRUE(bush.IsPainted());
  EXPECT_FALSE(icons);
  auto* praise = engine::FindFirstObjectOfType<MessageController>();
  ASSERT_NE(praise, nullptr);
  const std::string word = praise->MessageText()->GetText();
  EXPECT_TRUE(word == "good" || word == "nice" || word == "cool") << word;
  EXPECT_GT(PoolManager::PooledCount("FloatingNumber") + engine::FindObjectsOfType<FeedbacksText>().size(), 0u);
}

}  // namespace
}  // namespace game::testing
