#include "tests/support/engine_fixture.hpp"

#include "engine/input/input.hpp"

namespace engine::testing {

EngineFixture::EngineFixture() {
  Log::SetSinks({_capture});
  _world = std::make_unique<World>();
  Input::Reset();
  _world->AddPhaseHook(FramePhase::Input, [this] {
    input.NewFrame(Time::FrameCount());
    Input::NewFrame();
  });
}

EngineFixture::~EngineFixture() {
  _world.reset();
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
