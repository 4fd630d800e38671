// Action maps and assets: finding actions and maps by name or id, and enabling them together.
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/input/input_actions_internal.hpp"

namespace engine {

using detail::SameText;
using detail::StripBraces;

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : _asset(asset), _name(std::move(name)), _id(std::move(id)) {}

// Names win over ids: the whole list is searched by name before the first id is compared. Ids
// match without their outer braces, and an action with an empty id is skipped, so "" or "{}"
// cannot hit it by id.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto& a : _actions)
    if (SameText(a->Name(), nameOrId)) return a.get();
  std::string id = StripBraces(nameOrId);
  for (auto& a : _actions)
    if (!a->Id().empty() && StripBraces(a->Id()) == id) return a.get();
  if (throwIfNotFound)
    throw std::invalid_argument(fmt::format("no action '{}' in action map '{}'", nameOrId, _name));
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : _actions) a->Enable();
}
void InputActionMap::Disable() {
  for (auto& a : _actions) a->Disable();
}
// One enabled action is enough, so a map stays enabled while only part of it is; an empty map is
// not.
bool InputActionMap::Enabled() const {
  return std::any_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->Enabled(); });
}

// Takes the actions out of the enabled list while the maps still exist. Disable is not called, so
// no canceled callback runs during destruction.
InputActionAsset::~InputActionAsset() {
  for (auto& m : _maps)
    for (auto& a : m->_actions) detail::ForgetEnabledAction(a.get());
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < _schemes.size(); ++i)
    if (SameText(_schemes[i].name, name)) return static_cast<int>(i);
  return -1;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto& m : _maps)
    if (SameText(m->Name(), nameOrId)) return m.get();
  std::string id = StripBraces(nameOrId);
  for (auto& m : _maps)
    if (!m->Id().empty() && StripBraces(m->Id()) == id) return m.get();
  if (throwIfNotFound) throw std::invalid_argument(fmt::format("no action map '{}' in input actions '{}'", nameOrId, _name));
  return nullptr;
}

// Text with a slash is read only as map/action, split at the first slash: "Player/Jump" looks for
// Jump in Player and does not fall back to other maps. Without a slash the maps are searched in
// order and the first hit wins, so an action name shared by two maps resolves to the earlier map.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
    if (auto* m = FindActionMap(nameOrId.substr(0, slash)))
      if (auto* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
  } else {
    for (auto& m : _maps)
      if (auto* a = m->FindAction(nameOrId)) return a;
  }
  if (throwIfNotFound) throw std::invalid_argument(fmt::format("no action '{}' in input actions '{}'", nameOrId, _name));
  return nullptr;
}

void InputActionAsset::Enable() {
  for (auto& m : _maps) m->Enable();
}
void InputActionAsset::Disable() {
  for (auto& m : _maps) m->Disable();
}
bool InputActionAsset::Enabled() const {
  return std::any_of(_maps.begin(), _maps.end(), [](const auto& m) { return m->Enabled(); });
}

}  // namespace engine
