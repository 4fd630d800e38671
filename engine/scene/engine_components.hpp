#pragma once
// Registers the engine's components for scene and template files, with their editor fields:
// colliders, rigid body, renderers, camera, particle system, audio source, animator, canvas and the UI
// elements. docs/scene-files.md lists them. Safe to call more than once.
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/scene/component_registry.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

class Material;
class Mesh;
class AnimatorController;

void RegisterEngineComponents(ComponentRegistry& registry = ComponentRegistry::Global());

// For a field read in place (a record of a component): refuses a value that is not an object, and
// any key of it that is not one of `keys`, naming the field ("unknown field").
void CheckKeys(const JsonReader& r, std::initializer_list<std::string_view> keys);

// Materials written in place: {"name": "Tile", "shader": "Dissolve", "floats": {"_Fill": 0},
// "colors": {"_Color": "#66aa44"}}; the shader is one the render backend knows (engine/render/renderer.hpp),
// "Lit" when absent.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  using Parsed = std::shared_ptr<Material>;
  static Parsed Parse(const JsonReader& r, const ParseContext&);
  static Parsed Resolve(const Parsed& p, const BuildContext&) { return p; }
};

// Meshes: a primitive's name ("Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad") or
// parts in place: {"parts": [{"shape": "Cylinder", "position": [0, 1, 0], "rotation": [0, 0, 0],
// "scale": [0.2, 0.5, 0.2], "slot": 0}, {"shape": "Sphere", "position": [0, 2, 0], "slot": 1}]}.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  using Parsed = std::shared_ptr<Mesh>;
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

// A UI animator's sprite swap: {"parameter": "Enabled", "image": "<id of an Image>", "true": "<sprite>",
// "false": "<sprite>"}.
template <>
struct FieldCodec<UiAnimator::SpriteSwap> {
  struct Parsed {
    std::string parameter;
    FieldCodec<Ref<Image>>::Parsed image;
    std::shared_ptr<Sprite> whenTrue, whenFalse;
  };
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static UiAnimator::SpriteSwap Resolve(const Parsed& p, const BuildContext& b);
};

}  // namespace engine
