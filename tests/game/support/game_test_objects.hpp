#pragma once
// Objects that game tests build the way a level does: the HUD and the floating joystick that
// PlayerData::Init takes, the score HUD with its bars, and the slot anchors of a carried stack.
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/production/score_manager.hpp"

namespace game::testing {

struct PlayerHud {
  engine::Image* swatch = nullptr;  // the flask colour swatch
  engine::Text* amount = nullptr;   // the paint amount text
  JoystickVirtual* joystick = nullptr;
};

// "Hud" (image and text) and "Joystick" with its "Stick" child.
// The on-screen joystick: a base image with its stick image as child.
inline JoystickVirtual& MakeJoystick() {
  auto& base = engine::GameObject::Create("Joystick");
  base.AddComponent<engine::RectTransform>();
  base.AddComponent<engine::Image>();
  auto& stick = engine::GameObject::Create("Stick");
  stick.GetTransform().SetParent(&base.GetTransform());
  stick.AddComponent<engine::RectTransform>();
  stick.AddComponent<engine::Image>();
  return base.AddComponent<JoystickVirtual>();
}

inline PlayerHud MakePlayerHud() {
  PlayerHud hud;
  auto& hudObject = engine::GameObject::Create("Hud");
  hud.swatch = &hudObject.AddComponent<engine::Image>();
  hud.amount = &hudObject.AddComponent<engine::Text>();
  hud.joystick = &MakeJoystick();
  return hud;
}

// "ScoreHud" with its bars "Bar0".. (each with its text), all active.
inline ScoreManager& MakeScoreHud() {
  auto& scoreObject = engine::GameObject::Create("ScoreHud");
  auto& score = scoreObject.AddComponent<ScoreManager>();
  for (size_t i = 0; i < ScoreManager::kBarCount; ++i) {
    auto& bar = engine::GameObject::Create("Bar" + std::to_string(i));
    score.BarResources.emplace_back(&bar);
    score.TmpResources.emplace_back(&bar.AddComponent<engine::Text>());
  }
  return score;
}

// `count` anchors "Slot0".. under the player, 1, 2, 3 ... units above it.
inline std::vector<engine::Transform*> MakeStackSlots(engine::GameObject& player, int count = 3) {
  std::vector<engine::Transform*> anchors;
  for (int i = 0; i < count; ++i) {
    auto& anchor = engine::GameObject::Create("Slot" + std::to_string(i));
    anchor.GetTransform().SetParent(&player.GetTransform());
    anchor.GetTransform().SetLocalPosition({0, 1.0f + static_cast<float>(i), 0});
    anchors.push_back(&anchor.GetTransform());
  }
  return anchors;
}

}  // namespace game::testing
