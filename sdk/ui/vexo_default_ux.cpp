#include "sdk/ui/vexo_default_ux.hpp"

#include <exception>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"

namespace vexo {

void VexoDefaultUx::SubsystemRegistration() {
  engine::GameObject::Create(kCoreObjectName).AddComponent<VexoDefaultUx>();
}

void VexoDefaultUx::OnCreate() {
  try {
    _settings = engine::Resources::Load<VexoDefaultUxSettings>(VexoDefaultUxSettings::ResourceName);
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
    _settings = nullptr;
  }
  if (_settings) {
    // A window template that fails is logged; the back key is made all the same.
    try {
      _settings->InitSystem(GetTransform());
      Log(kLoadedMessage);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
    }
  } else {
    LogError(kNotFoundMessage);
  }
  _input = std::make_unique<VexoDefaultUxInput>();
  _input->Input().Back().performed.Subscribe([this](const VexoDefaultUxInput::CallbackContext&) { ClickEscape(); });
}

void VexoDefaultUx::OnActivated() {
  if (_input) _input->Enable();
}

void VexoDefaultUx::OnDeactivated() {
  if (_input) _input->Disable();
}

void VexoDefaultUx::OnFrameUpdate() {
  if (_input) _input->Update();
}

void VexoDefaultUx::OnDestroyed() {
  if (_input) _input->Dispose();
}

void VexoDefaultUx::ClickEscape() {
  // Under the splash the exit window could not be seen, and a tap meant for the splash would answer it.
  if (VexoSplashScreen::IsShowing()) return;
  if (_settings) _settings->OpenWindowExitGame();
}

void VexoDefaultUx::Log(std::string_view message) { engine::Log::Info(std::string(_prefix) + ": " + std::string(message)); }

void VexoDefaultUx::LogError(std::string_view message) {
  engine::Log::Error(std::string(_prefix) + ": " + std::string(message));
}

}  // namespace vexo
