/*
 * Assembles the player object in code: physics body, flask, stack anchors, tools, search and
 * pick-up children, and finally the controller that refers to them all. The order follows the
 * references, since a part must exist before its address is handed on. The builder only sets
 * values; PlayerController::Init still has to be called with the joystick, score manager and
 * player data before the character can tick.
 */
#include "game/character/player_template.hpp"

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/game_sounds.hpp"
#include "game/paint/flask_resource.hpp"

namespace game {
namespace {

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 local = {}) {
  auto& go = engine::GameObject::Create(name);
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  go.GetTransform().SetLocalPosition(local);
  return go;
}

void BuildThrownFlask(engine::GameObject& root) {
  auto& mesh = root.AddComponent<engine::MeshRenderer>();
  // Each build makes its own Material, so a fill or colour written to one flask's material does
  // not show on another.
  mesh.SetSharedMaterial(std::make_shared<engine::Material>("Liquid"));
  auto& flask = root.AddComponent<FlaskResource>();
  flask.SetRendererFlask(&mesh);
  flask.SetExplosion(GameSounds::Load(GameSounds::FlaskBurst));
}

}  // namespace

engine::Prefab PlayerPrefab(PlayerTemplateSettings s) {
  // The settings are captured by value because the builder can run long after PlayerPrefab has
  // returned.
  return engine::Prefab{s.name, [s](engine::GameObject& root) {
    root.SetLayer(GameLayers::Player);
    // A dynamic body: solid objects stop it and it slides along them; it keeps its height.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic = false;
    body.useGravity = false;
    body.constraints = engine::RigidbodyConstraints::FreezePositionY;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height, so the capsule stands on the object's origin, the point from which the
    // ground probes are measured.
    capsule.center = {0, 0.9f, 0};
    root.AddComponent<engine::Animator>().SetController(PlayerAnim::MakeController());
    auto& audio = root.AddComponent<engine::AudioSource>();
    // The source has no clip yet; PlayClip assigns one and starts it when a state needs sound.
    audio.playOnAwake = false;

    auto& point = Child(root, "FlaskPoint", {0, 1.1f, -0.35f});
    auto& flaskMesh = Child(point, "FlaskMesh").AddComponent<engine::MeshRenderer>();
    flaskMesh.SetSharedMaterial(std::make_shared<engine::Material>("Liquid"));
    std::vector<engine::Transform*> slots;
    // Anchors rise by 0.45: with six slots the first is at 1.9 and the last at 1.9 + 5 × 0.45 =
    // 4.15. A count of 0 gives an empty list.
    for (int i = 0; i < s.stackSlots; ++i)
      slots.push_back(&Child(root, ("Slot" + std::to_string(i)).c_str(), {0, 1.9f + 0.45f * static_cast<float>(i), -0.4f}).GetTransform());
    auto& gun = Child(root, "Gun", {0.3f, 1, 0.4f});
    auto& spray = Child(gun, "Spray").AddComponent<engine::ParticleSystem>();
    // Loops for as long as the gun is out, but waits for EnableGun to call Play. At 40 particles
    // per second living 0.4 s, about 16 are in the air at once.
    spray.loop = true;
    spray.playOnAwake = false;
    spray.rateOverTime = 40;
    spray.startLifetime = 0.4f;
    // The tools start hidden to match the initial Idle state, whose entry actions do not run at
    // the start.
    gun.SetActive(false);
    auto& sickle = Child(root, "Sickle", {0.3f, 1, 0.4f});
    sickle.SetActive(false);
    auto& search = Child(root, "Search").AddComponent<PlayerTrigger>();
    search.SetRadius(s.searchRadius);
    search.SetLayerMask(GameLayers::PaintableMask());
    auto& pickUp = Child(root, "PickUp");
    pickUp.SetLayer(2);
    auto& pickUpSphere = pickUp.AddComponent<engine::SphereCollider>();
    pickUpSphere.radius = s.pickUpRadius;
    // A trigger does not block the character, and the ground probes ignore triggers.
    pickUpSphere.isTrigger = true;
    auto& triggerResource = pickUp.AddComponent<TriggerResource>();

    auto& flask = root.AddComponent<FlaskController>();
    PaintData paint;
    paint.MaxPaint = s.maxPaint;
    flask.SetPaintData(paint);
    flask.SetRendererFlask(&flaskMesh);
    flask.SetAttachmentPointFlask(&point.GetTransform());
    flask.SetFlaskPrefab(engine::Prefab{"ThrownFlask", &BuildThrownFlask});
    auto& stack = root.AddComponent<StackController>();
    stack.SetFakeStack(slots);
    stack.SetTakeResource(GameSounds::Load(GameSounds::TakeResource));
    // PlayerAnim and PlayerMovement sit on the root because their Init looks for the Animator and
    // Rigidbody on their own object. The search can be a child, as the controller is given its
    // address.
    auto& anim = root.AddComponent<PlayerAnim>();
    anim.SetGun(&gun);
    anim.SetParticleGun(&spray);
    anim.SetSickle(&sickle);
    auto& movement = root.AddComponent<PlayerMovement>();
    movement.SetSpeed(s.speed);
    movement.SetLayerGround(GameLayers::GroundMask());
    auto& controller = root.AddComponent<PlayerController>();
    controller.SetSpeedPaint(s.speedPaint);
    controller.SetHitPower(s.hitPower);
    controller.SetDelayAction(s.delayAction);
    // Replaces the separate part setters that scene files use; all seven parts are passed,
    // including the optional pick-up trigger and audio source.
    controller.SetParts(&flask, &anim, &movement, &search, &stack, &triggerResource, &audio);
    controller.SetClips(GameSounds::Load(GameSounds::Footsteps), GameSounds::Load(GameSounds::Hit),
                        GameSounds::Load(GameSounds::Spray));
  }};
}

}  // namespace game
