#pragma once
// The settings singleton: loads the build's settings asset "VexoGameSettings" before its first frame,
// carries the splash screen's loaded flag, and starts the engine's online services 10 frames later.
#include <memory>
#include <string>

#include "engine/task/task.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoGameSettings : public VexoSingleton<VexoGameSettings> {
 public:
  // The loaded asset; nullptr until OnStart ran, or when loading failed.
  std::shared_ptr<VexoGameSettingsSo> vexoGameSettingsSo;

  bool splashScreenLoaded() const { return _splashScreenLoaded; }
  void SetSplashScreenLoaded(bool loaded) { _splashScreenLoaded = _splashScreenLoaded || loaded; }
  engine::Color SplashScreenColor() const;
  std::string AppVersion() const;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> InitEngine();
  bool _splashScreenLoaded = false;
};

}  // namespace vexo
