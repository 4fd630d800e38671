#pragma once
// Frame time of the current world. Seconds throughout.
namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled, this frame (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0;  // this frame, before the time scale
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long
  double time = 0;                       // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;  // real seconds as given to the loop
  double fixedAccumulator = 0;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values become 0
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double CurrentTime();  // scaled seconds since start
  static double UnscaledTime();
  static double FixedTime();
  static double RealtimeSinceStartup();
  static int FrameCount();
  static bool InFixedStep();
};

}  // namespace engine
