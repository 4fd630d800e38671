#pragma once
// The user-settings singleton: created under the singleton root by the loader's first-priority list,
// it loads "VexoUserGameSettings" before its first frame and loads every setting's state from the save
// file, in list order (saving it back and raising its StateChange), so that what the build wired to
// each setting sees the state at start.
#include <cstdint>
#include <memory>

#include "sdk/boot/vexo_user_game_settings_so.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoUsesGameSettings : public VexoSingleton<VexoUsesGameSettings> {
 public:
  enum class SwitchType : int32_t { Toggle = 0, Slider = 1 };  // used by nothing yet

  bool isCreateUiMenu = false;                          // read by nothing
  std::shared_ptr<VexoUserGameSettingsSo> gameSettingsSo;  // nullptr until OnStart, or when missing

  static constexpr const char* kInitLine = "Init user settings";
  static constexpr const char* kNotLoadedLine = "VexoUsesGameSettings:VexoUserSettings Not Loaded == null";

  // Registration stage: appends the creation under the singleton root to the first-priority list.
  static void SubsystemRegistration();

  // Loads every setting of the asset, in order.
  void InitSetup();

 protected:
  void OnStart() override;
};

}  // namespace vexo
