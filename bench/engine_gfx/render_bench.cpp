// Frame cost of the render backend at a phone's 1080 x 1920, headless on this machine's GL (Mesa's
// software rasteriser without a GPU), on a synthetic scene the size of the third level: four zones of
// 6 x 6 ground tiles, 48 paintable objects of two or three parts, 60 decorations, factories, the
// player, progress icons and prices above the objects, two sprays, and a HUD canvas with the FPS label.
// Counters: draw calls, triangles and mesh parts per frame. NOSHADOW=1 draws without shadows,
// HARD=1 with single-tap shadows, to see what the shadow map costs. BM_RenderLevel3 draws the shipped
// level 3 (its scene file) while the built-in player plays it, HUD, progress windows and prices included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>

#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_state.hpp"
#include "platform/savefile/save_file.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/gfx_renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"

namespace {

using namespace engine;

struct FpsLabel final : Component, IDrawGui {
  void OnDrawGui() override { Gui::Label(5, 40, 100, 25, "AVG:60; MIN:58; MAX:61", 20); }
};

std::shared_ptr<Material> Mat(const char* shader, Color color) {
  auto m = std::make_shared<Material>(shader, shader);
  m->SetColor("_Color", color);
  m->SetFloat("_Fill", 0.5f);
  return m;
}

GameObject& Object(const char* name, Vector3 at, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats) {
  auto& go = GameObject::Create(name);
  go.GetTransform().SetPosition(at);
  go.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  go.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(mats));
  return go;
}

void BuildLevelSizedScene() {
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.GetTransform().SetPosition({6, 14, -6});
  cam.GetTransform().SetRotation(Quaternion::Euler(55, 0, 0));
  cam.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
  GameObject::Create("Sun").AddComponent<Light>().shadows = std::getenv("NOSHADOW") ? LightShadows::None : std::getenv("HARD") ? LightShadows::Hard : LightShadows::Soft;
  auto ground = Mat("Dissolve", {0.4f, 0.7f, 0.3f, 1});
  auto tree = std::make_shared<Mesh>();
  tree->parts = {{PrimitiveType::Cylinder, {0, 0.5f, 0}, {}, {0.25f, 0.5f, 0.25f}, 0},
                 {PrimitiveType::Sphere, {0, 1.5f, 0}, {}, {1.2f, 1.2f, 1.2f}, 1},
                 {PrimitiveType::Sphere, {0.3f, 1.9f, 0}, {}, {0.7f, 0.7f, 0.7f}, 1}};
  for (int zone = 0; zone < 4; ++zone)
    for (int x = 0; x < 6; ++x)
      for (int z = 0; z < 6; ++z) {
        const Vector3 at{static_cast<float>(x * 2 + (zone % 2) * 12), -0.25f, static_cast<float>(z * 2 + (zone / 2) * 12)};
        Object("Tile", at, Mesh::Primitive(PrimitiveType::Box), {ground}).GetTransform().SetLocalScale({2, 0.5f, 2});
      }
  for (int i = 0; i < 48; ++i) {
    const Vector3 at{static_cast<float>((i % 8) * 3), 0, static_cast<float>((i / 8) * 4)};
    Object("Bush", at, tree, {Mat("Paint", {0.55f, 0.35f, 0.2f, 1}), Mat("Paint", {0.3f, 0.75f, 0.25f, 1})});
    auto& icon = GameObject::Create("Icon");
    icon.GetTransform().SetPosition(at + Vector3{0, 3, 0});
    icon.AddComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>("Game/Icons/Strawberry", 64, 64);
    if (i % 4 == 0) icon.AddComponent<TextMesh>().text = "25%";
  }
  for (int i = 0; i < 60; ++i)
    Object("Stone", {static_cast<float>(i % 12) * 2 + 0.7f, 0.1f, static_cast<float>(i / 12) * 5 + 1.3f},
           Mesh::Primitive(PrimitiveType::Sphere), {Mat("Lit", {0.6f, 0.6f, 0.62f, 1})})
        .GetTransform()
        .SetLocalScale({0.4f, 0.25f, 0.4f});
  for (int f = 0; f < 3; ++f) {
    Object("Factory", {static_cast<float>(f * 8), 1, 22}, Mesh::Primitive(PrimitiveType::Box), {Mat("Lit", {0.8f, 0.3f, 0.2f, 1})})
        .GetTransform()
        .SetLocalScale({3, 2, 3});
    Object("Flask", {static_cast<float>(f * 8 + 2), 1, 20}, Mesh::Primitive(PrimitiveType::Cylinder),
           {Mat("Liquid", {1, 1, 1, 1})});
  }
  Object("Player", {6, 1, 6}, Mesh::Primitive(PrimitiveType::Capsule), {Mat("Lit", {0.2f, 0.4f, 0.9f, 1})});
  for (int s = 0; s < 2; ++s) {
    auto& spray = GameObject::Create("Spray");
    spray.GetTransform().SetPosition({6.0f + static_cast<float>(s), 1, 7});
    auto& p = spray.AddComponent<ParticleSystem>();
    p.loop = true;
    p.rateOverTime = 60;
  }
  auto& canvas = GameObject::Create("Hud");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 8; ++i) {
    auto& item = GameObject::Create("Item");
    item.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rect = item.AddComponent<RectTransform>();
    rect.SetSizeDelta({120, 120});
    rect.SetAnchoredPosition({static_cast<float>(i * 130 - 450), 850});
    if (i % 2 == 0) item.AddComponent<Image>().SetSprite(std::make_shared<Sprite>("UI/RoundedBox", 64, 64));
    else item.AddComponent<Text>().SetText("12");
  }
  GameObject::Create("Fps").AddComponent<FpsLabel>();
}

void BM_RenderLevelSizedScene(benchmark::State& state) {
  World world;
  Screen::SetResolution(1080, 1920);
  auto renderer = gfx::GfxRenderer::CreateHeadless();
  BuildLevelSizedScene();
  renderer->AttachTo(world);
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  const auto& stats = renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["mesh_parts"] = stats.meshInstances;
  state.counters["particles"] = stats.particles;
}
BENCHMARK(BM_RenderLevelSizedScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderLevel3(benchmark::State& state) {
  Log::SetSinks({});
  const auto data = std::filesystem::temp_directory_path() / ("vexo-bench-render-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  platform::SaveFile::Open(data / "savefile.sqlite");
  platform::SaveFile::Save(game::GameLoader::CurrentUserGameLevelSaveKey, 3);
  platform::SaveFile::Close();
  ApplicationSettings settings;
  settings.persistentDataPath = data;
  Application::Configure(settings);
  Random::InitState(1);
  Screen::SetResolution(1080, 1920);
  {
    AppRunner runner(app::MakeBuildManifest());
    auto renderer = gfx::GfxRenderer::CreateHeadless();
    renderer->AttachTo(runner.GetWorld());
    app::Autoplay bot(1);
    bot.Attach(runner.GetWorld());
    runner.Start();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 60 && FindFirstObjectOfType<game::GameState>() == nullptr; ++i) runner.Step(dt);
    runner.RunSeconds(10.0, dt);
    int maxDrawCalls = 0;
    for (auto _ : state) {
      runner.Step(dt);
      maxDrawCalls = std::max(maxDrawCalls, renderer->LastFrameStats().drawCalls);
    }
    const auto& stats = renderer->LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["max_draw_calls"] = maxDrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["mesh_parts"] = stats.meshInstances;
    state.counters["level"] = game::GameLoader::HasInstance() ? game::GameLoader::Instance()->CurrentUserGameLevel() : 0;
    runner.Quit();
  }
  platform::SaveFile::Close();
  Screen::Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_RenderLevel3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
