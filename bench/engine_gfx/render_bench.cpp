// Frame cost of the render backend at a phone's 1080 x 1920, headless on this machine's GL (Mesa's
// software rasteriser without a GPU), on a synthetic scene the size of the third level: four zones of
// 6 x 6 ground tiles, 48 paintable objects of two or three parts, 60 decorations, factories, the
// player, progress icons and prices above the objects, two sprays, and a HUD canvas with the FPS label.
// Counters: draw calls, triangles and mesh parts per frame. NOSHADOW=1 draws without shadows,
// HARD=1 with single-tap shadows, to see what the shadow map costs. BM_RenderLevel3 draws the shipped
// level 3 (its scene file) while the built-in player plays it, HUD, progress windows and prices included.
// Every frame is timed until the GPU has finished it (glFinish); cpu_ms is the process's CPU time per
// frame, the rasteriser's threads included. Beside them in the same run: a frame
// that only clears, one full-screen plane of the unlit material, and the peer, a plain GL full-screen
// quad with no engine (VEXO_BENCH_SHOT=FILE.png writes the plane's frame, to see what was drawn).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <memory>

#include "app/autoplay.hpp"
#include "bench/goals.hpp"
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

// Every timed frame ends when the GPU (here Mesa's rasteriser threads) has finished it: without the
// wait a frame's time is only the time to hand its commands over.
void Finish() { glFinish(); }

// The process's CPU time so far, the rasteriser's threads included: per frame (counter cpu_ms) it is
// the work a frame costs, which moves far less than its time on a machine shared with other builds.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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
  Finish();
  for (auto _ : state) {
    world.Step(1.0f / 60);
    Finish();
  }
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
    Finish();
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
      runner.Step(dt);
      Finish();
      maxDrawCalls = std::max(maxDrawCalls, renderer->LastFrameStats().drawCalls);
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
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

// The floor of any frame through the engine: a camera that clears the screen, nothing drawn.
// With one full-screen plane of the unlit material, the cost of a pixel through the engine's shaders.
void RenderSimpleFrame(benchmark::State& state, bool plane) {
  World world;
  Screen::SetResolution(1080, 1920);
  auto renderer = gfx::GfxRenderer::CreateHeadless();
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.GetTransform().SetPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.SetClearFlags(CameraClearFlags::SolidColor);
  camera.SetOrthographic(true);
  if (plane) {
    auto unlit = std::make_shared<Material>("Unlit", "Unlit");
    unlit->SetColor("_Color", {0.4f, 0.7f, 0.3f, 1});
    Object("Plane", {0, 0, 0}, Mesh::Primitive(PrimitiveType::Quad), {unlit}).GetTransform().SetLocalScale({12, 12, 1});
  }
  renderer->AttachTo(world);
  world.Step(1.0f / 60);
  Finish();
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    world.Step(1.0f / 60);
    Finish();
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer->LastFrameStats().drawCalls;
  if (const char* shot = std::getenv("VEXO_BENCH_SHOT"); shot != nullptr && plane) renderer->WriteScreenshot(shot);
  Screen::Reset();
}
void BM_RenderClearOnly(benchmark::State& state) { RenderSimpleFrame(state, false); }
void BM_RenderUnlitFullScreenPlane(benchmark::State& state) { RenderSimpleFrame(state, true); }
BENCHMARK(BM_RenderClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderUnlitFullScreenPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: plain GL in the same context, no engine: a 1080 x 1920 colour target cleared and covered
// by one quad of a one-colour shader, finished each frame.
GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}
void BM_PlainGlFullScreenQuad(benchmark::State& state) {
  World world;  // the headless context is the process's; a renderer makes it current
  auto renderer = gfx::GfxRenderer::CreateHeadless();
  GLuint texture = 0, framebuffer = 0, buffer = 0, vao = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1080, 1920);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, "#version 300 es\nlayout(location=0) in vec2 p;\nvoid main(){gl_Position=vec4(p,0,1);}"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER,
                                  "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main(){c=vec4(0.4,0.7,0.3,1);}"));
  glLinkProgram(program);
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glViewport(0, 0, 1080, 1920);
  glUseProgram(program);
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Finish();
  }
  state.counters["gl_error"] = glGetError();
  glDeleteProgram(program);
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
BENCHMARK(BM_PlainGlFullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithGoals(argc, argv, [](const bench::Results& r) {
    const bench::Figures* clear = r.Find("BM_RenderClearOnly/real_time");
    const bench::Figures* plane = r.Find("BM_RenderUnlitFullScreenPlane/real_time");
    const bench::Figures* quad = r.Find("BM_PlainGlFullScreenQuad/real_time");
    const bench::Figures* level = r.FindPrefix("BM_RenderLevel3/");
    const char* planeGoal = "<= 1.5x a plain GL full-screen quad";
    if (plane != nullptr && quad != nullptr)
      bench::Goal("unlit full-screen plane through the engine, 1080x1920", planeGoal,
                  bench::Format("%.2f ms (%.1fx)", plane->realUs / 1e3, plane->realUs / quad->realUs),
                  bench::Format("plain GL quad %.2f ms", quad->realUs / 1e3), plane->realUs <= 1.5 * quad->realUs);
    else
      bench::NotMeasured("unlit full-screen plane through the engine, 1080x1920", planeGoal);
    const char* levelGoal = "<= 15x the clear-only frame";
    if (level != nullptr && clear != nullptr)
      bench::Goal("shipped level 3 drawn at 1080x1920", levelGoal,
                  bench::Format("%.1f ms (%.1fx)", level->realUs / 1e3, level->realUs / clear->realUs),
                  bench::Format("clear-only frame %.2f ms", clear->realUs / 1e3), level->realUs <= 15 * clear->realUs);
    else
      bench::NotMeasured("shipped level 3 drawn at 1080x1920", levelGoal);
  });
}
