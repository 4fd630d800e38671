#pragma once
// The game's lines in the events log (`--events FILE`), all under the source "game":
//   SceneLoaded {scene}            PlayerState {state, position}   ZoneOpened {zone}
//   ZoneDissolved {zone}           WindowPaid {id, price}          ObjectPainted {object, restored}
//   RescueShown {}                 RescuePainted {}                LevelCompleted {level}
//   CameraLive {camera, priority}
//   IconsRemoved {object}          AdPadState {pad, state}         AnimalTarget {animal, target}
// Lines go through platform::EventLog: safe when no log is open. A line whose fields are all text,
// numbers and booleans goes through WritePlain (no JSON tree: nothing is allocated in play). Main
// thread only.
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/events/plain_fields.hpp"

namespace game {

class GameEvents {
 public:
  static constexpr std::string_view kSource = "game";
  static void Write(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
  // The same line as Write with these fields, written without a JSON tree.
  static void WritePlain(std::string_view event, std::initializer_list<platform::PlainField> fields = {});
  // Whether a line written now goes anywhere (platform::EventLog::IsHeard).
  static bool IsHeard();
};

}  // namespace game
