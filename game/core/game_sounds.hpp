#pragma once
// The names of the game's sounds in the resource store (WAV files under resources/Sounds, made by
// scripts/make_sounds.py; docs/audio.md says which plays where), and their loading for code-built
// templates and levels. Template and scene files name the same resources.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace game::GameSounds {

inline constexpr std::string_view Footsteps = "Sounds/Footsteps";        // the player running (looped)
inline constexpr std::string_view Spray = "Sounds/Spray";                // the player painting (looped)
inline constexpr std::string_view Hit = "Sounds/Hit";                    // a blow of the sickle
inline constexpr std::string_view TakeResource = "Sounds/TakeResource";  // an item picked up
inline constexpr std::string_view FlaskBurst = "Sounds/FlaskBurst";      // a thrown flask bursting
inline constexpr std::string_view EnterZone = "Sounds/EnterZone";        // stepping on a pad
inline constexpr std::string_view RefillFlask = "Sounds/RefillFlask";    // a factory filling the flask
inline constexpr std::string_view SetPaint = "Sounds/SetPaint";          // paint poured into a mixer
inline constexpr std::string_view SetResource = "Sounds/SetResource";    // an item fed to a factory
inline constexpr std::string_view Painted = "Sounds/Painted";            // an object fully painted
inline constexpr std::string_view Land = "Sounds/Land";                  // an object landing
inline constexpr std::string_view ResourceGet = "Sounds/ResourceGet";    // an item paid into a buy window
inline constexpr std::string_view OpenZone = "Sounds/OpenZone";          // the next zone opening
inline constexpr std::string_view Rescue = "Sounds/Rescue";              // the rescue object painted
// The ambient loop of level 1, 2 or 3 (other numbers wrap round).
std::string_view Ambient(int level);

// The clip from the resource store; nullptr (the sound is skipped) when the build has no such file.
std::shared_ptr<engine::AudioClip> Load(std::string_view name);

}  // namespace game::GameSounds
