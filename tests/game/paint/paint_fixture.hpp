/*
 * Builds the scene that the flask tests share and offers helpers to read what it shows. SetUp
 * prepares the managers, the colour table and the HUD, and MakePlayer then wires a flask to them.
 * A thrown flask comes from one template and on bursting creates its splash from the other, both
 * through the pool. Timings and curves are round numbers, so tests can work out the expected
 * values by hand.
 */
#pragma once
// A player with a flask as the player's template builds it, the player data with its colour table and
// HUD, and the thrown-flask and splash templates.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/paint/explosion_flask.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/paint/flask_resource.hpp"
#include "platform/haptics/haptics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

// The components are multiples of 1/8, which a float holds exactly, so the colours survive the
// trip through JSON and can be compared with EXPECT_EQ.
inline constexpr engine::Color kGreen{0.25f, 0.75f, 0.25f, 1};
inline constexpr engine::Color kRed{0.875f, 0.125f, 0.125f, 1};
inline constexpr engine::Color kBlue{0.125f, 0.25f, 0.875f, 1};

class PaintFixture : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    SoundManager::Instance()->Init();
    // The recordings and the vibration flag are static and outlive a test, so they are reset here
    // to keep one test from affecting the next.
    platform::Haptics::ClearRecording();
    engine::AudioSource::ClearRecording();
    SoundManager::OnVibration = true;

    // Yellow is deliberately absent, as one test needs a colour that the table does not know.
    nlohmann::json j = {{"_colorDatas",
                         {{{"ColorType", "Green"}, {"Color", {kGreen.r, kGreen.g, kGreen.b, kGreen.a}}},
                          {{"ColorType", "Red"}, {"Color", {kRed.r, kRed.g, kRed.b, kRed.a}}},
                          {{"ColorType", "Blue"}, {"Color", {kBlue.r, kBlue.g, kBlue.b, kBlue.a}}}}}};
    data = std::make_shared<PlayerData>();
    data->Read(engine::JsonReader(j, "PlayerData.json"));
    auto& hud = engine::GameObject::Create("Hud");
    swatch = &hud.AddComponent<engine::Image>();
    amountText = &hud.AddComponent<engine::Text>();
    // The HUD must be attached before MakePlayer runs, because Init already writes the amount
    // text.
    data->SetImagePaint(swatch);
    data->SetRoundCountPaint(amountText);
  }

  // Throws: the thrown flask lives 1 s of flight and 1 s of shrink; the splash 0.5 s.
  engine::Prefab splashPrefab{"Clouds", [](engine::GameObject& root) {
                                auto& splash = root.AddComponent<ExplosionFlask>();
                                auto& h0 = root.AddComponent<engine::ParticleSystem>();
                                h0.playOnAwake = false;
                                // The first highlight system sets how long the splash lives, so
                                // this value gives the 0.5 s.
                                h0.duration = 0.5f;
                                auto& h1 = root.AddComponent<engine::ParticleSystem>();
                                h1.playOnAwake = false;
                                auto& d0 = root.AddComponent<engine::ParticleSystem>();
                                d0.playOnAwake = false;
                                splash.SetParticles({&h0, &h1}, {&d0});
                              }};
  std::shared_ptr<engine::AudioClip> burstClip = std::make_shared<engine::AudioClip>("Burst", 0.3f);
  float thrownSpeedDrop = 1;
  // The lambda reads the fixture's members when a flask is built, so a changed thrownSpeedDrop
  // affects flasks created later, not those already in the pool.
  engine::Prefab thrownPrefab{"FlaskThrown", [this](engine::GameObject& root) {
                                auto& mesh = root.AddComponent<engine::MeshRenderer>();
                                mesh.SetSharedMaterial(std::make_shared<engine::Material>("Flask"));
                                auto& flask = root.AddComponent<FlaskResource>();
                                flask.SetRendererFlask(&mesh);
                                flask.SetSpeedDrop(thrownSpeedDrop);
                                // The height rises from 1 to 3 at half time and falls to 0, which
                                // gives 2 at t = 0.25 and 1.5 at t = 0.75.
                                flask.SetPosY(AnimationCurve{{0, 1}, {0.5f, 3}, {1, 0}});
                                flask.SetScaleCurve(AnimationCurve::Linear(0, 1, 1, 0));
                                flask.SetDistance(4);
                                flask.SetPrefabClouds(splashPrefab);
                                flask.SetExplosion(burstClip);
                              }};

  // The player at the origin facing +z, with the attachment point and the flask mesh under it.
  FlaskController& MakePlayer(float maxPaint = 10, bool init = true) {
    auto& player = engine::GameObject::Create("Player");
    auto& point = engine::GameObject::Create("FlaskPoint");
    point.GetTransform().SetParent(&player.GetTransform());
    point.GetTransform().SetLocalPosition({0, 1, -0.5f});
    auto& mesh = engine::GameObject::Create("FlaskMesh");
    mesh.GetTransform().SetParent(&point.GetTransform());
    auto material = std::make_shared<engine::Material>("FlaskLiquid");
    // Level and colour start at values that a test can tell apart from anything the flask writes.
    material->SetFloat("_Fill", 0.5f);
    material->SetColor("_FirstColor", {1, 1, 1, 1});
    renderer = &mesh.AddComponent<engine::MeshRenderer>();
    // Slot 0 is the glass and slot 1 the liquid, which is why the readers below default to slot 1.
    renderer->SetSharedMaterials({std::make_shared<engine::Material>("Glass"), material});
    attachment = &point.GetTransform();

    auto& flask = player.AddComponent<FlaskController>();
    PaintData paint;
    paint.TColor = ColorType::Green;
    paint.MaxPaint = maxPaint;
    flask.SetPaintData(paint);
    flask.SetRendererFlask(renderer);
    flask.SetAttachmentPointFlask(attachment);
    flask.SetFlaskPrefab(thrownPrefab);
    // The scale the flask jumps to on a refill, half as large again as its rest scale of 1.
    flask.SetScale({1.5f, 1.5f, 1.5f});
    // Init comes last because it checks the references set above and throws if the renderer is
    // missing.
    if (init) flask.Init(data);
    return flask;
  }

  // What each material slot of the flask mesh is drawn with.
  float Fill(size_t slot = 1) const { return renderer->EffectiveFloat(slot, "_Fill"); }
  engine::Color Liquid(size_t slot = 1) const { return renderer->EffectiveColor(slot, "_FirstColor"); }

  // Counts the matching haptics since SetUp cleared the recording, leaving other patterns out.
  static size_t Played(platform::HapticPattern pattern) {
    size_t n = 0;
    for (auto p : platform::Haptics::Played()) n += p == pattern ? 1u : 0u;
    return n;
  }

  std::shared_ptr<PlayerData> data;
  engine::Image* swatch = nullptr;
  engine::Text* amountText = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::Transform* attachment = nullptr;
};

}  // namespace game::testing
