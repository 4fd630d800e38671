#pragma once
// The player character on a square of ground, as a level spawns it: the update manager, the sound
// recycler, the player data with its HUD and joystick (radius 100 px), the HUD counters, a 20 x 20
// ground on the ground layer, and the player from its template at the origin.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/json_reader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "game/character/player_controller.hpp"
#include "game/character/player_template.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/core/update_manager.hpp"
#include "platform/haptics/haptics.hpp"
#include "tests/game/support/game_test_objects.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

class CharacterFixture : public engine::testing::EngineFixture {
 protected:
  static constexpr int kRadius = 100;  // joystick pixels
  static constexpr engine::Vector2 kTouch{500, 500};

  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    SoundManager::Instance()->Init();
    engine::AudioSource::ClearRecording();
    platform::Haptics::ClearRecording();
    nlohmann::json j = {{"_colorDatas",
                         {{{"ColorType", "Green"}, {"Color", {0.25f, 0.75f, 0.25f, 1}}},
                          {{"ColorType", "Red"}, {"Color", {0.875f, 0.125f, 0.125f, 1}}}}}};
    data = std::make_shared<PlayerData>();
    data->Read(engine::JsonReader(j, "PlayerData.json"));
    auto hud = MakePlayerHud();
    joystick = hud.joystick;
    joystick->SetLimitOffsetStickImage(kRadius);
    joystick->SetSpeedStickImage(1000);
    data->Init(*hud.swatch, *hud.amount, *joystick);
    score = &game::testing::MakeScoreHud();
    ground = &Ground({0, -0.5f, 0}, {20, 1, 20});
    PlayerTemplateSettings settings;
    settings.speed = 5;
    auto& go = PoolManager::GetPool(PlayerPrefab(settings), {0, 0, 0});
    player = go.GetComponent<PlayerController>();
    player->Init(*joystick, *score, data);
  }
  void TearDown() override {
    PoolManager::ClearPool();
    EngineFixture::TearDown();
  }

  engine::BoxCollider& Ground(engine::Vector3 center, engine::Vector3 size) {
    auto& go = engine::GameObject::Create("Ground");
    go.SetLayer(GameLayers::Ground);
    go.GetTransform().SetPosition(center);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
  }

  // Holds the stick at `offset` pixels from where the touch began, from frame `from` on.
  void HoldStick(engine::Vector2 offset, int from = 1) {
    input.At(from, engine::InputEvent::PointerDown({kTouch.x, kTouch.y}));
    input.At(from + 1, engine::InputEvent::PointerMove({kTouch.x + offset.x, kTouch.y + offset.y}));
  }
  void ReleaseStick(int at) { input.At(at, engine::InputEvent::PointerUp({kTouch.x, kTouch.y})); }

  engine::Vector3 Position() const { return player->GetTransform().Position(); }

  std::shared_ptr<PlayerData> data;
  JoystickVirtual* joystick = nullptr;
  ScoreManager* score = nullptr;
  engine::BoxCollider* ground = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace game::testing
