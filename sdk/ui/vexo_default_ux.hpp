#pragma once
// The default user experience every game of the SDK gets without wiring: before the first scene
// loads, VexoDefaultUx::SubsystemRegistration creates the persistent object "VexoDefaultUxCore" with
// this component, which loads "VexoDefaultUxSettings", creates the settings window and the
// exit-confirmation window (hidden), restores the saved sound and vibration switches and opens the
// exit window on each press of the back key (Escape, which is also the Android back key), except while
// a splash screen is up. It stands apart from the window framework and the loader.
//
// Its info and error lines go straight to the engine log, prefixed "VexoDefaultUx: ".
#include <memory>
#include <string_view>

#include "engine/core/world.hpp"
#include "sdk/ui/vexo_default_ux_input.hpp"
#include "sdk/ui/vexo_default_ux_settings.hpp"

namespace vexo {

class VexoDefaultUx : public engine::Component {
 public:
  static constexpr const char* _prefix = "VexoDefaultUx";
  static constexpr const char* kCoreObjectName = "VexoDefaultUxCore";
  static constexpr const char* kLoadedMessage = "System loaded...";
  static constexpr const char* kNotFoundMessage = "Settings not found!";

  // Start-up hook of the stage before the first scene loads: a new object "VexoDefaultUxCore" with a
  // VexoDefaultUx (whose OnCreate and OnActivated run at once).
  static void SubsystemRegistration();

  // Opens the exit-confirmation window (for a control); nothing without settings or while a splash
  // screen is showing.
  void ClickEscape();

  // prefix + ": " + message to the engine's info or error log.
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  const std::shared_ptr<VexoDefaultUxSettings>& Settings() const { return _settings; }
  VexoDefaultUxInput* InputActions() const { return _input.get(); }

 protected:
  // Loads the settings and, when they exist, InitSystem with this object; then creates the back-key
  // input. A settings file that does not fit its type is logged as an exception, then treated as
  // missing.
  void OnCreate() override;
  void OnActivated() override;    // enables the back key
  void OnDeactivated() override;  // disables it
  void OnFrameUpdate() override;  // reads the back key
  void OnDestroyed() override;

 private:
  std::unique_ptr<VexoDefaultUxInput> _input;
  std::shared_ptr<VexoDefaultUxSettings> _settings;
};

}  // namespace vexo
