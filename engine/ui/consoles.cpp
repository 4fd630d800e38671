#include "engine/ui/consoles.hpp"

#include <fmt/format.h>

namespace engine {

void FpsCounter::OnFrameUpdate() {
  _elapsed += Time::UnscaledDeltaTime();
  ++_frames;
  if (_elapsed < 0.5f) return;
  _fps = static_cast<float>(_frames) / _elapsed;
  _elapsed = 0;
  _frames = 0;
  if (Text* text = GetComponent<Text>()) text->SetText(fmt::format("{:.0f} FPS", _fps));
}

struct DebugConsole::Sink : ILogSink {
  mutable std::mutex mutex;
  std::deque<std::string> lines;
  size_t capacity = 50;
  void Write(const LogEntry& entry) override {
    std::lock_guard lock(mutex);
    lines.push_back(entry.message);
    while (lines.size() > capacity) lines.pop_front();
  }
};

std::deque<std::string> DebugConsole::Lines() const {
  if (!_sink) return {};
  std::lock_guard lock(_sink->mutex);
  return _sink->lines;
}

void DebugConsole::OnActivated() {
  if (!_sink) _sink = std::make_shared<Sink>();
  _sink->capacity = capacity;
  Log::AddSink(_sink);
}

void DebugConsole::OnDeactivated() {
  if (_sink) Log::RemoveSink(_sink);
}

Prefab FpsConsolePrefab() {
  return {kFpsConsolePrefabName, [](GameObject& root) {
            root.AddComponent<Text>();
            root.AddComponent<FpsCounter>();
          }};
}

Prefab DebugConsolePrefab() {
  return {kDebugConsolePrefabName, [](GameObject& root) { root.AddComponent<DebugConsole>(); }};
}

}  // namespace engine
