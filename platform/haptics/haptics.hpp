#pragma once
// The haptics package: five preset patterns. The local backend records what was played, in order,
// for tests and the event log; a device backend would drive the vibration motor.
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

enum class HapticPattern { Selection, Success, Failure, LightImpact, SoftImpact };

std::string_view HapticPatternName(HapticPattern pattern);

class Haptics {
 public:
  static void Play(HapticPattern pattern);
  static const std::vector<HapticPattern>& Played();
  static void ClearRecording();
  // Called for every pattern played (the --events log).
  static void SetListener(std::function<void(HapticPattern)> listener);
};

}  // namespace platform
