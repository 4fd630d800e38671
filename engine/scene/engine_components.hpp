#pragma once
// Registers the engine's components for scene and template files, with their editor fields:
// colliders, rigid body, renderers, camera, particle system, audio source, animator, canvas and the UI
// elements. docs/scene-files.md lists them. Safe to call more than once.
#include <memory>

#include "engine/scene/component_registry.hpp"

namespace engine {

class Material;
class AnimatorController;

void RegisterEngineComponents(ComponentRegistry& registry = ComponentRegistry::Global());

// Materials written in place: {"name": "Tile", "floats": {"_Fill": 0}, "colors": {"_FirstColor": "#ff0000"}}.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  using Parsed = std::shared_ptr<Material>;
  static Parsed Parse(const JsonReader& r, const ParseContext&);
  static Parsed Resolve(const Parsed& p, const BuildContext&) { return p; }
};

// Animator controllers written in place: {"states": [{"name": "Idle", "length": 1, "loop": true,
// "speed": 1, "speedParameter": "", "events": [{"functionName": "HitPlayEvent", "time": 0.3}]}],
// "floats": [{"name": "RunSpeed", "default": 0}], "defaultState": "Idle"}.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
  using Parsed = std::shared_ptr<const AnimatorController>;
  static Parsed Parse(const JsonReader& r, const ParseContext&);
  static Parsed Resolve(const Parsed& p, const BuildContext&) { return p; }
};

}  // namespace engine
