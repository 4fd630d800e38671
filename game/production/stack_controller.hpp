#pragma once
// StackController: the stack of resource items on the player's back. A fixed row of slot anchors
// (bottom first) is the capacity; item i rides on anchor i and glides into its slot each tick.
// Picking up puts an item on the next free slot (a full stack ignores it: it stays on the ground,
// collider on, and can be picked up once a slot is free); pads take the topmost item of a kind off,
// and the items above it glide down one slot. The HUD (ScoreManager) shows the count per kind.
// Ticked by UpdateManager while active and enabled. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/player/paint_data.hpp"
#include "game/production/resource.hpp"
#include "game/production/score_manager.hpp"

namespace game {

class StackController : public CachedBehaviour, public ITick {
 public:
  // Below this squared length a carried item's local position counts as in its slot: (1e-5)^2.
  static constexpr float kInSlotSqr = 1e-5f * 1e-5f;

  // Editor values.
  float SpeedAddStack() const { return _speedAddStack; }
  void SetSpeedAddStack(float unitsPerSecond);  // at least 0, else std::invalid_argument
  // The slot anchors, bottom first; their number is the capacity.
  void SetFakeStack(std::vector<engine::Transform*> anchors);
  size_t Capacity() const { return _fakeStack.size(); }
  // The pick-up sound; none plays while it is unset.
  void SetTakeResource(std::shared_ptr<engine::AudioClip> clip) { _takeResource = std::move(clip); }

  // Keeps the level's HUD (when the player is set up).
  void Init(ScoreManager& score);

  // Puts the item on the next free slot: parented to that anchor (world position kept, local
  // rotation zero), collider off, a light haptic, the pick-up sound, the HUD. Ignored when every slot
  // is taken, or when the item is carried already.
  void AddStack(Resource& resource);
  // The topmost carried item of the kind, taken off the stack and detached (world position kept), or
  // nullptr when none is carried.
  Resource* RemoveStack(ResourceType type);
  // Every carried item to the anchor of its index (world position kept).
  void UpdateStackPosition();
  // The HUD bar of the item's kind: hidden at a count of 0, else shown with the count.
  void UpdateUI(const Resource& resource);
  // The HUD bar index: Strawberry 0, Apple 1, Pumpkin 2, Carrot 3, Corn 4, Diamond 5, Blueberry 6;
  // any other value 0.
  static int GetNum(ResourceType resource);
  // Every frame: each carried item glides toward its slot by at most frame time x SpeedAddStack.
  void Tick() override;

  // The carried items, bottom first (live ones).
  std::vector<Resource*> Items() const;
  size_t Count() const {  // without building the list (a per-frame question)
    size_t n = 0;
    for (const auto& ref : _stack)
      if (ref.IsAlive()) ++n;
    return n;
  }
  int CountOf(ResourceType type) const;

 private:
  void DropDeadItems();
  engine::Transform& Anchor(size_t index) const;

  float _speedAddStack = 4;  // units per second in the slot's local space
  std::vector<engine::Ref<engine::Transform>> _fakeStack;
  std::shared_ptr<engine::AudioClip> _takeResource;
  engine::Ref<ScoreManager> _score;
  std::vector<engine::Ref<Resource>> _stack;  // bottom first; item i on anchor i
};

}  // namespace game
