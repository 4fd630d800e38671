#include "sdk/ui/vexo_default_ux_input.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/input/input.hpp"

namespace vexo {
namespace {

// "<Keyboard>/escape" -> Escape; nullopt for any other device or an unknown key.
std::optional<engine::KeyCode> KeyOfPath(std::string_view path) {
  constexpr std::string_view prefix = "<Keyboard>/";
  if (!path.starts_with(prefix) || path.size() == prefix.size()) return std::nullopt;
  std::string name(path.substr(prefix.size()));
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return engine::ParseKeyCode(name);
}

std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* const VexoDefaultUxInput::kDescription = R"json({
  "name": "VexoDefaultUxInput",
  "maps": [
    {
      "name": "Input",
      "id": "5b0d6c1e-2f4a-4c8e-9a51-7d3e0f6b2a10",
      "actions": [
        {
          "name": "Back",
          "type": "Button",
          "id": "c3a9e7d2-8b14-4f06-a2e5-91f7c04d6b3e",
          "expectedControlType": "Button",
          "processors": "",
          "interactions": "Press",
          "initialStateCheck": false
        }
      ],
      "bindings": [
        {
          "name": "",
          "id": "0e6f2b84-37c1-4d9a-b5e8-2a4c91d7f053",
          "path": "<Keyboard>/escape",
          "interactions": "",
          "processors": "",
          "groups": "Keyboard",
          "action": "Back",
          "isComposite": false,
          "isPartOfComposite": false
        },
        {
          "name": "",
          "id": "9d41a7c5-e2b8-4f3d-8c60-5b1e7a2f94d8",
          "path": "<Keyboard>/escape",
          "interactions": "",
          "processors": "",
          "groups": "Touch",
          "action": "Back",
          "isComposite": false,
          "isPartOfComposite": false
        }
      ]
    }
  ],
  "controlSchemes": [
    {
      "name": "Keyboard",
      "bindingGroup": "Keyboard",
      "devices": [ { "devicePath": "<Keyboard>", "isOptional": false, "isOR": false } ]
    },
    {
      "name": "Touch",
      "bindingGroup": "Touch",
      "devices": [ { "devicePath": "<Touchscreen>", "isOptional": false, "isOR": false } ]
    }
  ]
})json";

void VexoDefaultUxInput::InputAction::Update() {
  if (!_enabled) return;
  bool down = false, up = false;
  for (const InputBinding& b : bindings) {
    if (!b.key) continue;
    down = down || engine::Input::GetKeyDown(*b.key);
    up = up || engine::Input::GetKeyUp(*b.key);
  }
  // Two bindings of one key are one control: a press is raised once.
  if (down) {
    started.Invoke(CallbackContext{this, InputActionPhase::Started});
    performed.Invoke(CallbackContext{this, InputActionPhase::Performed});
  }
  if (up) canceled.Invoke(CallbackContext{this, InputActionPhase::Canceled});
}

VexoDefaultUxInput::InputAction* VexoDefaultUxInput::InputActionMap::FindAction(std::string_view nameOrId) const {
  for (const auto& a : actions)
    if (a->name == nameOrId || a->id == nameOrId) return a.get();
  return nullptr;
}

bool VexoDefaultUxInput::InputActionMap::enabled() const {
  return std::any_of(actions.begin(), actions.end(), [](const auto& a) { return a->enabled(); });
}
void VexoDefaultUxInput::InputActionMap::Enable() {
  for (auto& a : actions) a->Enable();
}
void VexoDefaultUxInput::InputActionMap::Disable() {
  for (auto& a : actions) a->Disable();
}

VexoDefaultUxInput::InputAction& VexoDefaultUxInput::InputActions::Back() const {
  if (m_Wrapper->m_Input_Back == nullptr) throw std::logic_error("VexoDefaultUxInput: used after Dispose");
  return *m_Wrapper->m_Input_Back;
}

VexoDefaultUxInput::InputActionMap& VexoDefaultUxInput::InputActions::Get() const {
  if (m_Wrapper->m_Input == nullptr) throw std::logic_error("VexoDefaultUxInput: used after Dispose");
  return *m_Wrapper->m_Input;
}

void VexoDefaultUxInput::InputActions::SetCallbacks(IInputActions* instance) const {
  VexoDefaultUxInput& w = *m_Wrapper;
  InputAction& back = Back();
  if (w.m_InputActionsCallbackInterface != nullptr) {
    back.started.Unsubscribe(w._callbackIds[0]);
    back.performed.Unsubscribe(w._callbackIds[1]);
    back.canceled.Unsubscribe(w._callbackIds[2]);
  }
  w.m_InputActionsCallbackInterface = instance;
  if (instance == nullptr) return;
  auto onBack = [instance](const CallbackContext& c) { instance->OnBack(c); };
  w._callbackIds[0] = back.started.Subscribe(onBack);
  w._callbackIds[1] = back.performed.Subscribe(onBack);
  w._callbackIds[2] = back.canceled.Subscribe(onBack);
}

VexoDefaultUxInput::VexoDefaultUxInput() {
  const nlohmann::json description = nlohmann::json::parse(kDescription);
  for (const auto& m : description.at("maps")) {
    auto map = std::make_unique<InputActionMap>();
    map->name = Text(m, "name");
    map->id = Text(m, "id");
    for (const auto& a : m.at("actions")) {
      auto action = std::make_unique<InputAction>();
      action->name = Text(a, "name");
      action->id = Text(a, "id");
      action->type = Text(a, "type");
      action->expectedControlType = Text(a, "expectedControlType");
      action->interactions = Text(a, "interactions");
      map->actions.push_back(std::move(action));
    }
    for (const auto& b : m.at("bindings")) {
      InputAction* action = map->FindAction(Text(b, "action"));
      if (action == nullptr) continue;  // a binding of no action binds nothing
      InputBinding binding{Text(b, "id"), Text(b, "path"), Text(b, "groups"), b.value("isComposite", false), {}};
      binding.key = KeyOfPath(binding.path);
      action->bindings.push_back(std::move(binding));
    }
    _maps.push_back(std::move(map));
  }
  for (const auto& s : description.at("controlSchemes")) {
    InputControlScheme scheme{Text(s, "name"), Text(s, "bindingGroup"), {}};
    for (const auto& d : s.at("devices")) scheme.devices.push_back(Text(d, "devicePath"));
    _controlSchemes.push_back(std::move(scheme));
  }
  for (auto& map : _maps)
    if (map->name == "Input") m_Input = map.get();
  if (m_Input == nullptr) throw std::runtime_error("VexoDefaultUxInput: the description has no action map 'Input'");
  m_Input_Back = m_Input->FindAction("Back");
  if (m_Input_Back == nullptr) throw std::runtime_error("VexoDefaultUxInput: the map 'Input' has no action 'Back'");
}

VexoDefaultUxInput::~VexoDefaultUxInput() = default;

void VexoDefaultUxInput::Enable() {
  for (auto& map : _maps) map->Enable();
}

void VexoDefaultUxInput::Disable() {
  for (auto& map : _maps) map->Disable();
}

VexoDefaultUxInput::InputAction* VexoDefaultUxInput::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  std::string_view mapName, actionName = nameOrId;
  if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
    mapName = nameOrId.substr(0, slash);
    actionName = nameOrId.substr(slash + 1);
  }
  for (const auto& map : _maps) {
    if (!mapName.empty() && map->name != mapName) continue;
    if (InputAction* a = map->FindAction(actionName)) return a;
  }
  if (throwIfNotFound) throw std::invalid_argument("VexoDefaultUxInput: no action '" + std::string(nameOrId) + "'");
  return nullptr;
}

const VexoDefaultUxInput::InputControlScheme& VexoDefaultUxInput::Scheme(int& index, std::string_view name) {
  if (index < 0) {
    auto it = std::find_if(_controlSchemes.begin(), _controlSchemes.end(),
                           [&](const InputControlScheme& s) { return s.name == name; });
    if (it == _controlSchemes.end())
      throw std::invalid_argument("VexoDefaultUxInput: no control scheme '" + std::string(name) + "'");
    index = static_cast<int>(it - _controlSchemes.begin());
  }
  return _controlSchemes[static_cast<size_t>(index)];
}

const VexoDefaultUxInput::InputControlScheme& VexoDefaultUxInput::KeyboardScheme() {
  return Scheme(m_KeyboardSchemeIndex, "Keyboard");
}
const VexoDefaultUxInput::InputControlScheme& VexoDefaultUxInput::TouchScheme() {
  return Scheme(m_TouchSchemeIndex, "Touch");
}

void VexoDefaultUxInput::Update() {
  for (auto& map : _maps)
    for (auto& action : map->actions) action->Update();
}

void VexoDefaultUxInput::Dispose() {
  if (m_Input_Back == nullptr) return;
  Input().SetCallbacks(nullptr);
  m_Input = nullptr;
  m_Input_Back = nullptr;
  _maps.clear();
}

}  // namespace vexo
