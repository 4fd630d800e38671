#pragma once
// The physics of one world (a world service): the live colliders and bodies, the broadphase over the
// colliders' shapes, the simulation phase of each physics step and the trigger-contact bookkeeping.
// Physics internals.
//
// Each registered collider has a proxy: its world shape, its attached body and its leaf in the
// broadphase tree. A proxy is brought up to date only when it is marked: on registration, when its
// transform (or an ancestor's) changes, when a body on it or an ancestor comes or goes, and when a
// step finds one of its shape fields changed. Queries and steps bring the marked proxies up to date
// first, so each moved collider's shape and body are computed once however many queries follow.
//
// Trigger contacts come from a list of pairs kept between steps: the proxies whose fat boxes in the
// tree overlap, at least one with a body. A step finds pairs again only for the proxies whose fat
// box changed (most moves stay inside it) or that gained a body, then runs the exact test on each.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/aabb_tree.hpp"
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
  void MarkMoved(Collider& c);    // its shape or body may have changed
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);  // colliders below it may attach elsewhere now
  void Forget(Rigidbody& b);      // destructor: the object's hierarchy may be half gone

  // One simulation step: bodies (dynamic ones stopped by solid colliders), then trigger contacts.
  void Simulate();

  // ---- queries (the Physics functions); each brings the marked proxies up to date first ----
  // Colliders whose shape touches `query`, appended in creation order.
  void Overlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out);
  // The same into a caller's buffer: the first results.size() in creation order; returns how many.
  int Overlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers, std::span<Ref<Collider>> out);
  bool AnyOverlap(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers);
  // A unit direction and a maximum distance at or above 0.
  std::optional<RaycastHit> RaycastNearest(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers);
  // Every hit, nearest first; equal distances in creation order.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers);

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  bool IgnoresLayers(int a, int b) const;
  void SetIgnoreLayers(int a, int b, bool ignore);

  // The broadphase, for tests that check its shape.
  const detail::AabbTree& Tree() const { return _tree; }
  // Trigger contacts as of the last step (the benchmark sets them beside another engine's).
  size_t ContactCount() const { return _contacts.size(); }

 private:
  struct Proxy {
    Collider* collider = nullptr;  // nullptr while the slot is free
    uint64_t order = 0;
    detail::WorldShape shape;
    detail::ShapeParams params;
    Rigidbody* body = nullptr;
    int leaf = detail::AabbTree::kNull;
    int bodySlot = -1;  // index in _bodyProxies while `body` is set
    // `body` holds while no body came or went above the collider and nothing was reparented since
    // it was looked for (the world's count of reparents then).
    uint64_t bodyReparents = 0;
    bool bodyKnown = false;
    bool marked = false;
    bool regrouped = false;  // its fat box changed or it gained a body: its pairs are found again
    enum class Type : uint8_t { Sphere, Box, Capsule, Other } type = Type::Other;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;  // creation orders, lower first
  struct Pair {  // proxies whose fat boxes overlap, at least one of them with a body
    PairKey key;
    int a, b;
  };
  struct Contact {
    PairKey key;
    Ref<Collider> a, b;
  };
  struct Touch {  // a contact found by this step, before it becomes a Contact
    PairKey key;
    Collider *a, *b;
  };
  enum class EventKind { Entered, Staying, Exited };
  struct ContactEvent {
    EventKind kind;
    PairKey key;
    Ref<Collider> a, b;
    uint64_t version = 0;  // of the contact list when the event was made
  };

  void Mark(int proxy);
  bool FieldsChanged(const Proxy& p) const;
  void Update();  // every marked proxy
  void UpdateProxy(Proxy& p, int index);
  void SetBody(Proxy& p, int index, Rigidbody* body);
  void DropProxy(Collider& c);
  void MarkColliders(Transform& t);  // every collider on t and below it
  bool WithTriggers(QueryTriggers t) const;
  bool Passes(const Proxy& p, LayerMask mask, bool withTriggers) const;
  template <class Fn>
  void ForEachOverlap(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers, Fn fn);
  void FindOverlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers);  // into _found, unsorted
  void Regroup(Proxy& p, int index);
  void FindTouches();
  void CollectSolidShapes();
  std::optional<detail::Penetration> DeepestPenetration(const Rigidbody& b, size_t first, size_t last, Vector3 offset);
  void MoveAndCollide(Rigidbody& b, const Rigidbody::Motion& motion, size_t first, size_t last);
  const Contact* FindContact(const PairKey& key) const;

  // Moves the exits of `c` not yet dispatched from the pending list (the others keep their order)
  // to the end of _taken; returns where they start there.
  size_t TakeExits(const Collider& c);
  void Dispatch(const ContactEvent& e);
  void DispatchSide(const ContactEvent& e, Collider& self, Collider& other);
  bool StillCurrent(const ContactEvent& e) const;

  World& _world;
  World::HookId _hook = 0;
  std::vector<Proxy> _proxies;
  std::vector<int> _freeProxies;
  std::vector<int> _marked;       // proxies to bring up to date (some may have been dropped since)
  std::vector<int> _bodyProxies;  // proxies with an attached body
  std::vector<int> _regrouped;    // proxies whose pairs are found again at the next step
  std::vector<Pair> _pairs;       // candidates of trigger contacts, kept from step to step, by key
  std::vector<Pair> _newPairs, _mergedPairs;  // a step's new pairs, and the list they are merged into
  std::vector<std::pair<uint64_t, int>> _solidShapes;  // this step's dynamic bodies' solid proxies, by body order
  detail::AabbTree _tree;
  std::vector<Rigidbody*> _bodies;  // creation order
  std::vector<Contact> _contacts;   // ordered by key
  uint64_t _contactsVersion = 0;    // changes with every change of _contacts
  std::vector<ContactEvent> _pendingExits;  // contacts ended by a collider that went away
  std::vector<ContactEvent> _taken;  // exits being told by Flush; nested flushes on top
  size_t _exitsDone = 0;                     // how many of them this step has dispatched
  std::array<uint32_t, 32> _ignoredLayers{};  // bit j of entry i: layers i and j ignore each other

  // Buffers kept between steps and queries, so a steady frame allocates nothing.
  std::vector<Touch> _touches;
  std::vector<Contact> _nextContacts;
  std::vector<ContactEvent> _ongoing;
  std::vector<std::pair<uint64_t, Collider*>> _found;
  std::vector<std::unique_ptr<std::vector<Ref<Component>>>> _receivers;  // one per nested dispatch
  size_t _dispatchDepth = 0;
};

}  // namespace engine
