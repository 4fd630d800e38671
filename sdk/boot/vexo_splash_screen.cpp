/*
 * Runs the splash screen from its start to its destruction. On start the component adds a listener
 * to the loader's status list, tells the settings singleton that the splash is up and, if
 * logoAnimate is set, begins filling the logo in a routine. Status texts reach the label through
 * that listener, independently of the logo's progress.
 */
#include "sdk/boot/vexo_splash_screen.hpp"

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

void VexoSplashScreen::OnStart() {
  if (auto& listeners = VexoLoader::UpdateStateLoaderFuncList) {
    // The listener stays in the loader's list, so it holds a Ref instead of a bare pointer; once
    // this component is gone, TryGet gives null and the text is dropped.
    engine::Ref<VexoSplashScreen> self(this);
    listeners->push_back([self](const std::string& text) {
      if (VexoSplashScreen* splash = self.TryGet()) splash->UpdateStateLoaded(text);
    });
  }
  InitSplashScreen();
}

void VexoSplashScreen::InitSplashScreen() {
  if (VexoGameSettings* settings = VexoSingleton<VexoGameSettings>::Instance()) settings->SetSplashScreenLoaded(true);
  if (logoAnimate) engine::StartRoutine(*this, AnimationLogoGame());
}

void VexoSplashScreen::UpdateStateLoaded(const std::string& message) {
  if (engine::Text* text = textLoaded.TryGet()) text->SetText(message);
}

void VexoSplashScreen::Log(const std::string& message) {
  if (isDebugLog) engine::Log::Info(kLogPrefix + message);
}

void VexoSplashScreen::OnDestroyed() { engine::StopAllRoutines(*this); }

engine::Routine VexoSplashScreen::AnimationLogoGame() {
  co_yield engine::WaitForSeconds{logoDelay};
  // The image is tested again after each wait. From an empty logo, steps of 0.01 every 0.05 s take
  // about 100 steps, roughly 5 s.
  while (logoImage && logoImage->FillAmount() < 1) {
    logoImage->SetFillAmount(logoImage->FillAmount() + 0.01f);
    co_yield engine::WaitForSeconds{speedLoadLogo};
  }
  co_yield engine::WaitForSeconds{1.5f};
  Log("Logo loaded");
}

// Shows sprites 0 up to the second-to-last, over and over, while the object is active. With fewer than
// two sprites there is nothing to cycle through, and it ends.
engine::Routine VexoSplashScreen::AnimationSpinner() {
  size_t index = 0;
  while (GetGameObject().ActiveInHierarchy() && spriteProgress.size() >= 2) {
    if (engine::Image* spinner = spinnerProgress.TryGet()) spinner->SetSprite(spriteProgress[index]);
    ++index;
    if (index >= spriteProgress.size() - 1) index = 0;
    co_yield engine::WaitForSeconds{speedUpdateSpinner};
  }
}

void VexoSplashScreenController::OnStart() {
  // An empty name, or one that loads no prefab, creates nothing.
  if (prefabWindowLoaded.empty()) return;
  if (auto prefab = engine::Resources::Load<engine::PrefabAsset>(prefabWindowLoaded)) engine::Instantiate(prefab->prefab);
}

}  // namespace vexo
