/*
 * Turns a touch or mouse press into a direction vector and moves the two joystick images to match.
 * OnCreate fetches the images, builds the action set from the JSON text and looks up the two
 * actions that Tick reads; activation then enables the set and deactivation disables it. In each
 * frame Tick handles a press, then a release, and, while a touch is held, updates the stick
 * graphic and the direction. The flag _isTouch links these steps: StartInput sets it and EndInput
 * clears it.
 */
#include "game/player/joystick_virtual.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/time.hpp"
#include "sdk/foundation/vexo_helper.hpp"

namespace game {
namespace {

// The game's input map. Every action and binding carries its own id, which nothing refers to.
constexpr std::string_view kPlayerInputJson = R"j({
  "name": "PlayerInput",
  "maps": [{
    "name": "Player", "id": "6f6cdafe-1c72-4e35-b526-26e93d201e87",
    "actions": [
      {"name": "TouchPosition", "type": "PassThrough", "id": "a06ba842-9edd-42a5-9976-71e62a475b9d",
       "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "TouchDelta", "type": "PassThrough", "id": "19972e32-148f-408f-90bf-b409fe7c1a2d",
       "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Touch", "type": "Button", "id": "6849a030-93f7-4fec-82dc-4db1463e0db0",
       "expectedControlType": "Button", "processors": "", "interactions": "Press(behavior=2)", "initialStateCheck": false},
      {"name": "Move", "type": "Value", "id": "f0bc503e-fbec-486d-912d-739eaf0ff943",
       "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "", "id": "085f69e9-89e6-4249-9750-b7e5550f8511", "path": "<Touchscreen>/primaryTouch/position",
       "interactions": "", "processors": "", "groups": "Touch", "action": "TouchPosition",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "dcb81dcc-5977-44a5-844d-3c94ce4d311f", "path": "<Mouse>/position",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "TouchPosition",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "0c48c6e6-8d63-42fc-95c4-7dc3bbbd67d1", "path": "<Touchscreen>/primaryTouch/press",
       "interactions": "", "processors": "", "groups": "Touch", "action": "Touch",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "4d81bc51-9ef1-45c6-b1fd-1aba38a1d261", "path": "<Mouse>/press",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "Touch",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "2D Vector", "id": "c49c55b4-d241-4a19-82fd-fd7efd94d15d", "path": "2DVector",
       "interactions": "", "processors": "", "groups": "", "action": "Move",
       "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "dfb7923b-2ac8-4940-b388-0436e010f3d2", "path": "<Keyboard>/#(W)",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move",
       "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "3ec81ce1-2809-458f-9ca0-dfd106c676d8", "path": "<Keyboard>/#(S)",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move",
       "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "89f1422c-dceb-4372-8235-92a7524bd94f", "path": "<Keyboard>/#(A)",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move",
       "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "c9e53e3d-b3bd-44f4-86a3-ff9ae842b9eb", "path": "<Keyboard>/#(D)",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move",
       "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "ec93c846-83bc-4f0a-a327-89c4b131876b", "path": "<Touchscreen>/primaryTouch/delta",
       "interactions": "", "processors": "", "groups": "Touch", "action": "TouchDelta",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "6759c145-8f06-45eb-a831-0f983d8ce52c", "path": "<Mouse>/delta",
       "interactions": "", "processors": "", "groups": "Keyboard", "action": "TouchDelta",
       "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Touch", "bindingGroup": "Touch",
     "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]},
    {"name": "Keyboard", "bindingGroup": "Keyboard",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]}
  ]
})j";

// The SDK's over-the-UI test reads "TouchPosition" through this face of the joystick's action set.
class ActionPlayerInput final : public vexo::PlayerInput {
 public:
  // Keeps only a reference, so the asset must outlive this object; Tick creates one just for the
  // duration of a single call.
  explicit ActionPlayerInput(const engine::InputActionAsset& asset) : _asset(asset) {}
  engine::Vector2 ReadVector2(std::string_view actionName) const override {
    thread_local std::string path;  // keeps the room of the longest name read so far
    // Callers pass the bare action name, so "TouchPosition" is looked up as
    // "Player/TouchPosition".
    path.assign("Player/").append(actionName);
    return _asset.FindAction(path, true)->ReadValue<engine::Vector2>();
  }

 private:
  const engine::InputActionAsset& _asset;
};

// Fetches a component that the joystick can't work without. A missing one throws std::logic_error
// naming the joystick, the object and the type, so a badly built joystick fails at creation and
// not at the first touch.
template <class T>
engine::Ref<T> Require(engine::GameObject& go, const char* what, const std::string& owner) {
  T* c = go.GetComponent<T>();
  if (c == nullptr)
    throw std::logic_error("JoystickVirtual '" + owner + "': " + what + " '" + go.Name() + "' has no " +
                           engine::TypeNameOf<T>());
  return engine::Ref<T>(c);
}

}  // namespace

std::string_view JoystickVirtual::PlayerInputJson() { return kPlayerInputJson; }

void JoystickVirtual::SetLimitOffsetStickImage(int radius) {
  // The radius divides the offset in Tick, so zero must never get in.
  if (radius <= 0)
    throw std::invalid_argument("JoystickVirtual: the stick radius must be above 0, got " + std::to_string(radius));
  _limitOffsetStickImage = radius;
}

void JoystickVirtual::SetSpeedStickImage(float speed) {
  // Written as a negated comparison so that NaN is refused too; speed < 0 would let it through.
  // Zero is accepted and leaves the stick graphic where the touch began.
  if (!(speed >= 0))
    throw std::invalid_argument("JoystickVirtual: the stick speed must be at least 0, got " + std::to_string(speed));
  _speedStickImage = speed;
}

void JoystickVirtual::OnCreate() {
  engine::GameObject& self = GetGameObject();
  _rectCircle = Require<engine::RectTransform>(self, "the base", Name());
  _circleImage = Require<engine::Image>(self, "the base", Name());
  // Checked before GetChild(0), so that a missing stick is reported with the joystick's name.
  if (GetTransform().ChildCount() == 0)
    throw std::logic_error("JoystickVirtual '" + Name() + "': needs a first child (the stick)");
  engine::GameObject& stick = GetTransform().GetChild(0).GetGameObject();
  _rectStick = Require<engine::RectTransform>(stick, "the stick", Name());
  _stickImage = Require<engine::Image>(stick, "the stick", Name());

  // The asset owns the actions, so the two pointers below stay valid only as long as this asset
  // does. Replacing it means looking both up again.
  _playerInput = engine::InputActionAsset::FromJson(kPlayerInputJson, kPlayerInputSource);
  _touch = _playerInput->FindAction("Player/Touch", true);
  _touchPosition = _playerInput->FindAction("Player/TouchPosition", true);
  // Comes after the images are fetched, because it hides them; the joystick therefore starts out
  // invisible with a zero direction.
  EndInput();
}

void JoystickVirtual::OnActivated() {
  CachedBehaviour::OnActivated();
  // Throws when OnCreate failed part of the way, since there is then no action set to enable.
  Actions().Enable();
}

void JoystickVirtual::OnDeactivated() {
  CachedBehaviour::OnDeactivated();
  // Unlike activation, this tolerates a missing action set, so a joystick whose creation failed
  // can still be deactivated.
  if (_playerInput) _playerInput->Disable();
}

engine::InputActionAsset& JoystickVirtual::Actions() const {
  if (!_playerInput) throw std::logic_error("JoystickVirtual '" + Name() + "': its creation hook did not complete");
  return *_playerInput;
}

engine::Vector2 JoystickVirtual::TouchPosition() const {
  // Called just for its check: _touchPosition is null until OnCreate has looked it up, and this
  // gives a clear exception in place of a null dereference.
  Actions();
  return _touchPosition->ReadValue<engine::Vector2>();
}

void JoystickVirtual::StartInput() {
  _isTouch = true;
  const engine::Vector2 p = TouchPosition();
  // The base moves first because the stick is its child and is carried along. In the opposite
  // order, the base's move would push the stick away from the touch point.
  _rectCircle->GetTransform().SetPosition({p.x, p.y, 0});
  _rectStick->GetTransform().SetPosition({p.x, p.y, 0});
  _circleImage->SetEnabled(true);
  _stickImage->SetEnabled(true);
}

// Also zeroes the direction, since Tick returns early without a touch and would leave the last
// value for readers.
void JoystickVirtual::EndInput() {
  _isTouch = false;
  _direction = engine::Vector3::Zero();
  _circleImage->SetEnabled(false);
  _stickImage->SetEnabled(false);
}

void JoystickVirtual::Tick() {
  Actions();
  // The press is handled before the release, so a tap that does both within one frame starts and
  // ends at once and leaves nothing showing.
  if (_touch->WasPressedThisFrame()) {
    // Leaving here keeps _isTouch as it was, so later frames of a touch that began over the UI
    // move nothing.
    if (vexo::VexoHelper::IsOverUi(ActionPlayerInput(*_playerInput))) return;
    StartInput();
  }
  if (_touch->WasReleasedThisFrame()) EndInput();
  if (!_isTouch) return;

  const engine::Vector2 touch = TouchPosition();
  const engine::Vector3 base = _rectCircle->GetTransform().Position();
  engine::Vector2 offset{touch.x - base.x, touch.y - base.y};
  const auto limit = static_cast<float>(_limitOffsetStickImage);
  // Comparing squares avoids a square root while the finger is inside the circle. With a limit of
  // 150, an offset of (300, 400) has length 500 and is scaled by 0.3 to (90, 120). The division
  // can't be by zero, because this branch needs a length above a positive limit.
  if (offset.x * offset.x + offset.y * offset.y > limit * limit) offset = offset * (limit / offset.Magnitude());

  // At speed 20 a frame of 1/60 s moves the stick a third of the remaining way. A frame of 0.1 s
  // would give 2, and without the clamp the stick would overshoot the finger.
  const float t = std::clamp(engine::Time::DeltaTime() * _speedStickImage, 0.0f, 1.0f);
  const engine::Vector2 from = _rectStick->AnchoredPosition();
  _rectStick->SetAnchoredPosition(from + (offset - from) * t);

  // Uses the clamped offset and not the eased stick position, so steering responds at once while
  // the graphic catches up. The offset (90, 120) gives (0.6, 0.8).
  _direction = {offset.x / limit, offset.y / limit, 0};
}

}  // namespace game
