#pragma once
// The global audio switch: pausing it holds every audio source where it is (each still reports that
// it is playing) until it is resumed. The pause belongs to the current world.
//
// The audio clock is the world's scaled game time less the time spent paused: sources measure their
// progress on it, so a sound stands still while audio is paused and while the time scale is 0.
namespace engine {

class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
  // Seconds on the audio clock of the current world.
  static double AudioTime();
};

}  // namespace engine
