/*
 * Loads the settings asset, builds the canvas and windows from it, and then opens and closes
 * groups by name or by history. OnStart must come before InitWindows, which uses the settings and
 * the group list that it sets. When loading fails, windows stays an empty list, so lookups and
 * closing find nothing to walk.
 */
#include "sdk/ui/vexo_ui_manager.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/assets/resources.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

void VexoUiManager::OnStart() {
  VexoSingleton<VexoUiManager>::OnStart();
  std::shared_ptr<VexoUiManagerSettings> loaded;
  try {
    loaded = engine::Resources::Load<VexoUiManagerSettings>(VexoUiManagerSettings::ResourceName);
  } catch (const std::exception& e) {
    // A malformed asset is reported (its file and field) and treated as missing.
    VexoLog::LogException(e);
  }
  settings = loaded;
  if (!settings) {
    VexoLog::LogError(SystemName, kNotLoadedMessage);
    return;
  }
  windows = std::shared_ptr<GroupList>(settings, &settings->windowGroups);
}

void VexoUiManager::InitWindows() {
  isInitAllWindow = false;
  if (!settings) return;
  if (!settings->mainCanvas)
    throw std::invalid_argument("VexoUiManagerSettings: no main canvas template (mainCanvas) is set");

  engine::GameObject& canvas = engine::Instantiate(settings->mainCanvas->prefab);
  auto* rect = canvas.GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    engine::DestroyImmediate(canvas);
    throw std::invalid_argument("VexoUiManagerSettings: the main canvas template '" + settings->mainCanvas->name +
                                "' has no RectTransform on its root");
  }
  mainCanvas = rect;

  // Walks a copy, so a window hook that changes the list cannot upset the loop.
  GroupList groups = *windows;
  for (auto& group : groups)
    if (group) group->InitWindows(&rect->GetTransform());

  rect->GetTransform().SetParent(&GetTransform(), true);
  isInitAllWindow = true;
}

void VexoUiManager::CloseAllGroup() {
  GroupList groups = *windows;
  for (auto& group : groups)
    if (group) group->CloseWindow();
}

void VexoUiManager::InitWindowFindByName(std::string_view names) {
  GroupList groups = *windows;
  for (auto& group : groups) {
    if (group && group->nameGroup == names) {
      group->OpenWindow();
      return;
    }
  }
  VexoLog::LogError(SystemName, "Окно " + std::string(names) + " не существует!");
}

void VexoUiManager::OpenLastWindow() {
  const size_t n = openWindowGroups.size();
  if (n >= 2 && (!openWindowGroups[n - 1] || !openWindowGroups[n - 2]))
    throw engine::MissingReferenceError("VexoUiManager: the open history holds an empty group");
  // The n < 2 test comes first so that n - 1 is not computed on an empty history.
  if (n < 2 || openWindowGroups[n - 1]->ObjectName() == "Lobby") {
    VexoLog::LogWarning(SystemName, "Нельзя вернуться назад!");  // the facade writes no warnings
    return;
  }
  // Held as its own pointer because opening the group may grow the history and move its entries.
  std::shared_ptr<VexoUiWindowGroup> previous = openWindowGroups[n - 2];
  previous->OpenWindow();
  // Opening has appended the group, so its oldest entry goes: [Shop, Map] becomes [Shop, Map,
  // Shop] and then [Map, Shop], and the next step back opens Map.
  auto first = std::find(openWindowGroups.begin(), openWindowGroups.end(), previous);
  if (first != openWindowGroups.end()) openWindowGroups.erase(first);
}

}  // namespace vexo
