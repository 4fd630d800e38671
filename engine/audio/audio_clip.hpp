#pragma once
// A sound asset. Headless, a clip is its name and its length; a device backend would add the samples.
//
// JSON: {"length": 1.25} (seconds, finite, 0 or more). Loaded by name through the resource store:
// `Resources::Load<AudioClip>("Sounds/Hit")`.
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  AudioClip(std::string clipName, float lengthSeconds);

  float length = 0;  // seconds of playback at pitch 1

  // A negative or non-finite length is an AssetFormatError naming the file and the field "length".
  void Read(const JsonReader& r);
};

}  // namespace engine
