#pragma once
// The engine's two on-screen consoles, as templates a build can name: an FPS display and a debug
// console that keeps the latest log lines. Headless they keep their text for code and tests to read.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

// Frames per second over unscaled time, shown in a Text on the same object, refreshed twice a second.
class FpsCounter : public Component {
 public:
  float Fps() const { return _fps; }

 protected:
  void OnFrameUpdate() override;

 private:
  float _fps = 0;
  float _elapsed = 0;
  int _frames = 0;
};

// Keeps the latest `capacity` log lines while active (any thread may log).
class DebugConsole : public Component {
 public:
  size_t capacity = 50;
  std::deque<std::string> Lines() const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  struct Sink;
  std::shared_ptr<Sink> _sink;
};

inline constexpr const char* kFpsConsolePrefabName = "[Vexo] FpsConsole";
inline constexpr const char* kDebugConsolePrefabName = "[Vexo] DebugConsole";
Prefab FpsConsolePrefab();
Prefab DebugConsolePrefab();

}  // namespace engine
