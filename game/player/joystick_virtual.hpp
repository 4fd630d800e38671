#pragma once
// JoystickVirtual: the floating touch joystick whose direction the player and the pads read.
//
// Its object is a UI element with a RectTransform and an Image (the base circle); the object's first
// child is a UI element with a RectTransform and an Image (the stick). Build both before adding the
// component (its creation hook fetches them). The joystick's canvas is a screen-space canvas at the
// origin with unit scale, so a UI object's world x and y are screen pixels.
//
// A touch that begins outside the UI starts it: both images show at the touch, and every frame the
// stick follows the finger within `LimitOffsetStickImage` pixels of the base, while `Direction()` is
// the offset divided by that radius (length at most 1; no dead zone). The release hides both and sets
// the direction to zero. A touch that begins over a UI element does not start it.
//
// Input comes from the game's action map "PlayerInput" (map "Player"), built from JSON text when the
// joystick is created; only "Touch" and "TouchPosition" are read. Ticked by UpdateManager. Main thread.
#include <memory>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"

namespace game {

class JoystickVirtual : public CachedBehaviour, public ITick {
 public:
  // The input-actions text of the game's touch map, as the joystick builds it.
  static std::string_view PlayerInputJson();
  // The name its errors and warnings give that text.
  static constexpr std::string_view kPlayerInputSource = "JoystickVirtual: built-in PlayerInput";

  // (stick offset x, 0, stick offset y) / radius: screen right is world x, screen up world z.
  engine::Vector3 Direction() const { return {_direction.x, 0, _direction.y}; }
  // A touch that started the joystick is in progress.
  bool IsTouch() const { return _isTouch; }

  // Radius in screen pixels within which the stick follows the finger, and the divisor of the
  // direction. Must be above 0 (std::invalid_argument otherwise: a zero radius has no direction).
  int LimitOffsetStickImage() const { return _limitOffsetStickImage; }
  void SetLimitOffsetStickImage(int radius);
  // Fraction of the way to the finger the stick graphic moves per second (at least 0; with
  // frame time × speed >= 1 it jumps onto the finger). std::invalid_argument when negative.
  float SpeedStickImage() const { return _speedStickImage; }
  void SetSpeedStickImage(float speed);

  void StartInput();
  void EndInput();
  void Tick() override;

  // The action set (null before the creation hook ran).
  engine::InputActionAsset* PlayerInput() const { return _playerInput.get(); }

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  engine::InputActionAsset& Actions() const;
  engine::Vector2 TouchPosition() const;

  int _limitOffsetStickImage = 150;  // pixels
  float _speedStickImage = 20;       // per second
  std::unique_ptr<engine::InputActionAsset> _playerInput;
  engine::InputAction* _touch = nullptr;          // "Player/Touch", owned by _playerInput
  engine::InputAction* _touchPosition = nullptr;  // "Player/TouchPosition"
  engine::Ref<engine::Image> _circleImage, _stickImage;
  engine::Ref<engine::RectTransform> _rectCircle, _rectStick;
  engine::Vector3 _direction{};  // x, y: the last stick offset / radius
  bool _isTouch = false;
};

}  // namespace game
