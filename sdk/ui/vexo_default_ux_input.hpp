#pragma once
// The back-key input of the default settings window: the action map "Input" with one button action
// "Back", built from the action description "VexoDefaultUxInput" (kDescription, the input-actions
// JSON format). "Back" is bound to "<Keyboard>/escape" in the control schemes "Keyboard" and
// "Touch": the device back key of an Android phone arrives as the keyboard's escape key.
//
// The owner calls Update() once per frame: an enabled action whose key went down this frame raises
// `started` then `performed`; one whose key came up raises `canceled` (the "Press" interaction).
// A disabled action raises nothing. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/input/key_code.hpp"

namespace vexo {

class VexoDefaultUxInput {
 public:
  static const char* const kDescription;  // the JSON action description "VexoDefaultUxInput"

  enum class InputActionPhase { Started, Performed, Canceled };

  struct InputBinding {
    std::string id;
    std::string path;    // "<Keyboard>/escape"
    std::string groups;  // the control scheme's binding group: "Keyboard" or "Touch"
    bool isComposite = false;
    std::optional<engine::KeyCode> key;  // the key the path names; nullopt: a path of no keyboard key
  };

  struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> devices;  // required devices: "<Keyboard>", "<Touchscreen>"
  };

  class InputAction;
  struct CallbackContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Performed;
  };

  class InputAction {
   public:
    std::string name, id, type, expectedControlType, interactions;
    std::vector<InputBinding> bindings;
    engine::Event<const CallbackContext&> started;
    engine::Event<const CallbackContext&> performed;
    engine::Event<const CallbackContext&> canceled;

    bool enabled() const { return _enabled; }
    void Enable() { _enabled = true; }
    void Disable() { _enabled = false; }

   private:
    friend class VexoDefaultUxInput;
    void Update();
    bool _enabled = false;
  };

  struct InputActionMap {
    std::string name, id;
    std::vector<std::unique_ptr<InputAction>> actions;
    InputAction* FindAction(std::string_view nameOrId) const;
    bool enabled() const;
    void Enable();
    void Disable();
  };

  // The listener interface of the map "Input".
  class IInputActions {
   public:
    virtual ~IInputActions() = default;
    virtual void OnBack(const CallbackContext& context) = 0;
  };

  // A view of the map "Input" of one wrapper.
  struct InputActions {
    VexoDefaultUxInput* m_Wrapper;
    // Both throw std::logic_error once the wrapper is disposed.
    InputAction& Back() const;
    InputActionMap& Get() const;
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().enabled(); }
    // Replaces the listener of Back's started, performed and canceled notifications (nullptr: none).
    void SetCallbacks(IInputActions* instance) const;
  };

  // Builds the actions from kDescription; throws std::runtime_error when the map "Input" or its
  // action "Back" is missing. Every action starts disabled.
  VexoDefaultUxInput();
  ~VexoDefaultUxInput();
  VexoDefaultUxInput(const VexoDefaultUxInput&) = delete;
  VexoDefaultUxInput& operator=(const VexoDefaultUxInput&) = delete;

  InputActions Input() { return InputActions{this}; }
  void Enable();   // every action of every map
  void Disable();
  // The action named (or with the id) `nameOrId`, "Map/Action" also accepted; nullptr when none, or
  // std::invalid_argument when `throwIfNotFound`.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  const std::vector<InputControlScheme>& controlSchemes() const { return _controlSchemes; }
  const InputControlScheme& KeyboardScheme();  // looked up by name on first use; throws when absent
  const InputControlScheme& TouchScheme();
  // Reads this frame's keys for every enabled action.
  void Update();
  // Drops the actions; the wrapper must not be used afterwards (only destroyed).
  void Dispose();

 private:
  friend struct InputActions;
  const InputControlScheme& Scheme(int& index, std::string_view name);

  std::vector<std::unique_ptr<InputActionMap>> _maps;
  std::vector<InputControlScheme> _controlSchemes;
  InputActionMap* m_Input = nullptr;
  InputAction* m_Input_Back = nullptr;
  IInputActions* m_InputActionsCallbackInterface = nullptr;
  engine::SubscriptionId _callbackIds[3] = {0, 0, 0};
  int m_KeyboardSchemeIndex = -1;
  int m_TouchSchemeIndex = -1;
};

}  // namespace vexo
