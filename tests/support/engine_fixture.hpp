#pragma once
// The engine test fixture: a fresh world, a fixed dt, a log capture, and stepping by frames or seconds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/sinks.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine::testing {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;
  // Destroys the world (running its objects' hooks) while the test's own members still exist.
  void TearDown() override;

  // Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1);
  // Runs the whole frames that fit in `seconds`.
  void StepSeconds(double seconds);

  World& GetWorld() { return *_world; }
  SceneManager& Scenes() { return _world->GetService<SceneManager>(); }
  CaptureSink& LogCapture() { return *_capture; }
  // Errors and exceptions written so far, one string each (for EXPECT messages).
  std::string LoggedProblems() const;

  float dt = 0.02f;  // one physics step per frame
  InputScript input;  // scripted input, applied at its frame numbers

 private:
  std::shared_ptr<CaptureSink> _capture = std::make_shared<CaptureSink>();
  std::unique_ptr<World> _world;
};

// A shared journal for hook-recording test components.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  void Clear() { lines.clear(); }
};

}  // namespace engine::testing
