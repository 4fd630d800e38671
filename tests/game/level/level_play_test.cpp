// Level 1 played from start to the level-complete screen: the player is put where a person would
// walk it, and everything else (painting, harvesting, picking up, paying, zones, rescue) runs as in
// the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_registration.hpp"
#include "game/level/game_state.hpp"
#include "sdk/ads/vexo_ads_iron_source.hpp"
#include "game/level/rescue_object.hpp"
#include "game/production/resource.hpp"
#include "game/zones/environment_controller.hpp"
#include "game/zones/window_buy_tile.hpp"
#include "game/zones/zone_controller.hpp"
#include "platform/events/event_log.hpp"
#include "platform/savefile/save_file.hpp"
#include "tests/game/level/level_files.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

// Puts the player at chosen points of the built level, steps game time, then compares the level's
// state and logged events with those of a real playthrough. Setup subscribes to the event log
// before the level is built, so the events of its first frame are collected as well. Building
// replaces the state and player pointers, so references taken from the level before a relaunch
// must not be used after it. A relaunch leaves the saved progress alone, which lets a test see it
// restored.
class LevelPlayTest : public LevelFileFixture {
 protected:
  void SetUp() override {
    LevelFileFixture::SetUp();
    // An ASSERT in the base setup leaves just that function, so without this check the level would
    // be built even when the assets folder was not found.
    if (HasFatalFailure()) return;
    listener = platform::EventLog::AddListener([this](const nlohmann::json& line) {
      if (line.value("source", "") == "game") events.push_back(line);
    });
    Build();
  }
  void Build() {
    engine::SceneFiles::ReadScene("Assets/Scenes/Level01.scene").Build();
    state = engine::FindFirstObjectOfType<GameState>();
    Step();
    player = state->Player();
  }
  // Destroys the level (as quitting the app does) and builds it again (the next launch).
  void Relaunch() {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->Parent() == nullptr && t->GetGameObject().GetScene().Name() != "DontDestroyOnLoad") engine::Destroy(t->GetGameObject());
    // This frame lets the destroyed objects go before the pools are cleared. Whatever they log on
    // the way out is then dropped by events.clear(), so the list afterwards holds the second
    // launch alone.
    Step();
    PoolManager::ClearPool();
    events.clear();
    Build();
  }
  // Collects one field of each event with the given name, in log order. Strings are taken as they
  // are and other values as JSON text, so a number 4 gives "4" and a flag gives "false". The field
  // must be present in these events, since reading an absent key of a const JSON object is
  // undefined.
  std::vector<std::string> Names(const std::string& event, const std::string& field) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["event"] == event) out.push_back(e[field].is_string() ? e[field].get<std::string>() : e[field].dump());
    return out;
  }
  void TearDown() override {
    // The listener captures this fixture, so it is taken off before the base teardown can log
    // anything more into it.
    platform::EventLog::RemoveListener(listener);
    LevelFileFixture::TearDown();
  }

  void StandAt(engine::Vector3 p, double seconds) {
    player->GetTransform().SetPosition(p);
    StepSeconds(seconds);
  }
  // Walks over every item lying on the ground.
  void PickUpItems() {
    // The list is a snapshot, but the condition is tested at each item's turn, so one that has
    // meanwhile gained a parent or lost its collider is skipped.
    for (Resource* item : engine::FindObjectsOfType<Resource>())
      if (item->GetTransform().Parent() == nullptr && item->GetCollider().Enabled()) StandAt(item->GetTransform().Position(), 0.1);
  }
  template <class T>
  T& Named(const std::string& name) {
    // Inactive objects are searched too, so a zone that is not open yet can be found. The result
    // is a reference, so no match throws, which fails the test, instead of giving null.
    for (T* c : engine::FindObjectsOfType<T>(true))
      if (c->GetGameObject().Name() == name) return *c;
    throw std::runtime_error("no " + name);
  }

  // Paints both bushes and harvests until four strawberries are carried.
  void PaintAndHarvestZoneA() {
    StepSeconds(2);  // the bushes drop in
    StandAt({-3, 0, 0.7f}, 1.5);
    StandAt({3, 0, 0.7f}, 1.5);
    // Six rounds, about 54 seconds of standing, cap the loop, so a harvest that yields nothing
    // ends in a failed check by the caller rather than a hang.
    for (int round = 0; round < 6 && state->_data->Stack().CountOf(ResourceType::Strawberry) < 4; ++round) {
      StandAt({-3, 0, 0.7f}, 4.5);
      PickUpItems();
      StandAt({3, 0, 0.7f}, 4.5);
      PickUpItems();
    }
  }

  GameState* state = nullptr;
  PlayerController* player = nullptr;
  int listener = 0;
  std::vector<nlohmann::json> events;
};

TEST_F(LevelPlayTest, LevelOneGoesFromTheFirstBushToTheLevelCompleteScreen) {
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(state->_data->Flask().Paint().Count(), 10) << "a full flask of the start colour";
  StepSeconds(2);  // the bushes drop in
  auto& left = Named<InteractionObject>("BushLeft");
  auto& right = Named<InteractionObject>("BushRight");
  StandAt({-3, 0, 0.7f}, 1.5);
  EXPECT_TRUE(left.IsPainted());
  StandAt({3, 0, 0.7f}, 1.5);
  EXPECT_TRUE(right.IsPainted());
  // Harvest both until four strawberries are carried.
  for (int round = 0; round < 6 && state->_data->Stack().CountOf(ResourceType::Strawberry) < 4; ++round) {
    StandAt({-3, 0, 0.7f}, 4.5);
    PickUpItems();
    StandAt({3, 0, 0.7f}, 4.5);
    PickUpItems();
  }
  ASSERT_GE(state->_data->Stack().CountOf(ResourceType::Strawberry), 4);
  auto* window = engine::FindFirstObjectOfType<WindowBuyTile>();
  ASSERT_NE(window, nullptr);
  StandAt(window->GetTransform().Position(), 1.5);
  EXPECT_EQ(window->Price(), 0);
  StepSeconds(2);
  auto& zoneB = Named<ZoneController>("ZoneB");
  EXPECT_TRUE(zoneB.GetGameObject().ActiveSelf()) << "the paid window opened the next zone";
  EXPECT_EQ(state->_data->IDs().size(), 3u) << "two painted bushes and the paid window are saved";
  StepSeconds(2);
  StandAt({3, 0, 11.7f}, 1.5);
  EXPECT_TRUE(Named<InteractionObject>("Tree").IsPainted());
  StepSeconds(6);  // both zones dissolve
  auto* environment = engine::FindFirstObjectOfType<EnvironmentController>();
  EXPECT_EQ(environment->CountZone(), 0);
  auto& rescue = Named<RescueObject>("RescueObject");
  EXPECT_TRUE(rescue.GetGameObject().ActiveSelf());
  StepSeconds(3.5);  // it grows in while its camera shows it
  StandAt({-2, 0, 17.3f}, 1.5);
  EXPECT_TRUE(rescue.IsPainted());
  StepSeconds(2);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_TRUE(state->IsLevelCompleteShown());
  EXPECT_FALSE(state->_canvasUI->ActiveSelf());
  EXPECT_EQ(state->_tmpNumberLevel->GetText(), "1 lvl");
  EXPECT_EQ(player->GetTransform().Parent(), rescue.PointEndPosition()) << "carried away";

  state->_buttonLevelCompleted->Click();
  state->_buttonLevelCompleted->Click();  // a double tap
  EXPECT_TRUE(state->_data->IDs().empty());
  EXPECT_EQ(GameLoader::Instance()->CurrentUserGameLevel(), 2) << "one level on, not two";

  EXPECT_EQ(Names("ZoneOpened", "zone"), (std::vector<std::string>{"ZoneA", "ZoneB"}));
  EXPECT_EQ(Names("ObjectPainted", "object"), (std::vector<std::string>{"BushLeft", "BushRight", "Tree"}));
  EXPECT_EQ(Names("ObjectPainted", "restored"), (std::vector<std::string>{"false", "false", "false"}));
  EXPECT_EQ(Names("WindowPaid", "price"), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Names("ZoneDissolved", "zone").size(), 2u);
  EXPECT_EQ(Names("RescueShown", "event").size(), 1u);
  EXPECT_EQ(Names("RescuePainted", "event").size(), 1u);
  EXPECT_EQ(Names("LevelCompleted", "level"), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(Names("PlayerState", "state").empty());
  // Each trip away from the follow camera comes back to it, once for the opening of ZoneB and once
  // for the rescue, which makes five entries.
  EXPECT_EQ(Names("CameraLive", "camera"),
            (std::vector<std::string>{"FollowCamera", "LiftedCamera", "FollowCamera", "RescueCamera", "FollowCamera"}));
}

TEST_F(LevelPlayTest, ARelaunchFindsThePaintedObjectsPaintedAndThePaidWindowPaid) {
  PaintAndHarvestZoneA();
  StandAt(engine::FindFirstObjectOfType<WindowBuyTile>()->GetTransform().Position(), 1.5);
  StepSeconds(2);
  ASSERT_EQ(state->_data->IDs().size(), 3u);
  Relaunch();
  StepSeconds(3);
  EXPECT_TRUE(Named<InteractionObject>("BushLeft").IsPainted());
  EXPECT_TRUE(Named<InteractionObject>("BushRight").IsPainted());
  // The playthrough above logs false here; true means the paint came from the saved ids, not from
  // the player standing by the bush.
  EXPECT_EQ(Names("ObjectPainted", "restored"), (std::vector<std::string>{"true", "true"}));
  EXPECT_TRUE(Named<ZoneController>("ZoneB").GetGameObject().ActiveSelf()) << "the paid window opens its zone by itself";
  EXPECT_TRUE(Names("WindowPaid", "id").empty()) << "nothing is paid twice";
  EXPECT_EQ(Names("CameraLive", "camera"), (std::vector<std::string>{"FollowCamera"})) << "no camera lift";
}

TEST_F(LevelPlayTest, TheInterstitialPacerSeesThePlayerSteeringWhileTheJoystickIsHeld) {
  RegisterGame();
  ASSERT_TRUE(vexo::VexoAdsIronSource::PlayerIsMoving);
  const int f = engine::Time::FrameCount();
  // With f = 10 the press comes in frame 11 and the release in frame 13. Two steps reach frame 12,
  // where the finger is down; two more reach frame 14, after the release.
  input.At(f + 1, engine::InputEvent::PointerDown({300, 400})).At(f + 3, engine::InputEvent::PointerUp({300, 400}));
  EXPECT_FALSE(vexo::VexoAdsIronSource::PlayerIsMoving());
  Step(2);
  EXPECT_TRUE(vexo::VexoAdsIronSource::PlayerIsMoving());
  Step(2);
  EXPECT_FALSE(vexo::VexoAdsIronSource::PlayerIsMoving());
  // The hook is static and outlives the level, so it is emptied to keep later tests from calling
  // into this one's objects.
  vexo::VexoAdsIronSource::PlayerIsMoving = {};
}

}  // namespace
}  // namespace game::testing
