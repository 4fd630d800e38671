#include "tests/support/engine_fixture.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/run_state.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture_registry.hpp"
#include "platform/savefile/save_file.hpp"

namespace engine::testing {

std::filesystem::path AssetsFolder() {
  const char* assets = std::getenv("VEXO_TEST_ASSETS");
  return assets != nullptr && *assets != '\0' ? std::filesystem::path(assets) : std::filesystem::path(VEXO_SOURCE_ASSETS);
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  _path = std::filesystem::temp_directory_path() /
          ("vexo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(_path);
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

EngineFixture::EngineFixture() {
  Log::SetSinks({_capture});
  ApplicationSettings settings;
  settings.persistentDataPath = _data.Path();
  Application::Configure(settings);
  _world = std::make_unique<World>();
  _world->SetDeterministic(true);
  Input::Reset();
  InputSystem::Reset();
  _world->AddPhaseHook(FramePhase::Input, [this] {
    input.NewFrame(Time::FrameCount());
    Input::NewFrame();
  });
}

EngineFixture::~EngineFixture() {
  _world.reset();
  PlayerPrefs::Close();
  platform::SaveFile::Close();
  Input::Reset();
  InputSystem::Reset();
  ResetRunState();  // singletons, closing flags, hook lists: the next test starts as a fresh process
  // The engine's process-wide stores and settings, as a fresh process has them.
  Resources::Reset();
  TextureRegistry::Reset();
  RenderTexture::ResetAll();
  Screen::Reset();
  RenderSettings::Reset();
  Log::ResetSinks();
}

void EngineFixture::TearDown() { _world.reset(); }

void EngineFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) _world->Step(dt);
}

void EngineFixture::StepSeconds(double seconds) {
  auto frames = static_cast<int>(seconds / static_cast<double>(dt) + 1e-6);
  Step(frames);
}

std::string EngineFixture::LoggedProblems() const {
  std::string out;
  for (auto& e : _capture->Entries())
    if (e.type == LogType::Error || e.type == LogType::Exception) out += e.message + "\n";
  return out;
}

}  // namespace engine::testing
