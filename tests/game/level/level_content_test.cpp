// What the levels place besides their zones: progress icons over every paintable object, rewarded
// pads under production factories, fenced animals, and the praise word over painted objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/assets/resources.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/button_ads_factory.hpp"
#include "game/animals/animal_controller.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/flow/game_loader.hpp"
#include "game/factories/factory_pads.hpp"
#include "game/factories/factory_work_smoke.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"
#include "game/level/game_state.hpp"
#include "game/level/level_feedbacks.hpp"
#include "game/painting/icons_controller.hpp"
#include "game/player/player_data.hpp"
#include "game/zones/zone_controller.hpp"
#include "platform/ads/iron_source.hpp"
#include "tests/game/level/level_files.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

class LevelContentTest : public LevelFileFixture {
 protected:
  void Build(const std::string& level) {
    engine::SceneFiles::ReadScene("Assets/Scenes/" + level + ".scene").Build();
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
  GameState* state = nullptr;
};

class EveryLevel : public LevelContentTest, public ::testing::WithParamInterface<std::tuple<std::string, size_t, size_t>> {};

// Each level file: its icons over every paintable object, its animals wandering in a pen of at least
// three corners, a rewarded pad in levels 2 and 3 (under a production factory), and the praise bound to
// every paintable object but the rescue.
TEST_P(EveryLevel, EveryPaintableObjectHasItsIconsAndEveryPenItsAnimals) {
  const auto [level, animals, pads] = GetParam();
  Build(level);
  auto objects = engine::FindObjectsOfType<InteractionObject>(true);
  ASSERT_FALSE(objects.empty());
  // Whatever a level leaves to the template, each paint's slot shows the paint's own colour.
  auto data = engine::Resources::Load<PlayerData>(PlayerData::kResourceName);
  ASSERT_NE(data, nullptr);
  for (InteractionObject* obj : objects) {
    const std::string& name = obj->GetGameObject().Name();
    EXPECT_NE(obj->GetGameObject().GetComponentInChildren<IconsController>(true), nullptr) << name;
    engine::Renderer& renderer = *obj->GetRenderer().Get();
    for (const PaintData& paint : obj->RequiredPaints()) {
      const auto slot = static_cast<size_t>(paint.NumMaterialFromModel);
      ASSERT_LT(slot, renderer.MaterialCount()) << name;
      EXPECT_EQ(renderer.SharedMaterials()[slot]->shader, "Paint") << name << " slot " << slot;
      EXPECT_EQ(renderer.EffectiveColor(slot, "_Color"), data->GetColor(paint.TColor)) << name << " slot " << slot;
      EXPECT_EQ(renderer.EffectiveFloat(slot, "_Fill"), 0) << name << " starts unpainted";
    }
  }
  auto wanderers = engine::FindObjectsOfType<AnimalController>(true);
  EXPECT_EQ(wanderers.size(), animals);
  for (AnimalController* a : wanderers) EXPECT_GE(a->Points().size(), 3u) << a->GetGameObject().Name();
  auto rewarded = engine::FindObjectsOfType<ButtonAdsFactory>(true);
  EXPECT_EQ(rewarded.size(), pads);
  for (ButtonAdsFactory* pad : rewarded)
    EXPECT_NE(pad->GetTransform().Parent()->GetGameObject().GetComponent<FactoryProduction>(), nullptr);
  auto* feedbacks = engine::FindFirstObjectOfType<LevelFeedbacks>();
  ASSERT_NE(feedbacks, nullptr);
  EXPECT_EQ(static_cast<size_t>(feedbacks->BoundObjects()), objects.size() - 1) << "every DrawingObject, not the rescue";
  EXPECT_EQ(LoggedProblems(), "");
}

// The icons a pad shows, as sprite name and tint: a pad is told apart by what it takes or gives.
std::vector<std::pair<std::string, engine::Color>> PadIcons(const engine::GameObject& pad) {
  std::vector<std::pair<std::string, engine::Color>> out;
  for (engine::Transform* child : pad.GetTransform().Children())
    if (child->GetGameObject().Name() == "Icon")
      if (auto* sprite = child->GetGameObject().GetComponent<engine::SpriteRenderer>()) out.emplace_back(sprite->sprite->name, sprite->color);
  return out;
}
bool SameColour(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

// Every pad shows the icon of what it hands over: a drop of its colour on a take pad, the item on a
// feed pad, a drop of each colour a mixer takes on its pour pad.
TEST_P(EveryLevel, EveryPadShowsWhatItTakesOrGives) {
  Build(std::get<0>(GetParam()));
  auto data = engine::Resources::Load<PlayerData>(PlayerData::kResourceName);
  const engine::Color white{1, 1, 1, 1};
  for (GetFactoryPaint* pad : engine::FindObjectsOfType<GetFactoryPaint>(true)) {
    auto icons = PadIcons(pad->GetGameObject());
    ASSERT_EQ(icons.size(), 1u) << pad->GetGameObject().Name();
    EXPECT_EQ(icons[0].first, "Game/Icons/PaintDrop");
    EXPECT_TRUE(SameColour(icons[0].second, data->GetColor(pad->GetColorType()))) << pad->GetGameObject().Name();
  }
  for (SetFactoryResource* pad : engine::FindObjectsOfType<SetFactoryResource>(true)) {
    auto* factory = pad->GetTransform().Parent()->GetGameObject().GetComponent<FactoryProduction>();
    ASSERT_NE(factory, nullptr);
    auto icons = PadIcons(pad->GetGameObject());
    ASSERT_EQ(icons.size(), 1u) << pad->GetGameObject().Name();
    EXPECT_EQ(icons[0].first, data->GetSprite(factory->ResourceInput())->name) << pad->GetGameObject().Name();
    EXPECT_TRUE(SameColour(icons[0].second, white));
  }
  for (SetFactoryPaint* pad : engine::FindObjectsOfType<SetFactoryPaint>(true)) {
    auto* factory = pad->GetTransform().Parent()->GetGameObject().GetComponent<FactoryMixed>();
    ASSERT_NE(factory, nullptr);
    auto icons = PadIcons(pad->GetGameObject());
    ASSERT_EQ(icons.size(), 2u) << pad->GetGameObject().Name();
    for (size_t i = 0; i < 2; ++i)
      EXPECT_TRUE(SameColour(icons[i].second, data->GetColor(factory->InputColorType()[i]))) << pad->GetGameObject().Name();
  }
}

// Round every take pad a circle bar shows the flask's level (a ring whose fill the pad writes), and
// every factory has smoke of its own that rises once it works.
TEST_P(EveryLevel, EveryTakePadShowsTheFlasksLevelAndEveryFactoryItsWork) {
  Build(std::get<0>(GetParam()));
  for (GetFactoryPaint* pad : engine::FindObjectsOfType<GetFactoryPaint>(true)) {
    SCOPED_TRACE(pad->GetGameObject().Name());
    engine::SpriteRenderer* ring = pad->CircleBar();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetTransform().Parent(), &pad->GetTransform());
    ASSERT_GT(ring->MaterialCount(), 0u);
    EXPECT_EQ(ring->SharedMaterials()[0]->shader, "Sprite") << "the ring must show its fill";
  }
  for (FactoryBase* factory : engine::FindObjectsOfType<FactoryBase>(true)) {
    SCOPED_TRACE(factory->GetGameObject().Name());
    auto* work = dynamic_cast<FactoryWorkSmoke*>(factory->FeedbacksWork());
    ASSERT_NE(work, nullptr);
    ASSERT_NE(work->Smoke(), nullptr);
    EXPECT_EQ(work->Smoke()->GetTransform().Parent(), &factory->GetTransform());
    EXPECT_FALSE(work->Smoke()->playOnAwake) << "smoke before the factory works";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Values(std::make_tuple("Level01", size_t{0}, size_t{0}),
                                           std::make_tuple("Level02", size_t{1}, size_t{1}),
                                           std::make_tuple("Level03", size_t{2}, size_t{1})));

TEST_F(LevelContentTest, AFactorySmokesWhileItWorksAndStopsWhenItRunsOutOfInput) {
  Build("Level02");
  Open("ZoneB");
  auto& factory = Named<FactoryProduction>("BlueFactory");
  StepSeconds(2);  // grown in, nothing to work with
  engine::ParticleSystem* smoke = dynamic_cast<FactoryWorkSmoke&>(*factory.FeedbacksWork()).Smoke();
  EXPECT_FALSE(smoke->IsPlaying());
  factory.AddResource(1);  // one cycle's input
  StepSeconds(0.5);
  EXPECT_TRUE(smoke->IsPlaying());
  EXPECT_GT(smoke->ParticleCount(), 0);
  StepSeconds(1);  // the cycle used it up
  EXPECT_EQ(factory.countResource(), 0);
  EXPECT_FALSE(smoke->IsPlaying());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(LevelContentTest, LevelThreesPadOffersAVideoThatFillsItsFactory) {
  Build("Level03");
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
  Build("Level03");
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
  Build("Level01");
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

// The HUD keeps to the screen's corners and edges on other screens: every control lies on the screen,
// the flask in the top-left corner, the settings button in the top-right one, the joystick near the
// bottom, each at its reference size times the canvas scale.
TEST_F(LevelContentTest, TheHudStaysInItsCornersOnOtherScreens) {
  struct Case {
    int width, height;
  } cases[] = {{1080, 1920}, {720, 1280}, {1080, 2400}, {1440, 1920}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetResolution(c.width, c.height);
    Build("Level01");
    Step(2);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    const float scale = std::sqrt((w / 1080) * (h / 1920));  // half way between width and height
    auto rect = [](const std::string& name) {
      for (engine::RectTransform* r : engine::FindObjectsOfType<engine::RectTransform>())
        if (r->GetGameObject().Name() == name && r->RootCanvas() != nullptr && r->RootCanvas()->GetGameObject().Name() == "CanvasUI")
          return r->ScreenRectNow();
      ADD_FAILURE() << "no " << name;
      return engine::ScreenRect{};
    };
    for (const char* name : {"Flask", "ButtonSettings", "Joystick", "Stack"}) {
      const engine::ScreenRect r = rect(name);
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.x + r.width, w + 0.5f) << name;
      EXPECT_LE(r.y + r.height, h + 0.5f) << name;
    }
    const engine::ScreenRect settings = rect("ButtonSettings"), flask = rect("Flask"), joystick = rect("Joystick");
    EXPECT_NEAR(settings.Center().x, w - 74 * scale, 1);
    EXPECT_NEAR(settings.Center().y, h - 74 * scale, 1);
    EXPECT_NEAR(settings.width, 104 * scale, 1);
    EXPECT_NEAR(flask.Center().x, 80 * scale, 1);
    EXPECT_NEAR(flask.Center().y, h - 80 * scale, 1);
    // The carried-resource bars keep to a narrow column on the left edge, leaving the play area's world
    // texts (prices, factory counts) clear.
    const engine::ScreenRect stack = rect("Stack");
    EXPECT_LE(stack.x + stack.width, 170 * scale + 1);
    EXPECT_GE(stack.y, h - 660 * scale - 1);
    EXPECT_NEAR(joystick.Center().x, w / 2, 1);
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->Parent() == nullptr && t->GetGameObject().GetScene().Name() != "DontDestroyOnLoad") engine::Destroy(t->GetGameObject());
    Step();
  }
  engine::Screen::Reset();
}

}  // namespace
}  // namespace game::testing
