#pragma once
// A particle effect. Headless, nothing is emitted or drawn: the system is "playing" from `Play` until
// `duration` seconds of scaled game time have passed (a looping one until `Stop`). With `playOnAwake`
// it starts on each activation; deactivating its object stops it. Main thread only.
#include "engine/core/component.hpp"

namespace engine {

class ParticleSystem : public Component {
 public:
  float duration = 5;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = true;

  // Starts from the beginning (again, when it was playing). An inactive system does not start.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds since Play (within `duration` when looping).
  float Time() const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  double Elapsed() const;

  bool _playing = false;
  double _startTime = 0;
};

}  // namespace engine
