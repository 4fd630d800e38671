#pragma once
// The mixer: turns the playing audio sources of a world into sound, in game time.
//
// At the start of each frame (its input phase) the mixer renders the time since the previous frame:
// output frames [n(u_prev), n(u_now)) where n(u) = round(u × sampleRate) and u is the world's
// unscaled time, from the sources as the previous frame left them. So a source started in a frame is
// heard from that frame's time on, a stopped one is silent from the time of the frame that stopped
// it, and a run stepped with a fixed dt gives the same samples every time. While the listener is
// paused the mix is silence (and the sources stand still on the audio clock); the listener's volume
// scales the whole mix.
//
// Each source adds its clip, resampled by linear interpolation to the output rate and by its pitch,
// times its volume (0..1); a mono clip goes to every output channel. The sum passes a soft limiter
// (straight up to 0.75 of full scale, then bending towards full scale without reaching it), so loud
// sources together never clip and louder stays louder, and is written as 16-bit samples to every
// output.
//
// One mixer per world (a world service), made on first use; outputs are added by the application
// (a WAV file, the sound device). Without outputs it still keeps track of the sources but renders
// nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

namespace engine {

struct AudioFormat {
  int sampleRate = 44100;  // frames per second
  int channels = 2;        // 1 or 2
};

// Where the mix goes. Each Write continues the previous one without a gap; a Write that throws
// drops the output from the mix (one error in the log).
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  virtual void Write(std::span<const int16_t> interleaved) = 0;
  // The run is over: finish what was written (a file patches its header). Called once.
  virtual void Close() {}
};

class AudioMixer final : public IWorldService {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer() override;  // closes the outputs
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer of the current world.
  static AudioMixer& Current();

  const AudioFormat& Format() const { return _format; }
  // Before the first output only (std::logic_error afterwards); channels 1 or 2, rate 8 kHz..192 kHz.
  void SetFormat(AudioFormat format);
  // The output receives the mix from the mixer's current frame on.
  void AddOutput(std::shared_ptr<IAudioOutput> output);
  // Closes every output (each once) and forgets them.
  void CloseOutputs();
  // Outputs dropped because a write failed (a full disk): what they received is incomplete.
  size_t DroppedOutputs() const { return _droppedOutputs; }

  // Renders the mix up to unscaled time `unscaledTime` (seconds); earlier times do nothing. The frame
  // loop calls it with the frame's time; tests and benchmarks may call it directly.
  void MixUntil(double unscaledTime);

  int64_t FramesMixed() const { return _framesMixed; }  // output frames since the world began
  size_t TrackedSources() const { return _sources.size(); }

  // Called by AudioSource::Play: the source is mixed while it plays.
  void Track(AudioSource& source);

 private:
  void Render(int64_t frames, double audioTimeAtStart, bool silent);
  void Prune();

  World& _world;
  World::HookId _hook = 0;
  AudioFormat _format;
  std::vector<std::shared_ptr<IAudioOutput>> _outputs;
  size_t _droppedOutputs = 0;
  std::vector<Ref<AudioSource>> _sources;  // in order of their first play
  int64_t _framesMixed = 0;
  std::vector<float> _sum;       // one block, interleaved
  std::vector<int16_t> _pcm;     // the same block, limited and quantised
};

}  // namespace engine
