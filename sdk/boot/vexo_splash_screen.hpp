#pragma once
// The splash scene's components: the splash screen (status text, logo animation; it tells the settings
// singleton that the splash is up and listens to the loader's status texts) and two small controllers.
// While a splash screen is active the person sees nothing else: its canvas takes every tap, and
// `VexoSplashScreen::IsShowing()` tells key handlers beneath it (the back key) to leave the key alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"

namespace vexo {

class VexoSplashScreen : public engine::Component {
 public:
  float logoDelay = 2;  // seconds (scaled) before the logo fills
  engine::Ref<engine::Image> logoImage;
  bool logoAnimate = false;
  bool isDebugLog = true;
  float speedLoadLogo = 0.05f;  // seconds per fill step
  engine::Ref<engine::Text> textLoaded;
  engine::Ref<engine::Image> spinnerProgress;
  std::vector<std::shared_ptr<engine::Sprite>> spriteProgress;
  float speedUpdateSpinner = 0.01f;

  static constexpr const char* kLogPrefix = "[VexoSplashScreen]: ";

  void InitSplashScreen();
  void UpdateStateLoaded(const std::string& message);

  // A splash screen is active and enabled somewhere: what lies under it must not take input.
  static bool IsShowing() { return _showing > 0; }

 protected:
  void OnStart() override;
  void OnActivated() override { ++_showing; }
  void OnDeactivated() override { --_showing; }
  void OnDestroyed() override;

 private:
  void Log(const std::string& message);
  engine::Routine AnimationLogoGame();
  engine::Routine AnimationSpinner();

  static inline int _showing = 0;  // splash screens between OnActivated and OnDeactivated
  static inline const bool kForgottenWithTheRun = engine::OnResetRunState([] { _showing = 0; });
};

class VexoSplashScreenController : public engine::Component {
 public:
  std::shared_ptr<VexoGameSettingsSo> settingsSo;  // read by nothing
  engine::Ref<engine::Camera> splashScreenCamera;  // read by nothing
  std::string prefabWindowLoaded;                  // a template name in the resource store

 protected:
  void OnStart() override;
};

class VexoStartSplashController : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroud;  // read by nothing
  void SetupCamera(engine::Camera* camera) { _splashScreenCamera = camera; }
  void Play() {}

 private:
  engine::Ref<engine::Camera> _splashScreenCamera;
};

}  // namespace vexo
