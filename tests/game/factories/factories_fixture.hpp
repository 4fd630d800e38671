/*
 * Builds the shared scene in SetUp and gives the tests builders for factory outputs and pads. The
 * link between the parts is `data`: it reads its colours from JSON, then gets the HUD and
 * joystick, and last the player's stack and flask; Pad hands the same pointer to the pads it
 * makes. A test creates its factory and pads, calls Enter to put the player on the origin, and
 * then steps the engine so that physics notices the overlap. Leave takes the player out again,
 * which also needs a step to be noticed.
 */
#pragma once
// A level in miniature for factories and pads: the update manager, a sound recycler, the player data
// with its HUD and joystick, and a player (layer 8, kinematic body) with a carried stack of three
// slots and a flask of capacity 10, standing far from everything at (20, 0, 0).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/factories/factory_mixed.hpp"
#include "game/factories/factory_pads.hpp"
#include "game/factories/factory_production.hpp"
#include "game/factories/zone_trigger.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/production/resource.hpp"
#include "game/production/score_manager.hpp"
#include "game/production/stack_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/game/support/game_test_objects.hpp"

namespace game::testing {

inline constexpr int kPlayerLayer = 8;
inline constexpr engine::Color kGreen{0.25f, 0.75f, 0.25f, 1};
inline constexpr engine::Color kRed{0.875f, 0.125f, 0.125f, 1};
inline constexpr engine::Color kBlue{0.125f, 0.25f, 0.875f, 1};
inline constexpr engine::Color kYellow{1, 1, 0, 1};
// A pad at the origin reaches 1 unit along x and the player's sphere adds 0.3, so contact ends at
// 1.3; a player at 20 touches no pad there.
inline constexpr engine::Vector3 kAway{20, 0, 0};

class FactoriesFixture : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    SoundManager::Instance()->Init();
    engine::AudioSource::ClearRecording();
    // Four plain numbers become a JSON array, while a braced list of pairs that start with a
    // string becomes an object. Each entry below is therefore an object whose Color is [r, g, b,
    // a].
    auto rgba = [](engine::Color c) { return nlohmann::json{c.r, c.g, c.b, c.a}; };
    nlohmann::json j = {{"_colorDatas",
                         {{{"ColorType", "Green"}, {"Color", rgba(kGreen)}},
                          {{"ColorType", "Red"}, {"Color", rgba(kRed)}},
                          {{"ColorType", "Blue"}, {"Color", rgba(kBlue)}},
                          {{"ColorType", "Yellow"}, {"Color", rgba(kYellow)}}}}};
    data = std::make_shared<PlayerData>();
    data->Read(engine::JsonReader(j, "PlayerData.json"));

    auto hud = game::testing::MakePlayerHud();
    joystick = hud.joystick;
    data->Init(*hud.swatch, *hud.amount, *joystick);

    score = &game::testing::MakeScoreHud();

    player = &engine::GameObject::Create("Player");
    player->SetLayer(kPlayerLayer);
    player->GetTransform().SetPosition(kAway);
    auto& body = player->AddComponent<engine::Rigidbody>();
    // Tests place the player by writing its position, so gravity and contacts must not move it
    // between steps.
    body.isKinematic = true;
    body.useGravity = false;
    player->AddComponent<engine::SphereCollider>().radius = 0.3f;
    std::vector<engine::Transform*> anchors = game::testing::MakeStackSlots(*player);
    stack = &player->AddComponent<StackController>();
    stack->SetFakeStack(anchors);
    stack->Init(*score);

    auto& point = engine::GameObject::Create("FlaskPoint");
    point.GetTransform().SetParent(&player->GetTransform());
    auto& mesh = engine::GameObject::Create("FlaskMesh");
    mesh.GetTransform().SetParent(&point.GetTransform());
    auto& flaskMesh = mesh.AddComponent<engine::MeshRenderer>();
    flaskMesh.SetSharedMaterial(std::make_shared<engine::Material>("Liquid"));
    flask = &player->AddComponent<FlaskController>();
    PaintData paint;
    paint.TColor = ColorType::Green;
    // With a capacity of 10 one unit is a tenth of the flask, the 0.1 that the take pad's ring
    // shows after its first transfer.
    paint.MaxPaint = 10;
    flask->SetPaintData(paint);
    flask->SetRendererFlask(&flaskMesh);
    flask->SetAttachmentPointFlask(&point.GetTransform());
    flask->SetFlaskPrefab(engine::Prefab{"Thrown", [](engine::GameObject&) {}});
    flask->Init(data);
    // Comes last because both components must exist and be set up by then. They are passed as raw
    // pointers and belong to the player object.
    data->SetPlayer(stack, flask);
  }

  // A factory object at `position` with an output flask renderer per colour.
  engine::MeshRenderer& FlaskMesh(engine::GameObject& factory, const std::string& name) {
    auto& go = engine::GameObject::Create(name);
    go.GetTransform().SetParent(&factory.GetTransform());
    auto& mesh = go.AddComponent<engine::MeshRenderer>();
    // A fresh material per call keeps two output flasks from sharing one.
    mesh.SetSharedMaterial(std::make_shared<engine::Material>("Liquid"));
    return mesh;
  }

  // Sets only the colour, the capacity and the renderer; a test that needs paint in the output
  // calls SetCount afterwards.
  FactoryBase::ColorFlask Output(engine::GameObject& factory, ColorType color, float maxPaint) {
    FactoryBase::ColorFlask out;
    out.ColorType = color;
    out.MaxPaint = maxPaint;
    out.FlaskRenderer = engine::Ref<engine::Renderer>(&FlaskMesh(factory, "Flask" + std::string(ToString(color))));
    return out;
  }

  // A pad of type T as a child of `parent` at its origin: a 2 x 0.2 x 2 trigger with a window.
  template <class T>
  T& Pad(engine::GameObject* parent, float delay = 0.1f, std::string name = "Pad") {
    auto& pad = engine::GameObject::Create(name);
    if (parent != nullptr) pad.GetTransform().SetParent(&parent->GetTransform());
    auto& box = pad.AddComponent<engine::BoxCollider>();
    box.size = {2, 0.2f, 2};
    box.isTrigger = true;
    auto& window = engine::GameObject::Create(name + "Window");
    // The window is the pad's first child, and the window test fetches it with GetChild(0), so
    // another child must not be added before it.
    window.GetTransform().SetParent(&pad.GetTransform());
    window.AddComponent<engine::SpriteRenderer>();
    auto& trigger = pad.AddComponent<T>();
    // Only the player's layer passes the mask, so carried items and other colliders on other
    // layers do not set the pad off.
    trigger.SetLayerMask(engine::LayerMask::FromLayers({kPlayerLayer}));
    trigger.SetPlayerData(data);
    trigger.SetWindow(&window.GetTransform());
    // The window grows from scale 1 to 1.5 while the player is inside.
    trigger.SetRatioScale(1.5f);
    trigger.SetDelay(delay);
    return trigger;
  }

  void Enter(engine::Vector3 at = {0, 0, 0}) { player->GetTransform().SetPosition(at); }
  void Leave() { player->GetTransform().SetPosition(kAway); }

  // Shared with the factories and pads. The raw pointers below refer to components and objects of
  // the scene and are not owned here.
  std::shared_ptr<PlayerData> data;
  JoystickVirtual* joystick = nullptr;
  ScoreManager* score = nullptr;
  engine::GameObject* player = nullptr;
  StackController* stack = nullptr;
  FlaskController* flask = nullptr;
};

}  // namespace game::testing
