#pragma once
// Knows which phase of which frame is running, for tests of where continuations resume. Make it before
// the schedulers so that its hooks run first within each phase.
#include <array>
#include <string>
#include <utility>

#include "engine/core/world.hpp"

namespace engine::testing {

class FrameProbe {
 public:
  explicit FrameProbe(World& world) : _world(world) {
    const std::array<std::pair<FramePhase, const char*>, 10> phases{{
        {FramePhase::Input, "Input"},
        {FramePhase::SceneOperations, "SceneOperations"},
        {FramePhase::FixedStepBegin, "FixedStepBegin"},
        {FramePhase::PhysicsSimulation, "PhysicsSimulation"},
        {FramePhase::FixedStepEnd, "FixedStepEnd"},
        {FramePhase::UpdateBegin, "UpdateBegin"},
        {FramePhase::UpdateEnd, "UpdateEnd"},
        {FramePhase::LateUpdateEnd, "LateUpdateEnd"},
        {FramePhase::Render, "Render"},
        {FramePhase::EndOfFrame, "EndOfFrame"},
    }};
    for (auto [phase, name] : phases) world.AddPhaseHook(phase, [this, n = name] { _phase = n; });
  }
  // "<frame>:<phase>"
  std::string Where() const { return std::to_string(_world.Time().frameCount) + ":" + _phase; }

 private:
  World& _world;
  const char* _phase = "Outside";
};

}  // namespace engine::testing
