#pragma once
// The player's template in code: the character with every part it needs, as a level spawns it.
//   "Player" (layer Player): Rigidbody (dynamic, no gravity, height frozen: solid objects stop it),
//     CapsuleCollider, Animator, AudioSource,
//     FlaskController, StackController, PlayerAnim, PlayerMovement, PlayerController
//     "FlaskPoint" / "FlaskMesh"  the flask on the back ("Liquid" material: _Fill, _FirstColor)
//     "Slot0".."SlotN"            the carried stack's anchors, stacked upwards
//     "Gun" (hidden) / "Spray"    the paint gun and its particle system
//     "Sickle" (hidden)
//     "Search"                    PlayerTrigger (paintable layer)
//     "PickUp" (layer Ignore Raycast): a trigger sphere with the TriggerResource
// Template files describe the same tree; this builder serves tests and code-made levels.
#include <string>

#include "engine/core/prefab.hpp"

namespace game {

struct PlayerTemplateSettings {
  std::string name = "Player";
  float speed = 6;            // units per second at full stick
  float maxPaint = 10;        // flask capacity
  float speedPaint = 4;       // paint per second into an object
  int hitPower = 1;           // items per blow
  float delayAction = 0.2f;   // seconds before the first paint step
  float searchRadius = 1.6f;  // of the proximity search
  float pickUpRadius = 1;     // of the pick-up trigger
  int stackSlots = 6;
};

engine::Prefab PlayerPrefab(PlayerTemplateSettings settings = {});

}  // namespace game
