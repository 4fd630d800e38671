#pragma once
// What the parts of the input actions share and callers do not see:
//   input_controls.cpp          control paths and key names, the devices' state of this frame
//   input_action_phases.cpp     an action's callbacks and its phase machine
//   input_action_maps.cpp       maps and assets: finding and enabling
//   input_action_asset_json.cpp the asset read from its JSON text
//   input_system.cpp            the enabled actions, their per-frame update, the world's input phase
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_actions.hpp"
#include "engine/input/key_code.hpp"
#include "engine/math/vector.hpp"

namespace engine::detail {

// ---- controls (input_controls.cpp) ----

enum class ControlSource { None, Key, AnyKey, MouseButton, MousePosition, MouseDelta, TouchPress, TouchPosition, TouchDelta };

struct InputControl {
  ControlSource source = ControlSource::None;
  KeyCode key = KeyCode::None;
  bool IsVector() const {
    return source == ControlSource::MousePosition || source == ControlSource::MouseDelta ||
           source == ControlSource::TouchPosition || source == ControlSource::TouchDelta;
  }
};

// A binding resolved to this engine's controls.
struct InputBound {
  bool composite = false;
  InputControl control;   // a single control
  InputControl parts[4];  // composite: up, down, left, right
  Vector2 last{};         // the value read at the previous update (pass-through change detection)
  float lastFloat = 0;
};

// What a control reads this frame.
struct ControlReading {
  float value = 0;
  bool held = false, down = false, up = false;
  Vector2 vec{};
};

// The control of a path ("<Keyboard>/space", case-insensitive), or ControlSource::None when it names
// nothing this engine has.
InputControl ResolveControlPath(std::string_view path);
ControlReading ReadControl(const InputControl& control);
// Takes this frame's touches and mouse position; once a frame, before the actions are processed.
void RefreshControls();
// Forgets the primary touch and the last mouse position.
void ResetControls();

// Names compare case-insensitively; ids with or without braces.
std::string LowerText(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
std::string StripBraces(std::string_view id);

// ---- the enabled actions and their update (input_system.cpp) ----

struct EnabledAction {
  InputAction* action;
  std::weak_ptr<bool> life;  // false or expired once the action is gone
};

// In the order they were enabled; the per-frame update walks a copy.
std::vector<EnabledAction>& EnabledActions();
void ForgetEnabledAction(const InputAction* action);
// Makes sure the current world, if any, updates the actions in its input phase.
void FollowCurrentWorld();

}  // namespace engine::detail
