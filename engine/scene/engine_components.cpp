/*
 * Teaches the scene and template loader which engine components a JSON file may name and how each
 * field's value becomes a C++ value. A registration function fills a ComponentRegistry with type
 * names, enum spellings and field targets; the loader finds a type there, parses its fields while
 * reading the file, and applies them once the file's objects exist. Codecs for materials, meshes
 * and animator controllers build the finished object while parsing and later hand out the same
 * pointer. A sprite swap works in two steps, because it refers to an object that exists only
 * during a build. Bad input is reported through the JsonReader at hand, so that the message names
 * the field at fault.
 */
#include "engine/scene/engine_components.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

// Matches keys exactly, case included, and stops at the first unknown one: {"name": "Idle",
// "lenght": 2} read as a state fails at "lenght" instead of quietly keeping the default length. A
// key that is missing goes unnoticed here; the readers deal with that themselves.
void CheckKeys(const JsonReader& r, std::initializer_list<std::string_view> keys) {
  // Must come before the loop: key() of a nlohmann iterator works only on objects, and on an array
  // it would throw an error that does not name the field.
  if (!r.Value().is_object()) r.FailExpected("object");
  for (auto it = r.Value().begin(); it != r.Value().end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) r.Member(it.key()).Fail("unknown field");
}

namespace {

// The spec structs hold the JSON form of an animator controller until the controller's Parse
// copies them into the engine's own types. Their member initializers are the defaults of the file
// format, so changing one changes what existing files mean.
struct EventSpec {
  std::string functionName, stringParameter;
  float time = 0, floatParameter = 0;
  int intParameter = 0;
  void Read(const JsonReader& r) {
    CheckKeys(r, {"functionName", "time", "stringParameter", "floatParameter", "intParameter"});
    // Member is used for a key that has to be there; the keys below go through Field and keep
    // their initial values when left out.
    r.Member("functionName").Read(functionName);
    r.Field("time", time);
    r.Field("stringParameter", stringParameter);
    r.Field("floatParameter", floatParameter);
    r.Field("intParameter", intParameter);
  }
};
// A state given only a name lasts 1, runs at speed 1, loops, and has no events and no speed
// parameter.
struct StateSpec {
  std::string name, speedParameter;
  float length = 1, speed = 1;
  bool loop = true;
  std::vector<EventSpec> events;
  void Read(const JsonReader& r) {
    CheckKeys(r, {"name", "length", "loop", "speed", "speedParameter", "events"});
    r.Member("name").Read(name);
    r.Field("length", length);
    r.Field("loop", loop);
    r.Field("speed", speed);
    r.Field("speedParameter", speedParameter);
    // Each element is read by EventSpec::Read, so an unknown key inside an event is refused as
    // strictly as one in the state itself.
    r.Field("events", events);
  }
};
// The JSON key is "default", which is a C++ keyword, hence the different member name.
struct FloatSpec {
  std::string name;
  float value = 0;
  void Read(const JsonReader& r) {
    CheckKeys(r, {"name", "default"});
    r.Member("name").Read(name);
    r.Field("default", value);
  }
};
}  // namespace

// Padding: {"left": 40, "right": 40, "top": 40, "bottom": 40}, any of them left out is 0.
void ReadJson(const JsonReader& r, RectOffset& out) {
  // Nothing here writes a zero: a side left out keeps what `out` held, so the 0 depends on the
  // caller passing a fresh RectOffset.
  CheckKeys(r, {"left", "right", "top", "bottom"});
  r.Field("left", out.left);
  r.Field("right", out.right);
  r.Field("top", out.top);
  r.Field("bottom", out.bottom);
}

// A JSON null gives a null pointer rather than a default material. Anything else must be an
// object, and its material is complete on return, since Resolve only passes the pointer on.
std::shared_ptr<Material> FieldCodec<std::shared_ptr<Material>>::Parse(const JsonReader& r, const ParseContext&) {
  if (r.Value().is_null()) return nullptr;
  CheckKeys(r, {"name", "shader", "floats", "colors"});
  auto m = std::make_shared<Material>();
  r.Field("name", m->name);
  r.Field("shader", m->shader);
  // The names are compared with their case, so "lit" is refused. The error message below spells
  // out the same list by hand; a new shader has to be added in both places.
  static const char* const kShaders[] = {"Lit", "Paint", "Liquid", "Dissolve", "Unlit", "Sprite"};
  // Checked after the field is read, so a material without "shader" is tested by its default name,
  // which must therefore stay in the list.
  if (std::find(std::begin(kShaders), std::end(kShaders), m->shader) == std::end(kShaders))
    r.Member("shader").Fail("unknown shader '" + m->shader + "' (one of: Lit, Paint, Liquid, Dissolve, Unlit, Sprite)");
  // Property names are free: any key is passed to SetFloat, and no list of a shader's properties
  // is consulted here.
  std::map<std::string, float> floats;
  r.Field("floats", floats);
  for (const auto& [k, v] : floats) m->SetFloat(k, v);
  // Colors are walked by hand because each value goes through ReadColor. Taking the reader from
  // colors.Member keeps the property's name in the message when a color is malformed.
  if (r.Has("colors")) {
    JsonReader colors = r.Member("colors");
    if (!colors.Value().is_object()) colors.FailExpected("object");
    for (auto it = colors.Value().begin(); it != colors.Value().end(); ++it)
      m->SetColor(it.key(), detail::ReadColor(colors.Member(it.key())));
  }
  return m;
}

namespace {
// Serves both spellings of a mesh, the bare name and the "shape" of a part, so the two accept the
// same names and fail with the same message.
PrimitiveType ReadShape(const JsonReader& r) {
  if (!r.Value().is_string()) r.FailExpected("primitive name");
  PrimitiveType type{};
  if (!TryParsePrimitiveType(r.Value().get<std::string>(), type))
    r.Fail("unknown primitive '" + r.Value().get<std::string>() +
           "' (one of: Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad)");
  return type;
}
}  // namespace

// Accepts three forms: null for no mesh, a string for a single primitive, and an object with a
// list of parts. "Box" takes the string path, while {"parts": [{"shape": "Box"}]} builds a Mesh
// holding one part.
std::shared_ptr<Mesh> FieldCodec<std::shared_ptr<Mesh>>::Parse(const JsonReader& r, const ParseContext& c) {
  if (r.Value().is_null()) return nullptr;
  // Has to precede CheckKeys, which refuses anything that is not an object.
  if (r.Value().is_string()) return Mesh::Primitive(ReadShape(r));
  CheckKeys(r, {"name", "parts"});
  auto mesh = std::make_shared<Mesh>();
  r.Field("name", mesh->name);
  // The key is needed in the object form, but an empty array passes and gives a mesh without
  // parts.
  JsonReader parts = r.Member("parts");
  if (!parts.Value().is_array()) parts.FailExpected("array");
  for (size_t i = 0; i < parts.Value().size(); ++i) {
    JsonReader p = parts.Element(i);
    CheckKeys(p, {"shape", "position", "rotation", "scale", "slot"});
    MeshPart part;
    part.shape = ReadShape(p.Member("shape"));
    // The Has guards leave MeshPart's own initial position, rotation and scale in place when a key
    // is absent.
    if (p.Has("position")) part.position = FieldCodec<Vector3>::Parse(p.Member("position"), c);
    if (p.Has("rotation")) part.rotation = FieldCodec<Quaternion>::Parse(p.Member("rotation"), c);
    if (p.Has("scale")) part.scale = FieldCodec<Vector3>::Parse(p.Member("scale"), c);
    // Read as a signed int so that a negative slot is still visible to the range check; cast to
    // size_t first, -1 would become a huge index. Slots 0 and 15 pass, 16 fails. An absent slot is
    // 0 and passes, so the failing branch is reached only when the key exists.
    int slot = 0;
    p.Field("slot", slot);
    if (slot < 0 || slot > 15) p.Member("slot").Fail("a material slot from 0 to 15");
    part.slot = static_cast<size_t>(slot);
    mesh->parts.push_back(part);
  }
  return mesh;
}

// Works in two stages: the whole JSON is read into specs first, then the controller is filled
// through its own Add and Set methods. Those report bad data as std::invalid_argument, which knows
// nothing of the file, so each call is wrapped to turn the error into one naming the JSON element.
std::shared_ptr<const AnimatorController> FieldCodec<std::shared_ptr<const AnimatorController>>::Parse(
    const JsonReader& r, const ParseContext&) {
  if (r.Value().is_null()) return nullptr;
  CheckKeys(r, {"states", "floats", "defaultState"});
  std::vector<StateSpec> states;
  std::vector<FloatSpec> floats;
  std::string defaultState;
  r.Field("states", states);
  r.Field("floats", floats);
  r.Field("defaultState", defaultState);
  auto c = std::make_shared<AnimatorController>();
  for (size_t i = 0; i < states.size(); ++i) {
    // States go in before the floats, so while AddState runs the controller does not yet hold the
    // float that speedParameter names. A check of that name would have to come after both loops.
    AnimatorState s{.name = states[i].name, .length = states[i].length, .loop = states[i].loop,
                    .speed = states[i].speed, .speedParameter = states[i].speedParameter};
    for (const auto& e : states[i].events)
      s.events.push_back({.functionName = e.functionName, .time = e.time, .stringParameter = e.stringParameter,
                          .floatParameter = e.floatParameter, .intParameter = e.intParameter});
    try {
      c->AddState(std::move(s));
    } catch (const std::invalid_argument& e) {
      // Specs keep the order of the JSON array, so index i is also the element's place in the
      // file: a fault in the third state is reported at element 2 of "states".
      r.Member("states").Element(i).Fail(e.what());
    }
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    try {
      c->AddFloat(floats[i].name, floats[i].value);
    } catch (const std::invalid_argument& e) {
      r.Member("floats").Element(i).Fail(e.what());
    }
  }
  // Set last, because the state it names must have been added. A missing key and an empty string
  // are treated alike: the controller is left with whatever default it has by itself.
  if (!defaultState.empty()) {
    try {
      c->SetDefaultState(defaultState);
    } catch (const std::invalid_argument& e) {
      r.Member("defaultState").Fail(e.what());
    }
  }
  return c;
}

// Runs while the file is read, before its objects are made, so the image stays in the codec's
// parsed form. The sprites need no object of the scene and are already final here.
FieldCodec<UiAnimator::SpriteSwap>::Parsed FieldCodec<UiAnimator::SpriteSwap>::Parse(const JsonReader& r, const ParseContext& c) {
  CheckKeys(r, {"parameter", "image", "true", "false"});
  Parsed p;
  r.Member("parameter").Read(p.parameter);
  // The context is passed on because it can tell which component types the object of a given id
  // carries, though no such object has been built yet.
  p.image = FieldCodec<Ref<Image>>::Parse(r.Member("image"), c);
  // A side left out stays a null sprite pointer; neither key is required.
  r.Field("true", p.whenTrue);
  r.Field("false", p.whenFalse);
  return p;
}

// Runs during a build, when the id can be turned into a real Image. The parsed value is const and
// its members are copied, since one template document can be built many times. The braces fill
// SpriteSwap by position: exchanging its two sprite members would still compile but swap the
// pictures.
UiAnimator::SpriteSwap FieldCodec<UiAnimator::SpriteSwap>::Resolve(const Parsed& p, const BuildContext& b) {
  return {p.parameter, FieldCodec<Ref<Image>>::Resolve(p.image, b), p.whenTrue, p.whenFalse};
}

// The strings here are the file format: renaming one breaks files that use it, while the C++
// member behind it can change freely. A field's target is a data member, a setter or a lambda.
// Fields are applied in the order the loader met them in the JSON object, which nlohmann::json
// sorts by key, not in the order registered here. On a template instance a setter can run twice on
// one component, first with the template's value and then with the instance's.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.RegisterEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                    {"SolidColor", CameraClearFlags::SolidColor},
                                    {"Depth", CameraClearFlags::Depth},
                                    {"Nothing", CameraClearFlags::Nothing}});
  r.RegisterEnum<CapsuleCollider::Direction>(
      {{"X", CapsuleCollider::Direction::X}, {"Y", CapsuleCollider::Direction::Y}, {"Z", CapsuleCollider::Direction::Z}});
  r.RegisterEnum<RigidbodyConstraints>({{"None", RigidbodyConstraints::None},
                                        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                        {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                        {"FreezeAll", RigidbodyConstraints::FreezeAll}});
  r.RegisterEnum<AnimatorUpdateMode>({{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
  r.RegisterEnum<ImageType>({{"Simple", ImageType::Simple},
                             {"Sliced", ImageType::Sliced},
                             {"Tiled", ImageType::Tiled},
                             {"Filled", ImageType::Filled}});

  // Physics.
  r.Register<BoxCollider>("BoxCollider")
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  r.Register<SphereCollider>("SphereCollider")
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  r.Register<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  r.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("constraints", &Rigidbody::constraints);

  // Rendering.
  r.Register<MeshRenderer>("MeshRenderer").Field("materials", &Renderer::SetSharedMaterials);
  // The key is "mesh" although the member is sharedMesh; its value goes through the mesh codec
  // above, so a primitive's name or a list of parts will do.
  r.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);
  r.RegisterEnum<LightShadows>({{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  r.Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
  r.Register<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("lineHeight", &TextMesh::lineHeight);
  // The materials go through the setter of the base class Renderer, the same one MeshRenderer
  // uses, so both read materials alike.
  r.Register<SpriteRenderer>("SpriteRenderer")
      .Field("materials", &Renderer::SetSharedMaterials)
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size);
  r.Register<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::SetPriority)
      .Field("follow", &VirtualCamera::SetFollow)
      .Field("lookAt", &VirtualCamera::SetLookAtTarget)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
  r.Register<CameraBrain>("CameraBrain").Field("defaultBlend", &CameraBrain::defaultBlend);
  // Four fields go through setters and the other four are written straight into members, so no
  // Camera code runs when those are loaded.
  r.Register<Camera>("Camera")
      .Field("backgroundColor", &Camera::SetBackgroundColor)
      .Field("clearFlags", &Camera::SetClearFlags)
      .Field("depth", &Camera::SetDepth)
      .Field("orthographic", &Camera::SetOrthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographicSize", &Camera::orthographicSize);
  // SceneDocument::Build holds back hooks until the fields are applied, so values such as
  // playOnAwake are in place before a scene's hooks run.
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravityModifier", &ParticleSystem::gravityModifier);

  // Sound and animation.
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  // By key order "controller" comes before the other three fields, so SetController must not count
  // on speed, updateMode or keepStateOnDisable from the file being set yet.
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::SetController)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);

  // UI.
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
  r.RegisterEnum<CanvasScaler::ScaleMode>({{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                           {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  r.RegisterEnum<CanvasScaler::ScreenMatchMode>({{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                                 {"Expand", CanvasScaler::ScreenMatchMode::Expand}});
  r.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field<float, CanvasScaler>("matchWidthOrHeight", [](CanvasScaler& s, float v) {
        // Both ends are allowed: 0, 0.5 and 1 pass, 1.5 throws. The lambda needs the component, so
        // this runs while building, not while parsing; the builder's Apply catches the exception
        // and adds the file, object and field to this short text.
        if (v < 0 || v > 1) throw std::invalid_argument("from 0 (width) to 1 (height)");
        s.matchWidthOrHeight = v;
      });
  r.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::SetAlpha)
      .Field("interactable", &CanvasGroup::SetInteractable)
      .Field("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  // Key order makes the calls anchorMax, anchorMin, anchoredPosition, pivot, sizeDelta. A setter
  // here that adjusts another of these values would have its result overwritten by, or mixed with,
  // the later ones.
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::SetAnchorMin)
      .Field("anchorMax", &RectTransform::SetAnchorMax)
      .Field("pivot", &RectTransform::SetPivot)
      .Field("sizeDelta", &RectTransform::SetSizeDelta)
      .Field("anchoredPosition", &RectTransform::SetAnchoredPosition);
  // With all keys given, fillAmount is applied before sprite and type, so SetFillAmount has to
  // accept a value while the image still has its earlier type.
  r.Register<Image>("Image")
      .Field("sprite", &Image::SetSprite)
      .Field("color", &Image::SetColor)
      .Field("type", &Image::SetType)
      .Field("fillAmount", &Image::SetFillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("raycastTarget", &Image::raycastTarget);
  r.Register<Text>("Text")
      .Field("text", &Text::SetText)
      .Field("color", &Text::SetColor)
      .Field("raycastTarget", &Text::raycastTarget);
  r.Register<TextFont>("TextFont").Field("font", &TextFont::font);
  // The calls are put on the button's event by AddTo instead of being assigned over it. When an
  // instance gives onClick for a button its template already has, the template's own calls were
  // handed to that event first.
  r.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field<PersistentCalls, Button>("onClick", [](Button& b, const PersistentCalls& calls) { calls.AddTo(b.onClick); });
  // Each swap passes through the SpriteSwap codec above, so its image may be any object of the
  // same file, even one written later.
  r.Register<UiAnimator>("UiAnimator").Field("spriteSwaps", &UiAnimator::spriteSwaps);

  // Layout.
  r.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
  r.RegisterEnum<GridLayoutGroup::Constraint>({{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                               {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                               {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
  r.RegisterEnum<ContentSizeFitter::FitMode>({{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                              {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
  // Adds the seven fields that rows and columns have in common, so a new shared field is written
  // once. The lambdas name HorizontalOrVerticalLayoutGroup as the component class outright,
  // whichever class declares the member.
  auto rowOrColumn = [](ComponentType& t) {
    t.Field<RectOffset, HorizontalOrVerticalLayoutGroup>("padding", [](HorizontalOrVerticalLayoutGroup& g, RectOffset v) { g.padding = v; })
        .Field<TextAnchor, HorizontalOrVerticalLayoutGroup>("childAlignment", [](HorizontalOrVerticalLayoutGroup& g, TextAnchor v) { g.childAlignment = v; })
        .Field<float, HorizontalOrVerticalLayoutGroup>("spacing", [](HorizontalOrVerticalLayoutGroup& g, float v) { g.spacing = v; })
        .Field<bool, HorizontalOrVerticalLayoutGroup>("childControlWidth", [](HorizontalOrVerticalLayoutGroup& g, bool v) { g.childControlWidth = v; })
        .Field<bool, HorizontalOrVerticalLayoutGroup>("childControlHeight", [](HorizontalOrVerticalLayoutGroup& g, bool v) { g.childControlHeight = v; })
        .Field<bool, HorizontalOrVerticalLayoutGroup>("childForceExpandWidth", [](HorizontalOrVerticalLayoutGroup& g, bool v) { g.childForceExpandWidth = v; })
        .Field<bool, HorizontalOrVerticalLayoutGroup>("childForceExpandHeight", [](HorizontalOrVerticalLayoutGroup& g, bool v) { g.childForceExpandHeight = v; });
  };
  // Register returns the new type's description, which the helper extends in place; each of the
  // two types gets its own set of fields.
  rowOrColumn(r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
  rowOrColumn(r.Register<VerticalLayoutGroup>("VerticalLayoutGroup"));
  r.Register<GridLayoutGroup>("GridLayoutGroup")
      .Field<RectOffset, GridLayoutGroup>("padding", [](GridLayoutGroup& g, RectOffset v) { g.padding = v; })
      .Field<TextAnchor, GridLayoutGroup>("childAlignment", [](GridLayoutGroup& g, TextAnchor v) { g.childAlignment = v; })
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field<int, GridLayoutGroup>("constraintCount", [](GridLayoutGroup& g, int v) {
        // Tested whatever the constraint is, so a count of 0 fails even on a Flexible grid. As
        // with matchWidthOrHeight, the error appears when the object is built.
        if (v < 1) throw std::invalid_argument("at least 1");
        g.constraintCount = v;
      });
  // Each axis takes its own FitMode, so a file can fit the height to the content and leave the
  // width unconstrained.
  r.Register<ContentSizeFitter>("ContentSizeFitter")
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
  r.Register<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace engine
