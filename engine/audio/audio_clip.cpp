#include "engine/audio/audio_clip.hpp"

#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string clipName, float lengthSeconds) : length(lengthSeconds) { name = std::move(clipName); }

void AudioClip::Read(const JsonReader& r) {
  r.Field("length", length);
  if (!std::isfinite(length) || length < 0) r.Member("length").Fail("a clip length is a finite number of seconds, 0 or more");
}

}  // namespace engine
