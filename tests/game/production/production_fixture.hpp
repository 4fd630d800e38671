/*
 * Builds the player, its stack and the resource HUD that production tests share, and gives them
 * item templates to draw from. SetUp fills the HUD first and then hands it to the stack through
 * Init, after the anchors and the speed are set. Tests take items from the pool with Lying or Item
 * and read the outcome through BarShown, Counter and Slot. Items come out of the static pool
 * manager, so one that was returned can be handed out again.
 */
#pragma once
// A level in miniature for the carried stack: the update manager, a sound recycler, a player with
// three slot anchors (1, 2 and 3 units above it), the resource HUD, and pooled item templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/production/resource.hpp"
#include "game/production/score_manager.hpp"
#include "game/production/stack_controller.hpp"
#include "game/production/trigger_resource.hpp"
#include "platform/haptics/haptics.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/game/support/game_test_objects.hpp"

namespace game::testing {

// A plain host for timed sequences (a pad that takes items off the stack).
class NoTickProbe : public engine::Component {};

// The values set here are the ones the tests calculate with: a force of 5 is the starting upward
// speed of a fall, a speed of 2 covers 0.04 units in a frame of 0.02 s, and a fall ends at height
// 0.1.
inline engine::Prefab ItemPrefab(std::string name, ResourceType type) {
  return engine::Prefab{std::move(name), [type](engine::GameObject& root) {
                          root.SetLayer(Resource::kLayer);
                          auto& item = root.AddComponent<Resource>();
                          item.SetResourceType(type);
                          item.SetForce(5);
                          item.SetSpeedAnim(2);
                          item.SetLimitFall(0.1f);
                          root.AddComponent<engine::SphereCollider>().radius = 0.2f;
                        }};
}

class ProductionFixture : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    SoundManager::Instance()->Init();
    engine::AudioSource::ClearRecording();
    platform::Haptics::ClearRecording();

    auto& hudObject = engine::GameObject::Create("HUD");
    hud = &hudObject.AddComponent<ScoreManager>();
    // Bar and text of a resource share one index, the number that GetNum gives for its type, so
    // both lists must grow together. The bars start hidden, so a test can tell when one is shown.
    for (size_t i = 0; i < ScoreManager::kBarCount; ++i) {
      auto& bar = engine::GameObject::Create("Bar" + std::to_string(i));
      bar.GetTransform().SetParent(&hudObject.GetTransform());
      hud->BarResources.emplace_back(&bar);
      hud->TmpResources.emplace_back(&bar.AddComponent<engine::Text>());
      bar.SetActive(false);
    }

    player = &engine::GameObject::Create("Player");
    std::vector<engine::Transform*> anchors = game::testing::MakeStackSlots(*player);
    stack = &player->AddComponent<StackController>();
    // Slot finds the anchors as children of the player by index, so nothing else may be made a
    // child of the player before them.
    stack->SetFakeStack(anchors);
    stack->SetSpeedAddStack(2);
    stack->SetTakeResource(takeClip);
    stack->Init(*hud);
  }

  // A pooled item lying on the ground (collider on) at `position`.
  Resource& Lying(const engine::Prefab& prefab, engine::Vector3 position) {
    // An item comes out of the pool with its collider off, so it has to be switched on to lie on
    // the ground.
    auto* item = PoolManager::GetPool(prefab, position).GetComponent<Resource>();
    item->GetCollider().SetEnabled(true);
    return *item;
  }
  // Leaves the item as the pool hands it out, with the collider off.
  Resource& Item(const engine::Prefab& prefab, engine::Vector3 position = {5, 0, 0}) {
    return *PoolManager::GetPool(prefab, position).GetComponent<Resource>();
  }

  bool BarShown(ResourceType type) const { return hud->Bar(StackController::GetNum(type)).ActiveSelf(); }
  std::string Counter(ResourceType type) const { return hud->Counter(StackController::GetNum(type)).GetText(); }
  engine::Transform& Slot(int i) const { return player->GetTransform().GetChild(static_cast<size_t>(i)); }

  std::shared_ptr<engine::AudioClip> takeClip = std::make_shared<engine::AudioClip>("Take", 0.1f);
  engine::Prefab strawberry = ItemPrefab("Strawberry", ResourceType::Strawberry);
  engine::Prefab apple = ItemPrefab("Apple", ResourceType::Apple);
  engine::Prefab pumpkin = ItemPrefab("Pumpkin", ResourceType::Pumpkin);
  ScoreManager* hud = nullptr;
  engine::GameObject* player = nullptr;
  StackController* stack = nullptr;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace game::testing
