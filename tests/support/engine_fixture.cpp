#include "tests/support/engine_fixture.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/core/run_state.hpp"
#include "engine/input/input.hpp"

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
  ResetRunState();  // a test starts as a fresh process does, whatever ran before it in this one
  Log::SetSinks({_capture});
  ApplicationSettings settings;
  settings.persistentDataPath = _data.Path();
  Application::Configure(settings);
  _world = std::make_unique<World>();
  _world->SetDeterministic(true);
  _world->AddPhaseHook(FramePhase::Input, [this] {
    input.NewFrame(Time::FrameCount());
    Input::NewFrame();
  });
}

EngineFixture::~EngineFixture() {
  _world.reset();
  // Everything the run kept in the process goes, each store forgetting its own (engine/core/run_state.hpp):
  // the next test starts as a fresh process does.
  ResetRunState();
  Log::ResetSinks();  // the capture this fixture put in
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
