/*
 * Keeps the played haptic patterns and one listener in process-wide state behind a mutex. Play
 * adds to a bounded list and to the service recording, then tells the listener. A run reset
 * empties the list and drops the listener.
 */
#include "platform/haptics/haptics.hpp"

#include <mutex>

#include "engine/core/run_state.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {
namespace {
struct State {
  std::mutex mutex;
  std::vector<HapticPattern> played;
  std::function<void(HapticPattern)> listener;
  ServiceRecorder recording{"haptics"};
};
State& S() {
  static State s;
  return s;
}

// What was played and who listens belong to one run.
const bool kForgottenWithTheRun = engine::OnResetRunState([] {
  std::lock_guard lock(S().mutex);
  S().played.clear();
  S().listener = nullptr;
});

}  // namespace

std::string_view HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::SoftImpact: return "SoftImpact";
  }
  return "Unknown";
}

void Haptics::Play(HapticPattern pattern) {
  std::function<void(HapticPattern)> listener;
  {
    std::lock_guard lock(S().mutex);
    // The push below comes before the trim, so the list briefly holds kKeptEntries + 1; taking
    // that room once means later plays never reallocate.
    if (S().played.capacity() <= ServiceRecorder::kKeptEntries) S().played.reserve(ServiceRecorder::kKeptEntries + 1);
    S().played.push_back(pattern);
    if (S().played.size() > ServiceRecorder::kKeptEntries) S().played.erase(S().played.begin());
    S().recording.CallPlain("Play", {{"pattern", HapticPatternName(pattern)}}, "played");
    // Copied under the lock but called after its release: the mutex is not recursive, so a
    // listener calling back into Haptics would otherwise lock it twice.
    listener = S().listener;
  }
  if (listener) listener(pattern);
}

const std::vector<HapticPattern>& Haptics::Played() { return S().played; }

void Haptics::ClearRecording() {
  std::lock_guard lock(S().mutex);
  // Empties only the pattern list; the service recording keeps its entries.
  S().played.clear();
}

void Haptics::SetListener(std::function<void(HapticPattern)> listener) {
  std::lock_guard lock(S().mutex);
  S().listener = std::move(listener);
}

}  // namespace platform
