#include "app/boot_content.hpp"

#include <memory>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/consoles.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_packet.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"
#include "game/player/player_data.hpp"
#include "sdk/samples/vexo_sample_templates.hpp"
#include "sdk/ui/vexo_default_ui_templates.hpp"
#include "sdk/ui/vexo_default_ux_templates.hpp"
#include "sdk/ui/vexo_fps.hpp"

namespace app {

void RegisterBootAssets() {
  engine::AudioClip::RegisterFileTypes();  // the sounds under resources/Sounds are .wav files
  vexo::RegisterDefaultUiTemplates();
  vexo::RegisterDefaultUxTemplates();
  vexo::RegisterSampleContent();  // the SDK's sample screens; nothing in the game opens them
  game::RegisterPlayerContent();
  engine::Resources::RegisterJsonType<vexo::VexoPacketLoader>("VexoPacketLoader");
  engine::Resources::RegisterJsonType<vexo::LoadPacketBundle>("LoadPacketBundle");
  // The SDK's FPS display stands in for the engine's plain counter under the same template name.
  for (auto prefab : {vexo::VexoFpsConsolePrefab(), engine::DebugConsolePrefab()})
    engine::Resources::Register(prefab.name, std::make_shared<engine::PrefabAsset>(prefab));
}

void BuildBootScene(engine::Scene) {
  auto& cameraObject = engine::GameObject::Create("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);

  auto& loaderObject = engine::GameObject::Create("[Vexo] Loader");
  auto& loader = loaderObject.AddComponent<vexo::VexoLoader>();
  loader.coreCamera = &camera;
  loader.packetLoader = engine::Resources::Load<vexo::VexoPacketLoader>(vexo::VexoPacketLoader::ResourceName);
}

void BuildSplashScene(engine::Scene) {
  auto& canvas = engine::GameObject::Create("[Vexo] SplashCanvas");
  auto& logo = engine::GameObject::Create("Logo");
  logo.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& logoImage = logo.AddComponent<engine::Image>();
  logoImage.SetType(engine::ImageType::Filled);
  logoImage.SetSprite(std::make_shared<engine::Sprite>("VexoLogo", 512, 512));
  auto& status = engine::GameObject::Create("Status");
  status.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& text = status.AddComponent<engine::Text>();

  auto& splash = canvas.AddComponent<vexo::VexoSplashScreen>();
  splash.logoImage = &logoImage;
  splash.textLoaded = &text;
}

}  // namespace app
