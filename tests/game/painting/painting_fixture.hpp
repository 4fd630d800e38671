/*
 * Sets up the engine state and the paintable object that painting tests work on. SetUp prepares
 * the managers, the recordings and an empty PlayerData; Make then builds the object and stores its
 * renderer, collider and animation in the fixture. Fill reads through that stored renderer, so it
 * needs an earlier Make, and a second Make points it at the newer object. GiveItems is a separate
 * step for tests in which the object hands out items.
 */
#pragma once
// A paintable object as a level builds one: a renderer with two material slots, a sphere collider,
// its animation, its identifier and the DrawingObject; the sound recycler, the haptics recording and
// a pooled item template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/painting/animation_object.hpp"
#include "game/painting/drawing_object.hpp"
#include "game/player/player_data.hpp"
#include "game/player/uuid.hpp"
#include "game/production/resource.hpp"
#include "platform/haptics/haptics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

// The slot is an index into the renderer's material list, as Make fills it: 0 is Leaves and 1 is
// Trunk. Fields not set here keep the defaults of PaintData.
inline PaintData Paint(ColorType color, float max, int32_t slot) {
  PaintData p;
  p.TColor = color;
  p.MaxPaint = max;
  p.NumMaterialFromModel = slot;
  return p;
}

// The layer, the Resource and the collider are set up by the builder function on the object it is
// given, so an item needs no further setup by the test.
inline engine::Prefab ItemPrefab(std::string name) {
  return engine::Prefab{std::move(name), [](engine::GameObject& root) {
                          root.SetLayer(Resource::kLayer);
                          root.AddComponent<Resource>();
                          root.AddComponent<engine::SphereCollider>().radius = 0.2f;
                        }};
}

class PaintingFixture : public engine::testing::EngineFixture {
 protected:
  static constexpr const char* kId = "3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3f";

  // Recordings are static and would carry over from an earlier test, so they are cleared before
  // the test makes any sound or haptics of its own. The PlayerData is new for each test and has
  // not had Init called, so it has no joystick linked yet.
  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    SoundManager::Instance()->Init();
    engine::AudioSource::ClearRecording();
    platform::Haptics::ClearRecording();
    data = std::make_shared<PlayerData>();
  }

  // A DrawingObject on layer 8 at (2, 0, 3) needing red 10 on slot 0 and blue 4 on slot 1.
  DrawingObject& Make(std::vector<PaintData> paints = {Paint(ColorType::Red, 10, 0), Paint(ColorType::Blue, 4, 1)},
                      bool save = true, std::string id = kId) {
    auto& go = engine::GameObject::Create("Tree");
    go.SetLayer(8);
    go.GetTransform().SetPosition({2, 0, 3});
    renderer = &go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({std::make_shared<engine::Material>("Leaves"), std::make_shared<engine::Material>("Trunk")});
    collider = &go.AddComponent<engine::SphereCollider>();
    anim = &go.AddComponent<AnimationObject>();
    anim->SetRatioHeight(4);
    anim->SetSpeedFall(2);    // 0.5 s of fall
    anim->SetSpeedScale(2);   // 0.5 s of rescale
    anim->SetSpeedJitter(4);  // 0.25 s of jitter
    // The jitter starts and ends at 0 and the scale starts and ends at 1, so both leave the object
    // as it was. Halfway through, the jitter peaks at 1 and the scale at 1.5.
    anim->_jitterCurve = AnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    anim->_totalScale = AnimationCurve{{0, 1}, {0.5f, 1.5f}, {1, 1}};
    go.AddComponent<UUID>(id);
    auto& obj = go.AddComponent<DrawingObject>();
    obj.SetPaints(std::move(paints));
    obj.SetRenderer(renderer);
    obj.SetAudioClip(paintedClip);
    obj.SetPlayerData(data);
    obj.SetIsSaveObject(save);
    obj.SetCooldownResource(1);
    return obj;
  }

  // Three spawn points 1 unit above the object and the item template.
  void GiveItems(DrawingObject& obj) {
    std::vector<engine::Transform*> points;
    for (int i = 0; i < 3; ++i) {
      auto& p = engine::GameObject::Create("Point" + std::to_string(i));
      p.GetTransform().SetParent(&obj.GetTransform());
      // The points stand side by side at local x -1, 0 and 1. They are children of the object, so
      // they move with it.
      p.GetTransform().SetLocalPosition({static_cast<float>(i) - 1, 1, 0});
      points.push_back(&p.GetTransform());
    }
    obj.SetPointSpawn(points);
    obj.SetPrefabResource(apple);
  }

  // Checks for a uniform scale. It reads the local scale, so the scale of a parent does not count.
  static void ExpectScale(const engine::Component& c, float s, float eps = 1e-4f) {
    engine::Vector3 v = c.GetTransform().LocalScale();
    EXPECT_NEAR(v.x, s, eps);
    EXPECT_NEAR(v.y, s, eps);
    EXPECT_NEAR(v.z, s, eps);
  }
  static void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
  }

  // Reads the value in effect for one material slot, so the two paints of the default object can
  // be checked apart.
  float Fill(size_t slot) const { return renderer->EffectiveFloat(slot, "_Fill"); }

  std::shared_ptr<engine::AudioClip> paintedClip = std::make_shared<engine::AudioClip>("Painted", 0.5f);
  engine::Prefab apple = ItemPrefab("Apple");
  std::shared_ptr<PlayerData> data;
  // These three stay null until Make is called.
  engine::MeshRenderer* renderer = nullptr;
  engine::SphereCollider* collider = nullptr;
  AnimationObject* anim = nullptr;
};

}  // namespace game::testing
