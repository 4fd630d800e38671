#pragma once
// The game's lines in the events log (`--events FILE`), all under the source "game":
//   SceneLoaded {scene}            PlayerState {state, position}   ZoneOpened {zone}
//   ZoneDissolved {zone}           WindowPaid {id, price}          ObjectPainted {object, restored}
//   RescueShown {}                 RescuePainted {}                LevelCompleted {level}
//   CameraLive {camera, priority}
//   IconsRemoved {object}          AdPadState {pad, state}         AnimalTarget {animal, target}
// Lines go through platform::EventLog: safe when no log is open. Main thread only.
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class GameEvents {
 public:
  static constexpr std::string_view kSource = "game";
  static void Write(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
  // Whether a line written now goes anywhere (platform::EventLog::IsHeard).
  static bool IsHeard();
};

}  // namespace game
