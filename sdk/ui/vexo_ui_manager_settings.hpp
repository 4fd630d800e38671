#pragma once
// The UI manager's settings asset, loaded from the resource store as "VexoUiManagerSettings": the
// main canvas template, the window groups and the font of VexoUIText.
//
// JSON: {"mainCanvas": "<template resource name>", "windowGroups": [<group asset name or group in
// place>, ...], "fontAsset": <font asset name, font in place, or null>}.
#include <memory>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/ui/font.hpp"
#include "sdk/ui/vexo_ui_window_group.hpp"

namespace vexo {

class VexoUiManagerSettings : public engine::Asset {
 public:
  static constexpr const char* ResourceName = "VexoUiManagerSettings";

  std::shared_ptr<engine::PrefabAsset> mainCanvas;  // its root must carry an engine::RectTransform
  std::vector<std::shared_ptr<VexoUiWindowGroup>> windowGroups;
  std::shared_ptr<engine::Font> fontAsset;  // may be empty

  // For controls of the window templates: the review window and its rating (VexoReview).
  void OpenReview();
  void ResultReview(int result);

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
