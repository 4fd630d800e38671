#pragma once
// A window asset: names the template of one window. The window is created at most once per run,
// whoever asks (the UI manager, a tab page), because the asset is shared through the resource store;
// its created object and elements are run-time state of the asset, never read from JSON.
//
// JSON: {"prefabWindow": "<template resource name>"}; written in place, a window may carry its "name".
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/core/world.hpp"
#include "sdk/ui/vexo_ui_element.hpp"

namespace vexo {

class VexoUiWindow : public engine::Asset {
 public:
  std::shared_ptr<engine::PrefabAsset> prefabWindow;  // the window's template

  // The created window, or nullptr before creation (or once it has been destroyed).
  engine::GameObject* InitWindow() const { return _initWindow.TryGet(); }
  // The elements found on the direct children of the created window; nullptr before creation.
  const std::vector<engine::Ref<VexoUiElement>>* ListVexoUiElements() const {
    return _listVexoUiElements ? &*_listVexoUiElements : nullptr;
  }

  // Creates the window under `parent` (local placement kept relative to it), collects its elements and
  // hides it. Nothing when the window exists. Throws std::invalid_argument without a template.
  void Init(engine::Transform* parent);
  // Collects the VexoUiElement of each direct child of the window, in child order (grandchildren and
  // the window's own root are not searched). Throws engine::MissingReferenceError before creation.
  void GetAllElements();
  // Shows (true) or hides (false) the created window; nothing before creation. A change writes "ui"
  // WindowShown / WindowHidden {window} to the run's event log.
  void ChangeState(bool state);

  void Read(const engine::JsonReader& r);

 private:
  engine::Ref<engine::GameObject> _initWindow;
  std::optional<std::vector<engine::Ref<VexoUiElement>>> _listVexoUiElements;
};

}  // namespace vexo
