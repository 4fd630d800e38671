/*
 * Binds the level's components to the names used in scene files, and puts the level sprites in the
 * resource store. A value from a file reaches its component through a member pointer, a setter or
 * a lambda given here. The rescue object's timing numbers are checked on that path, and a bad one
 * ends in an exception instead of a stored value.
 */
#include "game/level/level_components.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/render/sprite.hpp"

#include "game/level/game_state.hpp"
#include "game/level/level_feedbacks.hpp"
#include "game/level/rescue_object.hpp"
#include "game/painting/painting_components.hpp"

namespace game {
namespace {

// A value an editor field may take: at least `least` (above it when `orEqual` is false), and finite.
float AtLeast(float value, float least, bool orEqual, const char* field) {
  // NaN compares false with everything, so the finite test is what catches it. With least 4 and
  // orEqual true, 4 passes and 3.9 throws; with least 0 and orEqual false, 0 itself throws.
  if (!std::isfinite(value) || value < least || (!orEqual && value == least))
    throw std::invalid_argument(std::string("RescueObject.") + field + " must be " + (orEqual ? "at least " : "above ") +
                                fmt::format("{}", least) + ", got " + fmt::format("{}", value));
  return value;
}

}  // namespace

void RegisterLevelSprites() {
  // Each number is used as both width and height, so these sprites are square.
  static const std::pair<const char*, int> kSprites[] = {
      {"Game/Icons/Window", 128}, {"Game/Icons/PaintDrop", 128}, {"UI/Gear", 128},  {"UI/JoystickRing", 128},
      {"UI/JoystickKnob", 128},   {"UI/Flask", 128},             {"UI/Circle", 64}, {"UI/Ring", 64},
      {"UI/RoundedBox", 64}};
  for (const auto& [name, size] : kSprites) engine::Resources::Register(name, std::make_shared<engine::Sprite>(name, size, size));
}

void RegisterLevelComponents(engine::ComponentRegistry& r) {
  // The strings are the keys of the scene files, so renaming one means changing the files as well.
  // The lambdas take a raw pointer and assign it to the member.
  r.Register<GameState>("GameState")
      .Field("_data", &GameState::_data)
      .Field("_startColor", &GameState::_startColor)
      .Field("_player", &GameState::_player)
      .Field<engine::Image*, GameState>("_imagePaint", [](GameState& s, engine::Image* v) { s._imagePaint = v; })
      .Field<engine::Text*, GameState>("_roundCountPaint", [](GameState& s, engine::Text* v) { s._roundCountPaint = v; })
      .Field<engine::Text*, GameState>("_tmpNumberLevel", [](GameState& s, engine::Text* v) { s._tmpNumberLevel = v; })
      .Field<JoystickVirtual*, GameState>("_joystick", [](GameState& s, JoystickVirtual* v) { s._joystick = v; })
      .Field<ScoreManager*, GameState>("_scoreManager", [](GameState& s, ScoreManager* v) { s._scoreManager = v; })
      .Field<std::vector<engine::VirtualCamera*>, GameState>("_virtualCamera",
                                                             [](GameState& s, std::vector<engine::VirtualCamera*> v) {
                                                               // The member's size drives the loop, not the list's.
                                                               // With three slots and two cameras the third slot
                                                               // becomes null; a fourth camera would be ignored.
                                                               for (size_t i = 0; i < s._virtualCamera.size(); ++i)
                                                                 s._virtualCamera[i] = i < v.size() ? v[i] : nullptr;
                                                             })
      .Field("_ambient", &GameState::_ambient)
      .Field<engine::GameObject*, GameState>("_canvasUI", [](GameState& s, engine::GameObject* v) { s._canvasUI = v; })
      .Field<engine::GameObject*, GameState>("_canvasLevelCompleted",
                                             [](GameState& s, engine::GameObject* v) { s._canvasLevelCompleted = v; })
      .Field<engine::Button*, GameState>("_buttonLevelCompleted", [](GameState& s, engine::Button* v) { s._buttonLevelCompleted = v; })
      .Field<engine::Button*, GameState>("_buttonSettings", [](GameState& s, engine::Button* v) { s._buttonSettings = v; });
  // Applying _floatingNumber also reserves the pool of its template, when one is given.
  r.Register<LevelFeedbacks>("LevelFeedbacks")
      .Field("_message", &LevelFeedbacks::SetMessage)
      .Field("_floatingNumber", &LevelFeedbacks::SetFloatingNumber)
      .Field("_numberOffset", &LevelFeedbacks::SetNumberOffset)
      .Field("_sign", &LevelFeedbacks::SetSign);
  auto& rescue = r.Register<RescueObject>("RescueObject");
  AddInteractionObjectFields<RescueObject>(rescue);
  // _speedScale is growth per second, so 0.5 takes about two seconds. _delay may be 0 and is
  // waited twice, before and after the growth. _timeAnim is the swim's length in seconds, and
  // exactly 4 is accepted.
  rescue.Field("_totalScale", &RescueObject::_totalScale)
      // A grow-in that never advances would keep the rescue camera live to the end of the level.
      .Field<float, RescueObject>("_speedScale",
                                  [](RescueObject& o, float v) { o._speedScale = AtLeast(v, 0, false, "_speedScale"); })
      .Field<float, RescueObject>("_delay", [](RescueObject& o, float v) { o._delay = AtLeast(v, 0, true, "_delay"); })
      .Field<float, RescueObject>("_timeAnim", [](RescueObject& o, float v) { o._timeAnim = AtLeast(v, 4, true, "_timeAnim"); })
      .Field("_speed", &RescueObject::_speed)
      .Field("_pointEndPosition", &RescueObject::SetPointEndPosition)
      .Field("_direction", &RescueObject::_direction);
}

}  // namespace game
