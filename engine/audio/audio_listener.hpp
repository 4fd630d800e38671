#pragma once
// The ears of the world: the global audio pause and the master volume. Pausing holds every audio
// source where it is (each still reports that it is playing) until it is resumed. Both belong to the
// current world.
//
// The audio clock is the world's unscaled time less the time spent paused: sources measure their
// progress on it, so a sound stands still while audio is paused, and plays on while the time scale is
// 0 (a game that stops time for a menu pauses audio too when it wants silence).
namespace engine {

class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
  // The master volume of the mix, 0..1 (values outside are clamped; default 1).
  static void SetVolume(float volume);
  static float Volume();
  // Seconds on the audio clock of the current world.
  static double AudioTime();
};

}  // namespace engine
