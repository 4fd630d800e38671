#pragma once
// The physics of one world (a world service): the live colliders and bodies, the simulation phase
// of each physics step and the trigger-contact bookkeeping. Physics internals.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class PhysicsWorld final : public IWorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(World& world) { return world.GetService<PhysicsWorld>(); }

  void Register(Collider& c);
  void Unregister(Collider& c);   // ends its contacts; their exits come at the next step
  void Flush(Collider& c);        // reports its contacts' exits now (the collider is being destroyed)
  void Forget(Collider& c);       // drops it from every list without callbacks (destructor)
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);

  // One simulation step: bodies, then trigger contacts.
  void Simulate();

  struct Candidate {
    Collider* collider;
    detail::WorldShape shape;
  };
  // Live colliders that pass the mask and trigger filter, in creation order, with their shapes.
  std::vector<Candidate> Candidates(LayerMask mask, QueryTriggers triggers) const;

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  bool IgnoresLayers(int a, int b) const;
  void SetIgnoreLayers(int a, int b, bool ignore);

 private:
  using PairKey = std::pair<uint64_t, uint64_t>;  // creation orders, lower first
  struct Contact {
    Ref<Collider> a, b;
  };
  enum class EventKind { Entered, Staying, Exited };
  struct ContactEvent {
    EventKind kind;
    PairKey key;
    Ref<Collider> a, b;
  };
  void Dispatch(const ContactEvent& e);
  void DispatchSide(const ContactEvent& e, Collider& self, Collider& other);
  bool StillCurrent(const ContactEvent& e) const;

  World& _world;
  World::HookId _hook = 0;
  std::vector<Collider*> _colliders;  // creation order
  std::vector<Rigidbody*> _bodies;    // creation order
  std::map<PairKey, Contact> _contacts;
  std::vector<ContactEvent> _pendingExits;  // contacts ended by a collider that went away
  std::array<uint32_t, 32> _ignoredLayers{};  // bit j of entry i: layers i and j ignore each other
};

}  // namespace engine
