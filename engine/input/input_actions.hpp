#pragma once
// Input actions: named actions in action maps, bound to device controls by path and read each frame.
// An asset is built from the JSON text of the input-actions format:
//   auto input = InputActionAsset::FromJson(text);          // throws InputActionError when malformed
//   InputAction& touch = input->FindAction("Player/Touch", true);
//   input->Enable();
//   ...each frame: if (touch.WasPressedThisFrame()) ...; Vector2 p = position.ReadValue<Vector2>();
//   back.performed.Subscribe([](const InputAction::CallbackContext&) { ... });
//
// Supported control paths (case-insensitive):
//   <Keyboard>/escape, /space, /enter, /tab, /backspace, /delete, /a../z, /0../9 (digits),
//     /upArrow /downArrow /leftArrow /rightArrow, /leftShift /rightShift /leftCtrl /rightCtrl
//     /leftAlt /rightAlt, /f1../f12, /anyKey, and /#(W) for the key of a character
//   <Mouse>/leftButton, /press, /position, /delta
//   <Touchscreen>/primaryTouch/press, /primaryTouch/position, /primaryTouch/delta (also without
//     "primaryTouch/"), <Pointer>/press, /position, /delta (pointer 0: the mouse)
//   composite "2DVector" with parts up/down/left/right (diagonals normalized)
// A path to another device or control binds to nothing, with a warning naming it. Interactions:
// "Press" with behavior 0 (press only, the default), 1 (release only) or 2 (press and release) and
// pressPoint; other interactions and processors are reported and ignored.
//
// The primary touch is the first finger down while no other finger is; when it lifts, there is none
// until every finger is up (its position stays at the last one).
//
// Actions are updated once per frame, right after the input devices take the frame's state (the
// world's input phase; InputSystem::Update without a world). Callbacks run then, each in the hook
// guard; a callback may disable or destroy actions and assets. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

// Malformed input-actions text: "input actions 'PlayerInput': maps[0] 'Player': actions[2] 'Touch':
// field 'type': ..."
class InputActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputBinding {
  std::string name, id, path, interactions, processors, groups, action;
  bool isComposite = false;
  bool isPartOfComposite = false;
};

struct InputControlScheme {
  struct Device {
    std::string devicePath;
    bool isOptional = false;
    bool isOR = false;
  };
  std::string name, bindingGroup;
  std::vector<Device> devices;
};

class InputActionMap;
class InputActionAsset;
class InputSystem;
namespace detail {
struct InputBound;  // a binding resolved to this engine's controls (input_actions_internal.hpp)
}

class InputAction {
 public:
  struct CallbackContext {
    const InputAction& action;
    InputActionPhase phase;
    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }
    // The action's value when the callback was raised (0 for a cancel).
    template <class T>
    T ReadValue() const {
      return action.ReadValueOf<T>(floatValue, vectorValue);
    }
    float floatValue = 0;
    Vector2 vectorValue{};
  };
  using Callback = std::function<void(const CallbackContext&)>;

  // Handlers in subscription order; one removed during a raise is not called.
  class Callbacks {
   public:
    uint64_t Subscribe(Callback callback);
    void Unsubscribe(uint64_t id);
    size_t Count() const { return _entries.size(); }

   private:
    friend class InputAction;
    struct Entry {
      uint64_t id;
      std::shared_ptr<Callback> fn;
    };
    std::vector<Entry> _entries;
    uint64_t _next = 1;
  };

  InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
              std::string expectedControlType, bool initialStateCheck);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  Callbacks started, performed, canceled;

  const std::string& Name() const { return _name; }
  const std::string& Id() const { return _id; }
  InputActionType Type() const { return _type; }
  const std::string& ExpectedControlType() const { return _expectedControlType; }
  InputActionMap& ActionMap() const { return _map; }
  std::vector<InputBinding> Bindings() const;
  // "Map/Action".
  std::string FullName() const;

  bool Enabled() const { return _enabled; }
  // Starts listening; a button already held when enabled counts only after it was released (unless
  // the action asks for an initial state check).
  void Enable();
  // Stops listening; an action in progress is cancelled first (its canceled callbacks run).
  void Disable();
  InputActionPhase Phase() const { return _phase; }

  // The current value: float for buttons and axes, Vector2 for positions, deltas and 2D composites.
  // Reading the other type throws std::logic_error; a disabled action reads as zero.
  template <class T>
  T ReadValue() const {
    return ReadValueOf<T>(_floatValue, _vectorValue);
  }
  // Held at or above the press point (a button pressed; a vector of that length).
  bool IsPressed() const { return _enabled && _held; }
  bool WasPressedThisFrame() const { return _enabled && _pressedThisFrame; }
  bool WasReleasedThisFrame() const { return _enabled && _releasedThisFrame; }
  bool WasPerformedThisFrame() const { return _enabled && _performedThisFrame; }
  bool Triggered() const { return WasPerformedThisFrame(); }

 private:
  friend class InputActionAsset;
  friend class InputSystem;
  enum class ValueKind { None, Float, Vector2 };
  enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

  template <class T>
  T ReadValueOf(float f, Vector2 v) const {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>, "ReadValue reads float or Vector2");
    CheckRead(std::is_same_v<T, Vector2> ? ValueKind::Vector2 : ValueKind::Float);
    if constexpr (std::is_same_v<T, float>) return _enabled ? f : 0.0f;
    else return _enabled ? v : Vector2{};
  }
  void CheckRead(ValueKind wanted) const;
  void Process();
  void Fire(InputActionPhase phase, float f, Vector2 v);
  void ResetState();

  InputActionMap& _map;
  std::string _name, _id, _expectedControlType;
  InputActionType _type;
  bool _initialStateCheck;
  std::vector<size_t> _bindingIndices;  // into the map's bindings
  std::vector<std::unique_ptr<detail::InputBound>> _bound;
  ValueKind _kind = ValueKind::None;
  PressBehavior _behavior = PressBehavior::PressOnly;
  float _pressPoint = 0.5f;

  bool _enabled = false;
  InputActionPhase _phase = InputActionPhase::Disabled;
  float _floatValue = 0;
  Vector2 _vectorValue{};
  bool _held = false;
  bool _waitForRelease = false;
  bool _pressedThisFrame = false, _releasedThisFrame = false, _performedThisFrame = false;
  std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

class InputActionMap {
 public:
  InputActionMap(InputActionAsset& asset, std::string name, std::string id);
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return _name; }
  const std::string& Id() const { return _id; }
  InputActionAsset& Asset() const { return _asset; }
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }
  const std::vector<InputBinding>& Bindings() const { return _bindings; }

  // By name (case-insensitive) or id (with or without braces). nullptr when absent, or
  // std::invalid_argument with throwIfNotFound.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  void Enable();
  void Disable();
  bool Enabled() const;  // some action of the map is enabled

 private:
  friend class InputActionAsset;
  InputActionAsset& _asset;
  std::string _name, _id;
  std::vector<std::unique_ptr<InputAction>> _actions;
  std::vector<InputBinding> _bindings;
};

class InputActionAsset {
 public:
  // `sourceName` names the text in errors and warnings (else the asset's "name").
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string_view sourceName = {});
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;
  ~InputActionAsset();

  const std::string& Name() const { return _name; }
  const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return _maps; }
  const std::vector<InputControlScheme>& ControlSchemes() const { return _schemes; }
  int FindControlSchemeIndex(std::string_view name) const;  // -1 when absent (case-insensitive)

  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // "Map/Action", or an action name searched in every map in order, or an action id.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  void Enable();
  void Disable();
  bool Enabled() const;

 private:
  InputActionAsset() = default;
  std::string _name;
  std::vector<std::unique_ptr<InputActionMap>> _maps;
  std::vector<InputControlScheme> _schemes;
};

class InputSystem {
 public:
  // Updates every enabled action from the devices' state of this frame and raises callbacks. The
  // current world calls it in its input phase once an action has been enabled; code without a world
  // calls it after Input::NewFrame.
  static void Update();
  // Forgets the devices' state (the primary touch, the last mouse position): for a new world, and
  // for tests, so a touch held when one test ended is not taken for the next test's touch.
  static void Reset();
};

}  // namespace engine
