#include "app/boot_content.hpp"

#include <memory>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/consoles.hpp"
#include "engine/ui/rect_transform.hpp"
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
namespace {

constexpr int kSplashSortingOrder = 1000;  // over the game's HUD (10) and the SDK's windows (100)

}  // namespace

void RegisterBootAssets() {
  engine::AudioClip::RegisterFileTypes();  // the sounds under resources/Sounds are .wav files
  vexo::RegisterDefaultUiTemplates();
  vexo::RegisterDefaultUxTemplates();
  vexo::RegisterSampleContent();  // the SDK's sample screens; nothing in the game opens them
  game::RegisterPlayerContent();
  engine::Resources::RegisterJsonType<vexo::VexoPacketLoader>("VexoPacketLoader");
  engine::Resources::RegisterJsonType<vexo::LoadPacketBundle>("LoadPacketBundle");
  // The SDK's FPS display stands in for the engine's plain counter under the same template name.
  for (auto prefab : {vexo::VexoFpsConsolePrefab(), engine::DebugConsolePrefab()}) engine::RegisterPrefab(std::move(prefab));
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

// The splash: a screen-space canvas over everything the first level shows while both are loaded (the
// splash goes 2.5 s after the loader starts): a plain background, the logo in the middle at its own
// aspect whatever the screen's shape (a filled image, so the splash can animate its fill), and the
// latest status line near the bottom.
void BuildSplashScene(engine::Scene) {
  auto& canvasObject = engine::GameObject::Create("[Vexo] SplashCanvas");
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>().sortingOrder = kSplashSortingOrder;
  canvasObject.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  auto child = [&](const char* name, engine::Vector2 anchorMin, engine::Vector2 anchorMax) -> engine::GameObject& {
    auto& go = engine::GameObject::Create(name);
    go.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    return go;
  };
  auto& background = child("Background", {0, 0}, {1, 1}).AddComponent<engine::Image>();
  background.SetColor({0.98f, 0.97f, 0.94f, 1});
  // It takes every tap: nothing under the splash (the first level, the SDK's hidden windows) is touched.
  background.raycastTarget = true;
  auto& logoImage = child("Logo", {0.15f, 0.3f}, {0.85f, 0.7f}).AddComponent<engine::Image>();
  logoImage.SetType(engine::ImageType::Filled);
  logoImage.SetSprite(std::make_shared<engine::Sprite>("VexoLogo", 512, 512));
  logoImage.preserveAspect = true;
  logoImage.raycastTarget = false;
  auto& text = child("Status", {0.05f, 0.08f}, {0.95f, 0.13f}).AddComponent<engine::Text>();
  text.raycastTarget = false;

  auto& splash = canvasObject.AddComponent<vexo::VexoSplashScreen>();
  splash.logoImage = &logoImage;
  splash.textLoaded = &text;
}

}  // namespace app
