#pragma once
// A window group asset: the windows shown together under one name. At most one group is open at a
// time (opening one closes the others) and each opening of a closed group is appended to the UI
// manager's open history, which back navigation walks.
//
// The asset's own name (its resource name without folders, or the "name" written in place) is not
// `nameGroup`: groups are opened by `nameGroup`, while back navigation stops at an asset named "Lobby".
//
// JSON: {"nameGroup": "Review", "windows": [<window asset name or window in place>, ...]}.
// A group must be held by a std::shared_ptr (the resource store always does) to be opened.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "sdk/ui/vexo_ui_window.hpp"

namespace vexo {

class VexoUiWindowGroup : public engine::Asset, public std::enable_shared_from_this<VexoUiWindowGroup> {
 public:
  std::string nameGroup;                             // the name the group is opened by
  std::vector<std::shared_ptr<VexoUiWindow>> windows;
  bool isEnabledWindow = false;  // true while the group is open; run-time state, never read from JSON

  bool IsEnabledWidnow() const { return isEnabledWindow; }
  void SetIsEnabledWidnow(bool enabled) { isEnabledWindow = enabled; }

  // The asset's own name: its resource name without folders ("Ui/Lobby" -> "Lobby").
  std::string ObjectName() const;

  // Creates each of its windows under `parent`, in order (VexoUiWindow::Init).
  void InitWindows(engine::Transform* parent);
  // Opens the group: nothing when it is open already or there is no UI manager; otherwise every group
  // is closed, this one is appended to the open history and its windows are shown.
  void OpenWindow();
  // When open and the UI manager exists: hides its windows and marks it closed. Otherwise nothing.
  void CloseWindow();
  // Back navigation of the UI manager, when there is one (the handler of a window's back control).
  void OpenLastWindow();

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
