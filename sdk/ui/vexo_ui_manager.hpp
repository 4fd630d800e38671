#pragma once
// The SDK's window framework. Once the SDK has loaded, the manager creates one main canvas and under
// it one hidden instance of every window of its settings asset ("VexoUiManagerSettings"); from then
// on at most one window group is shown at a time. Opening a group hides every other group and appends
// it to the open history; back navigation reopens the entry before the last one.
//
// Life: created under the singleton root by the loader's first-priority list; loads its settings
// before its first frame (OnStart); the loader calls InitWindows in its state LoadedCore, after which
// the canvas and every window live under the manager for the whole run. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "sdk/foundation/vexo_singleton.hpp"
#include "sdk/ui/vexo_ui_manager_settings.hpp"
#include "sdk/ui/vexo_ui_window_group.hpp"

namespace vexo {

class VexoUiManager : public VexoSingleton<VexoUiManager> {
 public:
  using GroupList = std::vector<std::shared_ptr<VexoUiWindowGroup>>;

  static constexpr const char* SystemName = "VexoUiManager";  // log tag
  static constexpr const char* kNotLoadedMessage = "VexoUiSettings Not Loaded == null";

  // Every group, walked in this order. Empty until OnStart; then the settings asset's own
  // `windowGroups` list (the same list, not a copy: it keeps the settings alive).
  std::shared_ptr<GroupList> windows = std::make_shared<GroupList>();
  std::shared_ptr<VexoUiManagerSettings> settings;  // nullptr when not (yet) loaded
  engine::Ref<engine::RectTransform> mainCanvas;    // the created main canvas
  // The open history, oldest first; entries may repeat. Never cleared while the manager lives.
  GroupList openWindowGroups;
  bool isInitAllWindow = false;  // true once InitWindows has run to its end

  // Creates the main canvas and every window under it, hidden, then moves the canvas under the
  // manager. Without settings nothing is created. A second call makes a second canvas but no second
  // window. Throws std::invalid_argument when the canvas template is missing or its root has no
  // engine::RectTransform (nothing is left behind and isInitAllWindow stays false).
  void InitWindows();
  bool AwaitInitAllWindow() const { return isInitAllWindow; }
  // CloseWindow on every group.
  void CloseAllGroup();
  // Opens the first group whose nameGroup is `names` (exact); without one, the error line
  // "Окно <names> не существует!".
  void InitWindowFindByName(std::string_view names);
  // Back navigation: with at least two history entries and an open-history top whose asset is not
  // named "Lobby", opens the entry before the last and removes that group's first entry.
  void OpenLastWindow();

  // The first element named `nameElement` that carries a T, walking groups, their windows and each
  // window's elements in order; nullptr when none (windows never created contribute nothing).
  template <class T>
  T* GetUiElement(std::string_view nameElement) const {
    GroupList groups = *windows;
    for (auto& group : groups) {
      if (!group) continue;
      for (auto& window : group->windows) {
        if (!window || window->ListVexoUiElements() == nullptr) continue;
        for (auto& element : *window->ListVexoUiElements())
          if (VexoUiElement* e = element.TryGet())
            if (T* found = e->template IsType<T>(nameElement)) return found;
      }
    }
    return nullptr;
  }

 protected:
  void OnStart() override;
};

}  // namespace vexo
