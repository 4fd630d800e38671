#pragma once
// Packets: data assets loaded one after another during start-up, each reporting progress texts; and
// the packet loader that runs them, sends status texts for the splash screen, plays a short haptic
// pulse (unless the user switched vibration off) and raises `allPacketLoaded` when it is done.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/task/task.hpp"
#include "platform/haptics/haptics.hpp"
#include "sdk/foundation/vexo_event_handle.hpp"

namespace vexo {

class VexoPacket : public engine::Asset {
 public:
  VexoEventHandleString handleProgress;
  std::string namePacket;

  virtual engine::Task<void> Load() = 0;
  bool IsLoaded() const { return _loaded; }
  float CurrentProgress() const { return _progress; }
  // Percent; raises "<namePacket>... <value>%" and marks the packet loaded at 100 or more.
  void SetProgress(float value);

  void Read(const engine::JsonReader& r) { r.Field("namePacket", namePacket); }

 protected:
  bool Loaded() const { return _loaded; }
  void SetLoaded(bool loaded) { _loaded = _loaded || loaded; }  // never goes back to false
  float Progress() const { return _progress; }

 private:
  bool _loaded = false;
  float _progress = 0;
};

// A packet that is ready at once: its load is a completed task and reports nothing.
class LoadPacketBundle : public VexoPacket {
 public:
  engine::Task<void> Load() override { return engine::Task<void>::Completed(); }
};

// A parameterless event with persistent and run-time listeners.
class VexoEvent {
 public:
  using Listener = std::function<void()>;
  uint64_t AddListener(Listener l) {
    _listeners.push_back({_next, std::move(l)});
    return _next++;
  }
  void RemoveListener(uint64_t id) { std::erase_if(_listeners, [&](const auto& e) { return e.first == id; }); }
  size_t ListenerCount() const { return _listeners.size(); }
  void Invoke() {
    auto copy = _listeners;
    for (auto& [id, l] : copy) l();
  }

 private:
  std::vector<std::pair<uint64_t, Listener>> _listeners;
  uint64_t _next = 1;
};

class VexoPacketLoader : public engine::Asset, public std::enable_shared_from_this<VexoPacketLoader> {
 public:
  int timeDelayMs = 100;  // scaled milliseconds before the packets and before the completion event
  bool enabledFeedback = true;
  std::string soundFeedback;  // read by nothing
  platform::HapticPattern hapticTypes = platform::HapticPattern::LightImpact;
  VexoEventHandleString handleGlobalProgressState;
  VexoEvent allPacketLoaded;
  std::vector<std::shared_ptr<VexoPacket>> packets;

  static constexpr const char* ResourceName = "VexoPacketLoader";

  // Main thread: "Start Loaded Pack", "Проверка обновлений...", then the body on the thread pool.
  void LoadPacket();
  void Read(const engine::JsonReader& r);

 private:
  void Loader();
  void UpdateState(const std::string& state);
  void UserFeedback();
  // The loading body; runs from its first wait on the main thread. Keeps the loader alive.
  static engine::Task<void> Body(std::shared_ptr<VexoPacketLoader> self);
};

}  // namespace vexo
