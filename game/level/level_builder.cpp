/*
 * Turns a LevelDesign, which is plain data, into live scene objects. BuildLevel walks the design
 * zone by zone with the Build helpers and collects the links that cross them, windows to the zones
 * they open and painted objects to the praise word, to resolve them once both ends exist.
 * GameState comes last: its object stays inactive while player data, cameras and HUD are handed to
 * it, and switching it on runs the creation hook that reads them. The design functions at the end
 * hold the content of the three levels, and the BuildLevel01 to BuildLevel03 wrappers give them
 * the scene-builder signature.
 */
#include "game/level/level_builder.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/anim/animator.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ads/button_ads_factory.hpp"
#include "game/animals/animal_controller.hpp"
#include "game/character/player_template.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/game_sounds.hpp"
#include "game/core/particle_controller.hpp"
#include "game/core/pool_manager.hpp"
#include "game/factories/factory_grow_in.hpp"
#include "game/factories/factory_mixed.hpp"
#include "game/factories/factory_pads.hpp"
#include "game/factories/factory_production.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"
#include "game/level/game_state.hpp"
#include "game/level/rescue_object.hpp"
#include "game/painting/animation_object.hpp"
#include "game/painting/drawing_object.hpp"
#include "game/painting/icons_controller.hpp"
#include "game/player/uuid.hpp"
#include "game/production/resource.hpp"
#include "game/zones/environment_controller.hpp"
#include "game/zones/secondary_object.hpp"
#include "game/zones/tile.hpp"
#include "game/zones/window_buy_tile.hpp"
#include "game/zones/zone_controller.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Edge of a ground tile in world units. The zones below span 16 by 16 units, so each takes 4 by 4
// tiles.
constexpr float kTile = 4;

GameObject& Make(const std::string& name, GameObject* parent, Vector3 local = {}) {
  auto& go = GameObject::Create(name);
  if (parent != nullptr) go.GetTransform().SetParent(&parent->GetTransform(), false);
  go.GetTransform().SetLocalPosition(local);
  return go;
}

// Makes a new material for each call, so two objects that use the same material name still hold
// separate instances, and recolouring one leaves the other as it is.
std::shared_ptr<engine::Material> Mat(const std::string& name) { return std::make_shared<engine::Material>(name); }

// The order of the names is the order of the material slots. PaintData::NumMaterialFromModel
// counts in the same order, so a name inserted in the middle would shift the paints behind it.
engine::MeshRenderer& Mesh(GameObject& go, std::vector<std::string> materials) {
  auto& r = go.AddComponent<engine::MeshRenderer>();
  std::vector<std::shared_ptr<engine::Material>> mats;
  for (auto& m : materials) mats.push_back(Mat(m));
  r.SetSharedMaterials(std::move(mats));
  return r;
}

// The builder runs later, when an item is made from the prefab, so the type is captured by value;
// a reference to the parameter would be dangling by then.
engine::Prefab ItemPrefab(ResourceType type) {
  return engine::Prefab{std::string(ToString(type)), [type](GameObject& root) {
    root.SetLayer(GameLayers::Resource);
    Mesh(root, {std::string(ToString(type))});
    root.AddComponent<engine::SphereCollider>().radius = 0.25f;
    root.AddComponent<Resource>().SetResourceType(type);
  }};
}

engine::Prefab SparksPrefab() {
  return engine::Prefab{"Sparks", [](GameObject& root) {
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.duration = 1;
    ps.playOnAwake = false;
    root.AddComponent<ParticleController>();
  }};
}

// A stand-still pad's trigger and its grow ring on an object, as the pads expect them.
template <class T>
T& PadOn(GameObject& pad, const std::shared_ptr<PlayerData>& data) {
  // Collider and ring are in place before the trigger component is added; the setters then fill in
  // what the pads have in common, and the caller adds the rest through the returned reference. On
  // an active object these setters run after AddComponent, so a pad that needs its values at
  // creation has to be built on an inactive object, as BuildAdsPad does.
  auto& box = pad.AddComponent<engine::BoxCollider>();
  box.size = {2, 0.4f, 2};
  box.isTrigger = true;
  auto& window = Make(pad.Name() + "Ring", &pad, {0, 0.05f, 0});
  window.AddComponent<engine::SpriteRenderer>();
  auto& trigger = pad.AddComponent<T>();
  trigger.SetLayerMask(GameLayers::PlayerMask());
  trigger.SetPlayerData(data);
  trigger.SetWindow(&window.GetTransform());
  // The common delay; a caller may replace it afterwards, as BuildAdsPad does with 0.5.
  trigger.SetDelay(0.15f);
  trigger.SetEnterZoneClip(GameSounds::Load(GameSounds::EnterZone));
  return trigger;
}

template <class T>
T& Pad(GameObject& parent, const std::string& name, Vector3 local, const std::shared_ptr<PlayerData>& data) {
  // Puts the pad on a new child object. PadOn is called directly where the object already exists
  // and carries more than the pad, such as a buy window.
  return PadOn<T>(Make(name, &parent, local), data);
}

// [SECTION] paint-progress icons, rewarded-video pads, animals, praise and floating numbers

// The progress window `height` units above a paintable object: a background with the first colour
// icon and its percentage; the controller copies the icon for each further colour. It grows while
// the player is within 3.5 units.
void BuildIcons(GameObject& object, const std::shared_ptr<PlayerData>& data, float height) {
  auto& holder = Make("Icons", &object, {0, height, 0});
  holder.SetActive(false);  // editor values first, then creation
  auto& trigger = holder.AddComponent<engine::SphereCollider>();
  trigger.radius = 3.5f;
  // The holder floats `height` above the object, so the sphere is moved down by the same amount
  // and is centred on the object's origin. Without this the reach along the ground would shrink as
  // the window is placed higher.
  trigger.center = {0, -height, 0};
  trigger.isTrigger = true;
  auto& window = Make("IconsWindow", &holder);
  auto& background = window.AddComponent<engine::SpriteRenderer>();
  background.sprite = std::make_shared<engine::Sprite>("Game/Icons/Window", 128, 160);
  background.size = {2.4f, 3.2f};
  auto& icon = Make("Icon", &window, {0, 0.3f, 0});
  auto& iconSprite = icon.AddComponent<engine::SpriteRenderer>();
  iconSprite.sprite = std::make_shared<engine::Sprite>("Game/Icons/PaintDrop", 128, 128);
  iconSprite.size = {1.6f, 1.6f};
  // The percentage is a child of the icon, so it goes along when the controller copies the icon
  // for a further colour.
  Make("Percent", &icon, {0, -1.1f, 0}).AddComponent<engine::Text>().SetColor({0.15f, 0.15f, 0.15f, 1});
  auto& icons = holder.AddComponent<IconsController>();
  icons.SetLayerMask(GameLayers::PlayerMask());
  icons.SetIconsWindow(&window.GetTransform());
  icons.SetDefaultScale({0.3f, 0.3f, 0.3f});
  icons.SetActiveScale({0.45f, 0.45f, 0.45f});
  icons.SetIcons({&iconSprite});
  icons.SetPlayerData(data);
  holder.SetActive(true);
}

// A rewarded-video pad under a production factory, with its offer: the factory's input resource, a
// show and a close button on a screen-space canvas that belongs to the pad.
void BuildAdsPad(GameObject& factory, Vector3 local, const std::shared_ptr<PlayerData>& data) {
  auto& padObject = Make("AdsPad", &factory, local);
  padObject.SetActive(false);  // editor values first, then creation
  auto& offer = Make("AdsOffer", &padObject);
  offer.AddComponent<engine::Canvas>().sortingOrder = 20;
  // Sets a world position, not a local one, so nested elements are all placed in screen pixels
  // whatever their parents' positions. A parent has to be placed before its children are, or it
  // would carry them off. With positions as centres, the panel at (540, 960) sized 800 by 900
  // covers x 140 to 940 and y 510 to 1410, and the close button at (860, 1330) sits inside its
  // upper right corner.
  auto rect = [](GameObject& go, float x, float y, float w, float h) {
    go.GetTransform().SetPosition({x, y, 0});
    go.AddComponent<engine::RectTransform>().SetSizeDelta({w, h});
  };
  auto& panel = Make("Panel", &offer);
  rect(panel, 540, 960, 800, 900);
  panel.AddComponent<engine::Image>().SetColor({1, 1, 1, 0.95f});
  auto& iconObject = Make("IconResource", &panel);
  rect(iconObject, 540, 1100, 260, 260);
  auto& icon = iconObject.AddComponent<engine::Image>();
  auto& amount = Make("Amount", &panel);
  rect(amount, 540, 900, 400, 100);
  auto& amountText = amount.AddComponent<engine::Text>();
  auto& show = Make("ButtonShow", &panel);
  rect(show, 540, 700, 480, 140);
  show.AddComponent<engine::Image>().SetColor({0.2f, 0.75f, 0.3f, 1});
  auto& showButton = show.AddComponent<engine::Button>();
  Make("Label", &show).AddComponent<engine::Text>().SetText("Watch");
  auto& close = Make("ButtonClose", &panel);
  rect(close, 860, 1330, 100, 100);
  close.AddComponent<engine::Image>();
  auto& closeButton = close.AddComponent<engine::Button>();
  Make("Label", &close).AddComponent<engine::Text>().SetText("X");

  auto& pad = PadOn<ButtonAdsFactory>(padObject, data);
  pad.SetDelay(0.5f);
  pad.SetCooldownAds(5);
  pad.SetRewardResource(10);
  pad.SetMaxCountImpressions(1);
  pad.SetIconResource(&icon);
  pad.SetCanvas(&offer);
  // This text is fixed and has to be changed together with the amount given to SetRewardResource
  // above.
  amountText.SetText("+10");
  // The handlers refer to the pad itself, not to a copy. Both buttons sit on the offer below the
  // pad's own object, so they belong to the same hierarchy as the pad they call.
  showButton.onClick.Subscribe([&pad] { pad.OnClickShowADS(); });
  closeButton.onClick.Subscribe([&pad] { pad.OnClickCloseADS(); });
  padObject.SetActive(true);
}

// The praise word that pops up on the screen when an object is painted.
MessageController& BuildPraise(GameObject& root) {
  auto& canvas = Make("CanvasFeedback", &root);
  canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  auto& praise = Make("Praise", &canvas);
  praise.GetTransform().SetPosition({540, 1350, 0});
  praise.AddComponent<engine::RectTransform>().SetSizeDelta({600, 200});
  auto& word = praise.AddComponent<engine::Text>();
  word.SetColor({1, 0.85f, 0.2f, 1});
  word.raycastTarget = false;  // a word shown (or faded) over the field must not stop a touch of the joystick
  auto& player = praise.AddComponent<FeedbackPlayer>();
  player.SetSteps({{.kind = FeedbackStep::Kind::Scale, .from = {0, 0, 0}, .to = {1.2f, 1.2f, 1.2f}, .duration = 0.2f},
                   {.kind = FeedbackStep::Kind::Scale, .from = {1.2f, 1.2f, 1.2f}, .to = {1, 1, 1}, .delay = 0.2f, .duration = 0.1f},
                   {.kind = FeedbackStep::Kind::Fade, .from = {1, 0, 0}, .to = {0, 0, 0}, .delay = 0.9f, .duration = 0.4f}});
  // Zero scale keeps the word out of sight until it is first played, and the first step grows it
  // from that same zero.
  praise.GetTransform().SetLocalScale(engine::Vector3::Zero());
  return praise.AddComponent<MessageController>();
}

// The pooled floating number: rises two units and fades, then goes back to the pool.
engine::Prefab FloatingNumberPrefab() {
  return engine::Prefab{"FloatingNumber", [](GameObject& root) {
    root.AddComponent<engine::Text>().SetColor({1, 1, 1, 1});
    auto& player = root.AddComponent<FeedbackPlayer>();
    player.SetSteps({{.kind = FeedbackStep::Kind::Move, .from = {0, 0, 0}, .to = {0, 2, 0}, .duration = 1},
                     {.kind = FeedbackStep::Kind::Fade, .from = {1, 0, 0}, .to = {0, 0, 0}, .delay = 0.5f, .duration = 0.5f}});
    auto& number = root.AddComponent<FeedbacksText>();
    // The subscription is made inside the builder, so each number made from the prefab returns
    // itself. Text, player and number share one object, which makes the captured reference last as
    // long as the event.
    player.Ended.Subscribe([&number] { number.SetPool(); });
  }};
}

// Praise on every painted object, and over a growing one the number of items it will grow.
void BindFeedback(DrawingObject& obj, MessageController& praise, int items) {
  // The praise word belongs to the UI and not to the painted object, so it is held through a Ref
  // and tested at each painting.
  obj.Painted.Subscribe([word = engine::Ref<MessageController>(&praise)] {
    if (auto* p = word.TryGet()) p->PlayMessage();
  });
  // Objects that grow nothing, such as trees and animals, stop here: they get the praise word but
  // no number.
  if (items <= 0) return;
  // A plain reference will do here, because the event belongs to the very object it refers to. The
  // number appears 3 units above the object's position at the moment of painting.
  obj.Painted.Subscribe([&obj, items] {
    auto& number = PoolManager::GetPool(FloatingNumberPrefab(), obj.GetTransform().Position() + Vector3{0, 3, 0});
    number.GetComponent<FeedbacksText>()->SetText("+", items);
  });
}

DrawingObject& BuildObject(const ObjectDesign& d, GameObject& zone, const std::shared_ptr<PlayerData>& data, int index,
                 const std::string& zoneName) {
  auto& go = Make(d.name, &zone, d.position);
  go.SetLayer(GameLayers::Paintable);
  // Children made further down inherit this scale, so spawn points and the icons window move
  // outward and upward with a larger object.
  go.GetTransform().SetLocalScale({d.size, d.size, d.size});
  std::vector<std::string> mats;
  std::vector<PaintData> paints;
  // One paint gives one material slot and one PaintData with the same number. The barn with red 3
  // and yellow 3 gets materials BarnPart0 and BarnPart1 and paints for slots 0 and 1.
  for (size_t slot = 0; slot < d.paints.size(); ++slot) {
    mats.push_back(d.name + "Part" + std::to_string(slot));
    PaintData p;
    p.TColor = d.paints[slot].first;
    p.MaxPaint = d.paints[slot].second;
    p.NumMaterialFromModel = static_cast<int32_t>(slot);
    paints.push_back(p);
  }
  auto& renderer = Mesh(go, mats);
  auto& collider = go.AddComponent<engine::SphereCollider>();
  collider.radius = 0.8f;
  collider.center = {0, 0.8f, 0};
  auto& anim = go.AddComponent<AnimationObject>();
  anim.SetRatioHeight(4);
  anim.SetSpeedFall(2);
  anim.SetSpeedScale(2);
  anim.SetSpeedJitter(4);
  anim._jitterCurve = AnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};
  // Starts and ends at 1, so the swell to 1.25 in the middle leaves the object at its normal size.
  anim._totalScale = AnimationCurve{{0, 1}, {0.5f, 1.25f}, {1, 1}};
  anim._fallClip = GameSounds::Load(GameSounds::Land);
  // Stable ids per level, zone and object: a later run finds the painted ones again.
  uint32_t hash = 2166136261u;  // FNV-1a: the same text gives the same id in every build
  // The cast to uint8_t matters: where char is signed, a character above 127 would be
  // sign-extended into the upper bits of the hash and give another id than on platforms where it
  // is unsigned.
  for (char c : zoneName) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  char id[40];
  // The zone's hash forms the first group and index + 1 the last, so index 0 ends in 000000000001.
  // The text has 8 + 16 + 12 = 36 characters and fits the buffer with its terminator. Saved
  // progress hangs on these ids: renaming a level or zone changes all of its object ids, and
  // inserting an object into the list shifts the ids of those behind it, so append new objects
  // where saves should stay valid.
  std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", static_cast<unsigned>(hash), static_cast<unsigned>(index + 1));
  go.AddComponent<UUID>(std::string(id));
  auto& obj = go.AddComponent<DrawingObject>();
  obj.SetPaints(std::move(paints));
  obj.SetRenderer(&renderer);
  obj.SetPlayerData(data);
  obj.SetIsSaveObject(true);
  obj.SetAudioClip(GameSounds::Load(GameSounds::Painted));
  obj.SetCooldownResource(d.cooldown);
  if (d.grows) {
    std::vector<engine::Transform*> points;
    // Spreads the spawn points evenly on a circle of radius 0.6 at height 1.6; four items stand at
    // 0, 90, 180 and 270 degrees. With no items the loop does not run, so the division by d.items
    // is not reached.
    for (int i = 0; i < d.items; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(d.items);
      points.push_back(&Make("Point" + std::to_string(i), &go, {0.6f * std::cos(a), 1.6f, 0.6f * std::sin(a)}).GetTransform());
    }
    obj.SetPointSpawn(points);
    obj.SetPrefabResource(ItemPrefab(*d.grows));
  }
  // The height is in the object's own scale: 2.6 becomes 3.9 units above the barn, whose size is
  // 1.5.
  BuildIcons(go, data, 2.6f);
  return obj;
}

// A fence around the pen's corners and its animals, paintable and saved like any object.
std::vector<DrawingObject*> BuildPen(const PenDesign& pen, GameObject& zone, const std::shared_ptr<PlayerData>& data,
                                     int firstIndex, const std::string& zoneName) {
  auto& fence = Make("Pen", &zone);
  Vector3 centre{};
  for (const Vector3& c : pen.corners) centre = centre + c;
  // The mean of the corners, where the animals start: corners (1, 25), (7, 25), (7, 30) and (1,
  // 30) give x 4, z 27.5. The lower bound of 1 avoids a division by zero for a pen without
  // corners.
  centre = centre * (1.0f / static_cast<float>(std::max<size_t>(pen.corners.size(), 1)));
  for (size_t i = 0; i < pen.corners.size(); ++i) {
    // The modulo closes the fence: with four corners, rail 3 runs from corner 3 back to corner 0.
    // Corners must be listed in order around the pen, or the rails cross it.
    const Vector3 a = pen.corners[i], b = pen.corners[(i + 1) % pen.corners.size()];
    Mesh(Make("Post" + std::to_string(i), &fence, a), {"Fence"});
    auto& rail = Make("Rail" + std::to_string(i), &fence, (a + b) * 0.5f);
    // The rail sits at the middle of its side and is stretched along z to the side's length. From
    // (1, 25) to (7, 25) it is placed at (4, 25) with length 6.
    rail.GetTransform().SetLocalScale({0.1f, 0.1f, Vector3::Distance(a, b)});
    // Turns the stretched z axis along the side. LookAt takes a world point while the corners are
    // in the zone's space, hence the conversion.
    rail.GetTransform().LookAt(zone.GetTransform().TransformPoint(b));
    Mesh(rail, {"Fence"});
  }
  // One controller serves all animals of the pen. Its state names must match those passed to
  // SetAnimations below.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState({.name = "Idle", .length = 1.5f});
  controller->AddState({.name = "Move", .length = 0.8f});
  std::vector<DrawingObject*> animals;
  // Numbering goes on after the zone's objects so that the ids stay distinct. In level 2's ZoneC
  // the tree has index 0, so the cow gets index 1 and an id ending in 2.
  int index = firstIndex;
  for (const AnimalDesign& a : pen.animals) {
    DrawingObject& obj = BuildObject({.name = a.name, .position = centre, .paints = a.paints}, zone, data, index++, zoneName);
    GameObject& go = obj.GetGameObject();
    go.AddComponent<engine::Animator>().SetController(controller);
    auto& animal = go.AddComponent<AnimalController>();
    // The corners that carry the fence are also the animal's points, so moving a corner changes
    // both.
    animal.SetPoints(pen.corners);
    animal.SetSpeed(a.speed);
    animal.SetStepIteration(1);
    animal.SetTimeIdle(3);
    animal.SetAnimations("Idle", "Move");
    animals.push_back(&obj);
  }
  return animals;
}

void BuildFactory(const FactoryDesign& d, GameObject& zone, const std::shared_ptr<PlayerData>& data) {
  auto& go = Make(d.name, &zone, d.position);
  // Stays inactive to the end of this function, so the components added below have their values
  // before their creation hooks run.
  go.SetActive(false);
  auto& grow = go.AddComponent<FactoryGrowIn>();
  auto output = [&](ColorType color) {
    FactoryBase::ColorFlask out;
    out.ColorType = color;
    out.MaxPaint = 20;
    // The flask's place follows from the colour's enum value, not from its position in the
    // outputs: value 2 stands at 2 * 0.4 - 1 = -0.2. Different colours of one factory therefore do
    // not share a place.
    auto& flask = Make("Flask" + std::string(ToString(color)), &go, {static_cast<float>(color) * 0.4f - 1, 1.5f, 0});
    out.FlaskRenderer = engine::Ref<engine::Renderer>(&Mesh(flask, {"Liquid"}));
    return out;
  };
  FactoryBase* factory = nullptr;
  if (d.mixing) {
    auto& f = go.AddComponent<FactoryMixed>();
    f.SetInputColorType(d.mix.first, d.mix.second);
    // A mixer has a single output and takes the first entry; further ones are ignored. With an
    // empty list, at() throws std::out_of_range.
    f.SetColorOutput(output(d.outputs.at(0)));
    auto& t1 = Make("TmpFirst", &go, {-1, 2.5f, 0}).AddComponent<engine::Text>();
    auto& t2 = Make("TmpSecond", &go, {1, 2.5f, 0}).AddComponent<engine::Text>();
    f.SetTmpPaint(&t1, &t2);
    factory = &f;
  } else {
    auto& f = go.AddComponent<FactoryProduction>();
    f.SetResourceInput(d.input);
    std::vector<FactoryBase::ColorFlask> outs;
    for (ColorType c : d.outputs) outs.push_back(output(c));
    f.SetColorOutput(std::move(outs));
    f.SetTmpCounter(&Make("Counter", &go, {0, 2.5f, 0}).AddComponent<engine::Text>());
    factory = &f;
  }
  // Both branches have set the pointer, so what the two kinds of factory share is set once through
  // the base class.
  factory->SetPlayerData(data);
  factory->SetDeltaRecyclingCycle(2);
  factory->SetTimeRecycling(1);
  factory->SetSpeedRefillPlayer(4);
  factory->SetFeedbacksSpawn(grow.Feedback());
  factory->SetRefillFlaskClip(GameSounds::Load(GameSounds::RefillFlask));
  Mesh(Make("Body", &go), {"Factory"});
  // The input pad follows the kind of factory: a mixer has paint poured in, a production factory
  // is fed items that go to its own transform.
  if (d.mixing) {
    Pad<SetFactoryPaint>(go, "PourPad", d.feedPad, data).SetSetPaintClip(GameSounds::Load(GameSounds::SetPaint));
  } else {
    auto& feed = Pad<SetFactoryResource>(go, "FeedPad", d.feedPad, data);
    feed.SetTargetInputResource(&go.GetTransform());
    feed.SetSetResorceClip(GameSounds::Load(GameSounds::SetResource));
  }
  int i = 0;
  // Offsets are relative to the factory. Each pad's colour should be one of the factory's outputs,
  // as it is in the designs below.
  for (const PadDesign& pad : d.takePads) Pad<GetFactoryPaint>(go, "TakePad" + std::to_string(i++), pad.offset, data).SetColorType(pad.color);
  // A mixer gets no such pad even when the design has one: the reward is a number of input
  // resources, and a mixer works from two colours instead.
  if (d.adsPad && !d.mixing) BuildAdsPad(go, *d.adsPad, data);
}

// The id comes from the design as it stands, not from a hash, so a window keeps it when the zone
// is renamed or reordered; its first 8 characters also name the object. The zone the window opens
// is not set here, since that zone may not have been built yet; BuildLevel does it at the end.
WindowBuyTile& BuildWindow(const WindowDesign& d, GameObject& zone, const std::shared_ptr<PlayerData>& data) {
  auto& go = Make("Window_" + d.id.substr(0, 8), &zone, d.position);
  go.AddComponent<UUID>(d.id);
  auto& icon = Make("Icon", &go, {0, 1.5f, 0}).AddComponent<engine::SpriteRenderer>();
  auto& price = Make("Price", &go, {0, 1, 0}).AddComponent<engine::TextMesh>();
  auto& w = PadOn<WindowBuyTile>(go, data);
  w.SetSpriteRenderer(&icon);
  w.SetTmpPrice(&price);
  w.SetFullPrice(d.price);
  w.SetResourceType(d.resource);
  w.SetPrefabSparks(SparksPrefab());
  w.SetTimeLiftUpCam(2);
  w.SetDelaySpawn(0.5f);
  w.SetDelayHide(0.3f);
  w.SetSpeedAnim(3);
  w.SetClips(GameSounds::Load(GameSounds::ResourceGet), GameSounds::Load(GameSounds::OpenZone));
  return w;
}

void BuildTiles(const ZoneDesign& d, GameObject& zone) {
  int n = 0;
  // The bounds are tile edges and the object sits at the tile's middle: from -8 to 8 the edges are
  // -8, -4, 0 and 4 and the centres -6, -2, 2 and 6. The 0.01 keeps a rounding error in the
  // running sum from adding a row. A span that is not a multiple of 4 is covered to the next full
  // tile, so 10 units get three tiles and 12 units of ground.
  for (float x = d.minX; x < d.maxX - 0.01f; x += kTile)
    for (float z = d.minZ; z < d.maxZ - 0.01f; z += kTile) {
      auto& go = Make("Tile" + std::to_string(n++), &zone, {x + kTile / 2, 0, z + kTile / 2});
      go.SetLayer(GameLayers::Ground);
      auto& box = go.AddComponent<engine::BoxCollider>();
      box.size = {kTile, 1, kTile};
      // The box is 1 unit high and lowered by half of that, which puts its top at y 0, the height
      // at which the designs place their objects.
      box.center = {0, -0.5f, 0};
      auto& tile = go.AddComponent<Tile>();
      tile.SetRendererTile(&Mesh(go, {"Ground"}));
      tile.SetSpeedAnim(2);
    }
}

void BuildHud(GameState& state, GameObject& root) {
  // Screen-space canvases at the origin with unit scale: a UI object's x and y are screen pixels
  // (portrait 1080 x 1920, origin bottom left).
  auto& hud = Make("CanvasUI", &root);
  hud.AddComponent<engine::Canvas>();
  auto rect = [](GameObject& go, float x, float y, float w, float h) {
    go.GetTransform().SetPosition({x, y, 0});
    go.AddComponent<engine::RectTransform>().SetSizeDelta({w, h});
  };
  auto& flask = Make("Flask", &hud);
  rect(flask, 120, 1800, 120, 120);
  auto& swatch = flask.AddComponent<engine::Image>();
  auto& amount = Make("Amount", &flask);
  rect(amount, 200, 1800, 120, 60);
  auto& amountText = amount.AddComponent<engine::Text>();
  auto& stack = Make("Stack", &hud);
  auto& score = stack.AddComponent<ScoreManager>();
  // Bars go down in steps of 90 pixels from y 1660, then 1570 and 1480; at a height of 80 that
  // leaves a gap of 10.
  for (size_t i = 0; i < ScoreManager::kBarCount; ++i) {
    auto& bar = Make("Bar" + std::to_string(i), &stack);
    rect(bar, 120, 1660 - 90 * static_cast<float>(i), 160, 80);
    bar.AddComponent<engine::Image>();
    auto& counter = Make("Count", &bar);
    rect(counter, 180, 1660 - 90 * static_cast<float>(i), 80, 60);
    // Bar and counter are appended in the same pass, so one index finds the matching pair in both
    // lists. Each bar starts hidden.
    score.BarResources.emplace_back(&bar);
    score.TmpResources.emplace_back(&counter.AddComponent<engine::Text>());
    bar.SetActive(false);
  }
  auto& settings = Make("ButtonSettings", &hud);
  rect(settings, 980, 1820, 120, 120);
  settings.AddComponent<engine::Image>();
  auto& settingsButton = settings.AddComponent<engine::Button>();
  auto& joystickBase = Make("Joystick", &hud);
  joystickBase.AddComponent<engine::RectTransform>().SetSizeDelta({300, 300});
  joystickBase.AddComponent<engine::Image>();
  auto& stick = Make("Stick", &joystickBase);
  stick.AddComponent<engine::RectTransform>().SetSizeDelta({120, 120});
  stick.AddComponent<engine::Image>();
  // Added last, when the base's image and the Stick child are already there.
  auto& joystick = joystickBase.AddComponent<JoystickVirtual>();

  auto& complete = Make("CanvasLevelCompleted", &root);
  // Order 10 puts the completion screen above the praise word (5) and below a video offer (20).
  complete.AddComponent<engine::Canvas>().sortingOrder = 10;
  auto& title = Make("NumberLevel", &complete);
  rect(title, 540, 1200, 600, 160);
  auto& titleText = title.AddComponent<engine::Text>();
  auto& next = Make("ButtonNext", &complete);
  rect(next, 540, 500, 480, 160);
  next.AddComponent<engine::Image>();
  auto& nextButton = next.AddComponent<engine::Button>();
  Make("Label", &next).AddComponent<engine::Text>().SetText("Next");

  // GameState's object is still inactive here. Its OnCreate dereferences swatch, amount, joystick
  // and score manager, so these have to be filled in before BuildLevel switches it on.
  state._imagePaint = &swatch;
  state._roundCountPaint = &amountText;
  state._tmpNumberLevel = &titleText;
  state._joystick = &joystick;
  state._scoreManager = &score;
  state._canvasUI = &hud;
  state._canvasLevelCompleted = &complete;
  state._buttonLevelCompleted = &nextButton;
  state._buttonSettings = &settingsButton;
}

}  // namespace

void BuildLevel(const LevelDesign& design) {
  auto data = engine::Resources::Load<PlayerData>(PlayerData::kResourceName);
  // Tested before the first object is created, so a failure leaves no half-built level behind.
  if (data == nullptr) throw std::runtime_error("level " + design.name + ": no PlayerData asset");

  auto& camera = GameObject::Create("LevelCamera");
  // GameState::OnStart reaches this camera through Camera::Main and looks for the CameraBrain on
  // it to log view changes.
  camera.SetTag(engine::Camera::kMainCameraTag);
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam.SetBackgroundColor({0.53f, 0.78f, 0.92f, 1});
  camera.AddComponent<engine::CameraBrain>().defaultBlend = 0.8f;
  auto makeRig = [](const char* name, Vector3 offset, float pitch) -> engine::VirtualCamera& {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetRotation(engine::Quaternion::Euler(pitch, 0, 0));
    auto& vc = go.AddComponent<engine::VirtualCamera>();
    vc.followOffset = offset;
    vc.fieldOfView = 50;
    return vc;
  };
  // Offset and pitch belong together: atan(12 / 9) is about 53 degrees and atan(24 / 12) about 63,
  // so both views look straight at the followed player. Changing one without the other moves the
  // player off the centre.
  auto& follow = makeRig("FollowCamera", {0, 12, -9}, 53);
  auto& lifted = makeRig("LiftedCamera", {0, 24, -12}, 63);
  // Two below the 11 that GameState gives the follow view, the same value at which Lift leaves
  // this camera after use.
  lifted.SetPriority(9);

  auto& environment = GameObject::Create("Environment");
  auto& env = environment.AddComponent<EnvironmentController>();
  std::vector<ZoneController*> zones;
  std::vector<std::pair<WindowBuyTile*, int>> links;
  std::vector<std::pair<DrawingObject*, int>> painted;  // each object and the items it grows
  for (size_t z = 0; z < design.zones.size(); ++z) {
    const ZoneDesign& d = design.zones[z];
    auto& zone = Make(d.name, &environment);
    BuildTiles(d, zone);
    for (size_t i = 0; i < d.objects.size(); ++i)
      painted.emplace_back(&BuildObject(d.objects[i], zone, data, static_cast<int>(i), design.name + d.name),
                           d.objects[i].grows ? d.objects[i].items : 0);
    // Counts along with BuildPen's own index, so a second pen in the zone continues where the
    // first stopped and no id is given twice.
    int next = static_cast<int>(d.objects.size());
    for (const PenDesign& pen : d.pens)
      for (DrawingObject* animal : BuildPen(pen, zone, data, next, design.name + d.name)) {
        painted.emplace_back(animal, 0);
        ++next;
      }
    for (const auto& f : d.factories) BuildFactory(f, zone, data);
    for (const auto& w : d.windows) links.emplace_back(&BuildWindow(w, zone, data), w.opens);
    for (const auto& deco : d.decorations) {
      // Decorations have no parent, so their positions are world coordinates. The zone objects
      // stand at the origin, so the same numbers mean the same place for both.
      auto& go = Make("Decoration", nullptr, deco.position);
      Mesh(go, {"Stone"});
      auto& so = go.AddComponent<SecondaryObject>();
      so.SetRandomRotateStartPosition(deco.randomRotate);
      so.SetLayerMask(GameLayers::GroundMask());
      (void)so;
    }
    // Added when the zone's tiles, objects, pens, factories and windows are already its children.
    // The first zone in the design is the start zone.
    auto& zc = zone.AddComponent<ZoneController>();
    zc.SetIsStartZone(z == 0);
    zones.push_back(&zc);
  }
  // Linked after the loop because a window usually opens a zone built after its own. `opens` is an
  // index into design.zones, so in level 2 the values 1 and 2 lead to ZoneB and ZoneC; an index
  // without a zone throws std::out_of_range.
  for (auto& [window, opens] : links) window->SetZoneNext(zones.at(static_cast<size_t>(opens)));

  // The rescue object hangs on the environment and not on a zone. Its paints map to material slots
  // as in BuildObject, but the renderer sits on the child "Model" while the collider stays on the
  // parent.
  auto& rescue = Make("RescueObject", &environment, design.rescuePosition);
  rescue.SetLayer(GameLayers::Paintable);
  auto& model = Make("Model", &rescue);
  std::vector<std::string> mats;
  std::vector<PaintData> paints;
  for (size_t slot = 0; slot < design.rescuePaints.size(); ++slot) {
    mats.push_back("RescuePart" + std::to_string(slot));
    PaintData p;
    p.TColor = design.rescuePaints[slot].first;
    p.MaxPaint = design.rescuePaints[slot].second;
    p.NumMaterialFromModel = static_cast<int32_t>(slot);
    paints.push_back(p);
  }
  auto& rescueRenderer = Mesh(model, mats);
  auto& rescueCollider = rescue.AddComponent<engine::SphereCollider>();
  rescueCollider.radius = 1;
  rescueCollider.center = {0, 1, 0};
  auto& end = Make("EndPoint", &rescue, {0, 1.2f, 0});
  auto& rescueCamRig = Make("RescueCamera", &rescue, {0, 9, -8});
  // From 9 up and 8 back, a pitch of 45 degrees passes 1 unit above the object's origin, which is
  // the centre of its collider.
  rescueCamRig.GetTransform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
  auto& rescueCam = rescueCamRig.AddComponent<engine::VirtualCamera>();
  // Below both the follow view (11) and the lifted view (9), so this camera stays in the
  // background until its priority is raised.
  rescueCam.SetPriority(0);
  rescueCam.fieldOfView = 50;
  auto& ro = rescue.AddComponent<RescueObject>();
  ro.SetPaints(std::move(paints));
  ro.SetRenderer(&rescueRenderer);
  ro.SetPointEndPosition(&end.GetTransform());
  ro.SetAudioClip(GameSounds::Load(GameSounds::Rescue));
  // Unlike the curve of ordinary objects this one starts at 0, overshoots to 1.2 at 0.7 and
  // settles at 1, so what it scales grows from nothing.
  ro._totalScale = AnimationCurve{{0, 0}, {0.7f, 1.2f}, {1, 1}};
  env.SetRescueObject(&ro);
  BuildIcons(rescue, data, 3);

  auto& stateObject = GameObject::Create("GameState");
  stateObject.SetActive(false);
  auto& ui = GameObject::Create("UI");
  auto& state = stateObject.AddComponent<GameState>();
  state._data = data;
  state._startColor = design.startColor;
  state._player = PlayerPrefab();
  state._ambient = GameSounds::Load(design.ambient);
  // The order counts: GameState treats entry 0 as the follow view and entry 1 as the lifted one.
  state._virtualCamera = {engine::Ref<engine::VirtualCamera>(&follow), engine::Ref<engine::VirtualCamera>(&lifted)};
  BuildHud(state, ui);
  MessageController& praise = BuildPraise(ui);
  // Done here because the praise word did not exist while the zones were built. The rescue object
  // is not in the list and gets neither praise nor number.
  for (auto& [obj, items] : painted) BindFeedback(*obj, praise, items);
  stateObject.SetActive(true);
}

namespace {
ObjectDesign Bush(std::string name, Vector3 at, ColorType color, float paint, ResourceType grows) {
  return {.name = std::move(name), .position = at, .paints = {{color, paint}}, .grows = grows};
}
// Zones share the width from -8 to 8 and follow one another along z. Each should start where the
// one before ends, or the ground has a gap.
ZoneDesign Zone(std::string name, float minZ, float maxZ) {
  return {.name = std::move(name), .minX = -8, .minZ = minZ, .maxX = 8, .maxZ = maxZ};
}
}  // namespace

// Level 1: paint two bushes with the start colour, harvest strawberries, buy the second zone, paint
// its tree and the rescue object. 8 of the flask's 10 units are needed.
LevelDesign Level01Design() {
  LevelDesign d{.name = "Level01", .startColor = ColorType::Green, .ambient = std::string(GameSounds::Ambient(1))};
  ZoneDesign a = Zone("ZoneA", -8, 8);
  // The green needed is 2.5 + 2.5 for the bushes and 1.5 + 1.5 for tree and rescue object; this
  // level has no factory to refill from, so the sum must stay within one flask.
  a.objects = {Bush("BushLeft", {-3, 0, 2}, ColorType::Green, 2.5f, ResourceType::Strawberry),
               Bush("BushRight", {3, 0, 2}, ColorType::Green, 2.5f, ResourceType::Strawberry)};
  a.windows = {{.id = "1a000001-0000-4000-8000-000000000001", .position = {0, 0, 6}, .resource = ResourceType::Strawberry, .price = 4, .opens = 1}};
  ZoneDesign b = Zone("ZoneB", 8, 24);
  b.objects = {{.name = "Tree", .position = {3, 0, 13}, .paints = {{ColorType::Green, 1.5f}}}};
  d.zones = {a, b};
  d.rescuePosition = {-2, 0, 19};
  d.rescuePaints = {{ColorType::Green, 1.5f}};
  return d;
}

// Level 2: the strawberries of the first zone feed a factory that makes red (a rewarded video on the
// pad beside it fills the factory); red grows corn, corn buys the third zone, where a cow wanders.
LevelDesign Level02Design() {
  LevelDesign d{.name = "Level02", .startColor = ColorType::Green, .ambient = std::string(GameSounds::Ambient(2))};
  ZoneDesign a = Zone("ZoneA", -8, 8);
  a.objects = {Bush("BushLeft", {-3, 0, 2}, ColorType::Green, 2, ResourceType::Strawberry),
               Bush("BushRight", {3, 0, 2}, ColorType::Green, 2, ResourceType::Strawberry)};
  a.windows = {{.id = "2a000001-0000-4000-8000-000000000001", .position = {0, 0, 6}, .resource = ResourceType::Strawberry, .price = 4, .opens = 1}};
  ZoneDesign b = Zone("ZoneB", 8, 24);
  // Pad offsets add to the factory's position: the take pad stands at (6.5, 15) and the video pad
  // at (6.5, 19.5), both inside the zone.
  b.factories = {{.name = "RedFactory", .position = {4, 0, 17}, .input = ResourceType::Strawberry, .outputs = {ColorType::Red},
                  .takePads = {{.offset = {2.5f, 0, -2}, .color = ColorType::Red}}, .adsPad = Vector3{2.5f, 0, 2.5f}}};
  b.objects = {Bush("Corn", {-4, 0, 13}, ColorType::Red, 3, ResourceType::Corn)};
  b.windows = {{.id = "2a000002-0000-4000-8000-000000000002", .position = {0, 0, 22}, .resource = ResourceType::Corn, .price = 3, .opens = 2}};
  ZoneDesign c = Zone("ZoneC", 24, 40);
  c.objects = {{.name = "Tree", .position = {-3, 0, 30}, .paints = {{ColorType::Red, 2}}}};
  c.pens = {{.corners = {{1, 0, 25}, {7, 0, 25}, {7, 0, 30}, {1, 0, 30}}, .animals = {{.name = "Cow", .paints = {{ColorType::Red, 1.5f}}}}}};
  d.zones = {a, b, c};
  d.rescuePosition = {3, 0, 34};
  d.rescuePaints = {{ColorType::Red, 2}};
  return d;
}

// Level 3: red and green from a production factory (with a rewarded-video pad) are mixed into
// yellow; a barn needs red and yellow; a cow and a sheep wander in a pen; stones stand on the tiles.
LevelDesign Level03Design() {
  LevelDesign d{.name = "Level03", .startColor = ColorType::Green, .ambient = std::string(GameSounds::Ambient(3))};
  ZoneDesign a = Zone("ZoneA", -8, 8);
  a.objects = {Bush("BushLeft", {-3, 0, 2}, ColorType::Green, 2, ResourceType::Strawberry),
               Bush("BushRight", {3, 0, 2}, ColorType::Green, 2, ResourceType::Strawberry)};
  a.windows = {{.id = "3a000001-0000-4000-8000-000000000001", .position = {0, 0, 6}, .resource = ResourceType::Strawberry, .price = 5, .opens = 1}};
  a.decorations = {{{-6, 0, -6}}, {{6, 0, -5}}};
  ZoneDesign b = Zone("ZoneB", 8, 24);
  // The take pads stand at (6.5, 15) and (6.5, 19). A video pad at level 2's offset would overlap
  // the second one, as pads are 2 units wide; here it goes to the other side, to (-5.5, 17.5).
  b.factories = {{.name = "PaintFactory", .position = {4, 0, 17}, .input = ResourceType::Strawberry,
                  .outputs = {ColorType::Red, ColorType::Green},
                  .takePads = {{.offset = {2.5f, 0, -2}, .color = ColorType::Red}, {.offset = {2.5f, 0, 2}, .color = ColorType::Green}},
                  .adsPad = Vector3{-9.5f, 0, 0.5f}}};
  b.objects = {Bush("Corn", {-4, 0, 13}, ColorType::Red, 3, ResourceType::Corn)};
  b.windows = {{.id = "3a000002-0000-4000-8000-000000000002", .position = {0, 0, 22}, .resource = ResourceType::Corn, .price = 4, .opens = 2}};
  b.decorations = {{{-6, 0, 20}}};
  ZoneDesign c = Zone("ZoneC", 24, 40);
  // The mixer depends on the factory in ZoneB for both of its colours, which is why green is made
  // there as well as red.
  c.factories = {{.name = "Mixer", .position = {3, 0, 33}, .mixing = true, .mix = {ColorType::Red, ColorType::Green},
                  .outputs = {ColorType::Yellow}, .takePads = {{.offset = {2.5f, 0, -2}, .color = ColorType::Yellow}}}};
  c.objects = {Bush("Pumpkin", {-4, 0, 28}, ColorType::Yellow, 3, ResourceType::Pumpkin)};
  c.windows = {{.id = "3a000003-0000-4000-8000-000000000003", .position = {0, 0, 38}, .resource = ResourceType::Pumpkin, .price = 3, .opens = 3}};
  c.decorations = {{{-6, 0, 37}}, {{6, 0, 26}}};
  ZoneDesign z = Zone("ZoneD", 40, 56);
  z.objects = {{.name = "Barn", .position = {-3, 0, 46}, .paints = {{ColorType::Red, 3}, {ColorType::Yellow, 3}}, .size = 1.5f}};
  z.decorations = {{{6, 0, 54}}, {{-6, 0, 54}}};
  z.pens = {{.corners = {{1, 0, 41}, {7, 0, 41}, {7, 0, 46}, {1, 0, 46}},
             .animals = {{.name = "Cow", .paints = {{ColorType::Red, 1.5f}}},
                         {.name = "Sheep", .paints = {{ColorType::Red, 1}}, .speed = 0.9f}}}};
  // The order must agree with the windows' `opens` values 1, 2 and 3; swapping two zones here
  // would make the windows open the wrong ones.
  d.zones = {a, b, c, z};
  d.rescuePosition = {3, 0, 51};
  d.rescuePaints = {{ColorType::Yellow, 2}};
  return d;
}

// The design is made anew for each load, so changes to a design object during one build do not
// carry over to the next.
void BuildLevel01(engine::Scene) { BuildLevel(Level01Design()); }
void BuildLevel02(engine::Scene) { BuildLevel(Level02Design()); }
void BuildLevel03(engine::Scene) { BuildLevel(Level03Design()); }

}  // namespace game
