#pragma once
// The engine test fixture: a fresh world, a fixed dt, a log capture, and stepping by frames or seconds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/sinks.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine::testing {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The repository's assets folder: VEXO_TEST_ASSETS when set, otherwise the source tree's, so a test
// binary run directly finds the shipped files as under ctest.
std::filesystem::path AssetsFolder();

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

  // Saves and preferences of the test live here (the persistent data folder), never in the user's.
  const std::filesystem::path& DataFolder() const { return _data.Path(); }

  float dt = 0.02f;  // one physics step per frame
  InputScript input;  // scripted input, applied at its frame numbers

 private:
  TempDir _data;
  std::shared_ptr<CaptureSink> _capture = std::make_shared<CaptureSink>();
  std::unique_ptr<World> _world;
};

// A world made in storage the test owns and destroyed with the helper, so the next one made in the same
// storage has exactly the address of the last: a store that knows a world by its address takes the
// new world for the old one (an allocator that reuses a freed block at once does the same).
class WorldInStorage {
 public:
  explicit WorldInStorage(void* storage) : _world(*new (storage) World()) { _world.SetDeterministic(true); }
  ~WorldInStorage() { _world.~World(); }
  WorldInStorage(const WorldInStorage&) = delete;
  WorldInStorage& operator=(const WorldInStorage&) = delete;
  World& Get() { return _world; }
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) _world.Step(dt);
  }

  // Storage for one world at a time.
  struct Storage {
    alignas(World) unsigned char bytes[sizeof(World)];
  };

 private:
  World& _world;
};

// A shared journal for hook-recording test components.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  void Clear() { lines.clear(); }
};

}  // namespace engine::testing
