#include "engine/ui/consoles.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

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

// The latest lines in a ring of texts that keep their room: a line written over the oldest allocates
// nothing unless it is longer than every line that slot has held.
struct DebugConsole::Sink : ILogSink {
  static constexpr size_t kLineRoom = 128;

  mutable std::mutex mutex;
  std::vector<std::string> ring;
  size_t oldest = 0;
  size_t count = 0;

  void Write(const LogEntry& entry) override {
    std::lock_guard lock(mutex);
    if (ring.empty()) return;
    ring[(oldest + count) % ring.size()].assign(entry.message);
    if (count < ring.size()) ++count;
    else oldest = (oldest + 1) % ring.size();
  }
  std::deque<std::string> Lines() const {
    std::lock_guard lock(mutex);
    std::deque<std::string> lines;
    for (size_t i = 0; i < count; ++i) lines.push_back(ring[(oldest + i) % ring.size()]);
    return lines;
  }
  // Keeps the latest `capacity` lines (all when fewer), every slot with its room taken.
  void SetCapacity(size_t capacity) {
    std::lock_guard lock(mutex);
    if (capacity == ring.size()) return;
    std::vector<std::string> next(capacity);
    for (auto& line : next) line.reserve(kLineRoom);
    const size_t kept = std::min(count, capacity);
    for (size_t i = 0; i < kept; ++i) next[i] = std::move(ring[(oldest + count - kept + i) % ring.size()]);
    ring = std::move(next);
    oldest = 0;
    count = kept;
  }
};

std::deque<std::string> DebugConsole::Lines() const {
  if (!_sink) return {};
  return _sink->Lines();
}

void DebugConsole::OnActivated() {
  if (!_sink) _sink = std::make_shared<Sink>();
  _sink->SetCapacity(capacity);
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
