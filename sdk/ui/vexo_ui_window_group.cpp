/*
 * Opens and closes a set of windows as one, with `isEnabledWindow` as the guard that makes a
 * repeated open or close do nothing. Windows must have been created through InitWindows before
 * opening has anything to show. Opening goes through the UI manager, which closes the other groups
 * and holds the history.
 */
#include "sdk/ui/vexo_ui_window_group.hpp"

#include <stdexcept>

#include "sdk/ui/vexo_ui_manager.hpp"

namespace vexo {

std::string VexoUiWindowGroup::ObjectName() const {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void VexoUiWindowGroup::InitWindows(engine::Transform* parent) {
  // The loop walks a copy, so a change to `windows` during creation cannot invalidate it.
  auto snapshot = windows;
  for (auto& window : snapshot)
    if (window) window->Init(parent);
}

void VexoUiWindowGroup::OpenWindow() {
  if (isEnabledWindow || !VexoUiManager::HasInstance()) return;
  // Checked before CloseAllGroup, so a throw here leaves the other groups and the history as they
  // were.
  std::shared_ptr<VexoUiWindowGroup> self = weak_from_this().lock();
  if (!self)
    throw std::logic_error("VexoUiWindowGroup '" + nameGroup + "' is not held by a shared_ptr and cannot be opened");
  VexoUiManager* manager = VexoUiManager::Instance();
  manager->CloseAllGroup();
  manager->openWindowGroups.push_back(self);
  auto snapshot = windows;
  for (auto& window : snapshot)
    if (window) window->ChangeState(true);
  isEnabledWindow = true;
}

void VexoUiWindowGroup::CloseWindow() {
  if (!isEnabledWindow || !VexoUiManager::HasInstance()) return;
  auto snapshot = windows;
  for (auto& window : snapshot)
    if (window) window->ChangeState(false);
  isEnabledWindow = false;
}

void VexoUiWindowGroup::OpenLastWindow() {
  if (!VexoUiManager::HasInstance()) return;
  VexoUiManager::Instance()->OpenLastWindow();
}

void VexoUiWindowGroup::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  r.Field("nameGroup", nameGroup);
  r.Field("windows", windows);
  for (size_t i = 0; i < windows.size(); ++i)
    if (!windows[i]) r.Member("windows").Element(i).Fail("a window group lists a window asset, got null");
}

}  // namespace vexo
