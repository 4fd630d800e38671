#pragma once
// The user-settings screen: at its first OnStart it makes one row (VexoElementUserSetup) per setting
// of the user-settings singleton's asset, in list order, under `contentMenuSetup`. Without the
// singleton (or its asset) no rows are made, and none are added later.
#include <memory>

#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "sdk/boot/vexo_user_game_settings_so.hpp"

namespace vexo {

class VexoSettingsUi : public engine::Component {
 public:
  engine::Prefab prefabSetupElement;               // one row; its root carries a VexoElementUserSetup
  engine::Ref<engine::Transform> contentMenuSetup;  // the rows are made under it

  void LoadListSetup();
  // Makes a row under contentMenuSetup (local placement kept) and InitElement's it. Throws
  // std::invalid_argument when the row template has no VexoElementUserSetup at its root.
  void CreateElement(const std::shared_ptr<VexoUserGameSetup>& setup);

 protected:
  void OnStart() override { LoadListSetup(); }
};

}  // namespace vexo
