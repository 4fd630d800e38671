#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/physics/physics_world_internal.hpp"

namespace engine {
namespace {

template <class T>
void InsertByOrder(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  auto at = std::lower_bound(list.begin(), list.end(), item.CreationOrder(),
                             [](const T* x, uint64_t order) { return x->CreationOrder() < order; });
  list.insert(at, &item);
}

bool Involves(const Ref<Collider>& a, const Ref<Collider>& b, const Collider& c) {
  return a.Unchecked() == &c || b.Unchecked() == &c;
}

detail::Aabb BoundsOf(const detail::WorldShape& s) { return {s.min, s.max}; }

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
  // Room for a level's colliders (the shipped ones have under a hundred) and what a frame's queries
  // and exits list, taken once, so that objects activated and queries made in play allocate nothing.
  constexpr size_t kCollidersAtOnce = 256;
  _proxies.reserve(kCollidersAtOnce);
  _freeProxies.reserve(kCollidersAtOnce);
  _marked.reserve(kCollidersAtOnce);
  _bodyProxies.reserve(kCollidersAtOnce);
  _regrouped.reserve(kCollidersAtOnce);
  _tree.Reserve(2 * kCollidersAtOnce);
  _found.reserve(64);
  _pendingExits.reserve(64);
  _taken.reserve(64);
  _hook = world.AddPhaseHook(FramePhase::PhysicsSimulation, [this] { Simulate(); });
}

PhysicsWorld::~PhysicsWorld() {
  _world.RemovePhaseHook(_hook);
  for (Proxy& p : _proxies)
    if (Collider* c = p.collider) {
      c->GetTransform().RemoveWatcher(*c);
      c->_world = nullptr;
      c->_proxy = -1;
    }
  for (Rigidbody* b : _bodies) b->_world = nullptr;
}

// ---- proxies ----

void PhysicsWorld::Register(Collider& c) {
  c._world = this;
  if (c._proxy >= 0) return;
  int index;
  if (_freeProxies.empty()) {
    index = static_cast<int>(_proxies.size());
    _proxies.emplace_back();
  } else {
    index = _freeProxies.back();
    _freeProxies.pop_back();
  }
  Proxy& p = _proxies[static_cast<size_t>(index)];
  p = Proxy{};
  p.collider = &c;
  p.order = c.CreationOrder();
  p.type = dynamic_cast<SphereCollider*>(&c) != nullptr    ? Proxy::Type::Sphere
           : dynamic_cast<BoxCollider*>(&c) != nullptr     ? Proxy::Type::Box
           : dynamic_cast<CapsuleCollider*>(&c) != nullptr ? Proxy::Type::Capsule
                                                           : Proxy::Type::Other;
  c._proxy = index;
  c.GetTransform().AddWatcher(c);
  Mark(index);
}

void PhysicsWorld::DropProxy(Collider& c) {
  if (c._proxy < 0) return;
  Proxy& p = _proxies[static_cast<size_t>(c._proxy)];
  if (p.leaf != detail::AabbTree::kNull) _tree.Remove(p.leaf);
  if (p.bodySlot >= 0) {
    int moved = _bodyProxies.back();
    _bodyProxies[static_cast<size_t>(p.bodySlot)] = moved;
    _proxies[static_cast<size_t>(moved)].bodySlot = p.bodySlot;
    _bodyProxies.pop_back();
  }
  p = Proxy{};
  _freeProxies.push_back(c._proxy);
  c._proxy = -1;
}

void PhysicsWorld::Mark(int index) {
  Proxy& p = _proxies[static_cast<size_t>(index)];
  if (p.marked) return;
  p.marked = true;
  _marked.push_back(index);
}

// Reads the fields straight from the known collider types: the once-a-step pass over every
// collider then touches only the memory that holds them.
bool PhysicsWorld::FieldsChanged(const Proxy& p) const {
  const detail::ShapeParams& was = p.params;
  switch (p.type) {
    case Proxy::Type::Sphere: {
      const auto& c = static_cast<const SphereCollider&>(*p.collider);
      return !(c.radius == was.radius && c.center == was.center);
    }
    case Proxy::Type::Box: {
      const auto& c = static_cast<const BoxCollider&>(*p.collider);
      return !(c.size == was.size && c.center == was.center);
    }
    case Proxy::Type::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(*p.collider);
      return !(c.radius == was.radius && c.height == was.height && static_cast<int>(c.direction) == was.direction &&
               c.center == was.center);
    }
    case Proxy::Type::Other: break;
  }
  return !(p.collider->Params() == was);
}

void PhysicsWorld::MarkMoved(Collider& c) {
  if (c._proxy >= 0) Mark(c._proxy);
}

void PhysicsWorld::MarkColliders(Transform& t) {
  for (const auto& comp : t.GetGameObject().Components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c != nullptr && c->_world == this && c->_proxy >= 0) {
      _proxies[static_cast<size_t>(c->_proxy)].bodyKnown = false;
      Mark(c->_proxy);
    }
  for (Transform* child : t.Children()) MarkColliders(*child);
}

void PhysicsWorld::UpdateProxy(Proxy& p, int index) {
  p.marked = false;
  Collider& c = *p.collider;
  // Reads the world pose, so the next change of it is heard again.
  if (p.type == Proxy::Type::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(c);
    sphere.UpdateSphere(p.shape);  // a sphere proxy's shape is a sphere from the start
    p.params = sphere.Params();
  } else {
    p.shape = c.ComputeShape();
    p.params = c.Params();
  }
  if (!p.bodyKnown || p.bodyReparents != _world.ReparentCount()) {
    p.bodyKnown = true;
    p.bodyReparents = _world.ReparentCount();
    SetBody(p, index, c.AttachedRigidbody());
  }
  if (p.leaf == detail::AabbTree::kNull) {
    p.leaf = _tree.Insert(BoundsOf(p.shape), index);
    Regroup(p, index);
  } else if (_tree.Move(p.leaf, BoundsOf(p.shape))) {
    Regroup(p, index);
  }
}

void PhysicsWorld::SetBody(Proxy& p, int index, Rigidbody* body) {
  if (body == p.body) return;
  if (p.body == nullptr) {
    p.bodySlot = static_cast<int>(_bodyProxies.size());
    _bodyProxies.push_back(index);
    Regroup(p, index);  // pairs with colliders without a body count now
  } else if (body == nullptr) {
    int moved = _bodyProxies.back();
    _bodyProxies[static_cast<size_t>(p.bodySlot)] = moved;
    _proxies[static_cast<size_t>(moved)].bodySlot = p.bodySlot;
    _bodyProxies.pop_back();
    p.bodySlot = -1;
  }
  p.body = body;
}

void PhysicsWorld::Regroup(Proxy& p, int index) {
  if (p.regrouped) return;
  p.regrouped = true;
  _regrouped.push_back(index);
}

void PhysicsWorld::Update() {
  // An index may be listed twice (dropped, then reused) or belong to a dropped proxy: the flag says.
  for (size_t i = 0; i < _marked.size(); ++i) {
    int index = _marked[i];
    Proxy& p = _proxies[static_cast<size_t>(index)];
    if (p.marked && p.collider != nullptr) UpdateProxy(p, index);
  }
  _marked.clear();
  if (_tree.WantsRebuild()) _tree.Rebuild([this](int index, int leaf) { _proxies[static_cast<size_t>(index)].leaf = leaf; });
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c._proxy >= 0) c.GetTransform().RemoveWatcher(c);
  DropProxy(c);
  ++_contactsVersion;
  for (auto it = _contacts.begin(); it != _contacts.end();) {
    if (Involves(it->a, it->b, c)) {
      _pendingExits.push_back({EventKind::Exited, it->key, it->a, it->b});
      it = _contacts.erase(it);
    } else {
      ++it;
    }
  }
}

size_t PhysicsWorld::TakeExits(const Collider& c) {
  const size_t start = _taken.size();
  size_t kept = _exitsDone;
  for (size_t i = _exitsDone; i < _pendingExits.size(); ++i) {
    ContactEvent& e = _pendingExits[i];
    if (Involves(e.a, e.b, c)) {
      _taken.push_back(std::move(e));
    } else {
      if (kept != i) _pendingExits[kept] = std::move(e);
      ++kept;
    }
  }
  _pendingExits.resize(kept);
  return start;
}

void PhysicsWorld::Flush(Collider& c) {
  Unregister(c);
  // A callback may take more colliders away: their exits go on after these and are gone again
  // before this loop goes on, so it stops at its own end.
  const size_t start = TakeExits(c);
  const size_t end = _taken.size();
  struct GiveBack {
    std::vector<ContactEvent>& list;
    size_t start;
    ~GiveBack() { list.resize(start); }
  } giveBack{_taken, start};
  for (size_t i = start; i < end; ++i) {
    ContactEvent e = _taken[i];  // a copy: a nested flush may move the list
    Dispatch(e);
  }
}

void PhysicsWorld::Forget(Collider& c) {
  DropProxy(c);  // the transform may be gone already: no watcher to remove
  std::erase_if(_contacts, [&](const Contact& k) { return Involves(k.a, k.b, c); });
  ++_contactsVersion;
  _taken.resize(TakeExits(c));
}

void PhysicsWorld::Register(Rigidbody& b) {
  b._world = this;
  InsertByOrder(_bodies, b);
  MarkColliders(b.GetTransform());
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  std::erase(_bodies, &b);
  MarkColliders(b.GetTransform());
}

void PhysicsWorld::Forget(Rigidbody& b) {
  std::erase(_bodies, &b);
  // A proxy still naming it (its colliders went first, or the world is closing) is marked to look
  // again; its body pointer is never followed.
  for (int index : _bodyProxies)
    if (Proxy& p = _proxies[static_cast<size_t>(index)]; p.body == &b) {
      p.bodyKnown = false;
      Mark(index);
    }
}

bool PhysicsWorld::IgnoresLayers(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (_ignoredLayers[static_cast<size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
  auto set = [ignore](uint32_t& row, int bit) {
    uint32_t m = 1u << static_cast<unsigned>(bit);
    row = ignore ? (row | m) : (row & ~m);
  };
  set(_ignoredLayers[static_cast<size_t>(a)], b);
  set(_ignoredLayers[static_cast<size_t>(b)], a);
}

// ---- queries ----

bool PhysicsWorld::WithTriggers(QueryTriggers t) const {
  return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers);
}

bool PhysicsWorld::Passes(const Proxy& p, LayerMask mask, bool withTriggers) const {
  return (withTriggers || !p.collider->isTrigger) && mask.Contains(p.collider->GetGameObject().Layer());
}

// fn(proxy) -> bool for each collider that passes the filters and touches `query`, in no set order;
// false stops.
template <class Fn>
void PhysicsWorld::ForEachOverlap(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers, Fn fn) {
  Update();
  const bool withTriggers = WithTriggers(triggers);
  _tree.Query(BoundsOf(query), [&](int index) {
    const Proxy& p = _proxies[static_cast<size_t>(index)];
    if (!Passes(p, mask, withTriggers) || !detail::Overlap(query, p.shape)) return true;
    return fn(p);
  });
}

void PhysicsWorld::FindOverlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers) {
  _found.clear();
  ForEachOverlap(query, mask, triggers, [&](const Proxy& p) {
    _found.emplace_back(p.order, p.collider);
    return true;
  });
}

void PhysicsWorld::Overlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers,
                            std::vector<Collider*>& out) {
  FindOverlaps(query, mask, triggers);
  std::sort(_found.begin(), _found.end());
  out.reserve(out.size() + _found.size());
  for (const auto& f : _found) out.push_back(f.second);
}

int PhysicsWorld::Overlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers,
                           std::span<Ref<Collider>> out) {
  if (out.empty()) return 0;
  FindOverlaps(query, mask, triggers);
  const size_t n = std::min(out.size(), _found.size());
  std::partial_sort(_found.begin(), _found.begin() + static_cast<std::ptrdiff_t>(n), _found.end());
  for (size_t i = 0; i < n; ++i) out[i] = _found[i].second;
  return static_cast<int>(n);
}

bool PhysicsWorld::AnyOverlap(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers) {
  bool any = false;
  ForEachOverlap(query, mask, triggers, [&](const Proxy&) {
    any = true;
    return false;
  });
  return any;
}

std::optional<RaycastHit> PhysicsWorld::RaycastNearest(Vector3 origin, Vector3 dir, float maxDistance,
                                                        LayerMask mask, QueryTriggers triggers) {
  Update();
  const bool withTriggers = WithTriggers(triggers);
  const Proxy* best = nullptr;
  detail::ShapeHit bestHit;
  _tree.Raycast(detail::RaySlab(origin, dir), maxDistance, [&](int index, float reach) {
    const Proxy& p = _proxies[static_cast<size_t>(index)];
    if (!Passes(p, mask, withTriggers)) return reach;
    auto h = detail::RaycastShape(p.shape, origin, dir, reach);
    // Equal distances go to the older collider, as in a list in creation order.
    if (h && (best == nullptr || h->distance < bestHit.distance ||
              (h->distance == bestHit.distance && p.order < best->order))) {
      best = &p;
      bestHit = *h;
      return h->distance;
    }
    return reach;
  });
  if (best == nullptr) return std::nullopt;
  return RaycastHit{origin + dir * bestHit.distance, bestHit.normal, bestHit.distance, best->collider};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  Update();
  const bool withTriggers = WithTriggers(triggers);
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
  _tree.Raycast(detail::RaySlab(origin, dir), maxDistance, [&](int index, float reach) {
    const Proxy& p = _proxies[static_cast<size_t>(index)];
    if (Passes(p, mask, withTriggers))
      if (auto h = detail::RaycastShape(p.shape, origin, dir, maxDistance))
        hits.emplace_back(p.order, RaycastHit{origin + dir * h->distance, h->normal, h->distance, p.collider});
    return reach;
  });
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    return x.second.distance < y.second.distance || (x.second.distance == y.second.distance && x.first < y.first);
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

// ---- the step ----

void PhysicsWorld::Simulate() {
  // 1. shapes as they stand: fields changed since a proxy was built mark it too; then every marked one
  for (size_t i = 0; i < _proxies.size(); ++i) {
    Proxy& p = _proxies[i];
    if (p.collider != nullptr && !p.marked && FieldsChanged(p)) Mark(static_cast<int>(i));
  }
  Update();

  // 2. bodies, in creation order (no game code runs here, so the list holds still); a dynamic body
  // with solid colliders is stopped by the solid colliders around it
  const float dt = _world.Time().fixedDeltaTime;
  CollectSolidShapes();
  for (size_t i = 0; i < _bodies.size(); ++i) {
    Rigidbody* b = _bodies[i];
    if (!b->IsActiveAndEnabled()) continue;
    Rigidbody::Motion motion = b->Advance(dt, gravity);
    auto [first, last] = std::equal_range(_solidShapes.begin(), _solidShapes.end(), std::pair{b->CreationOrder(), 0},
                                          [](const auto& x, const auto& y) { return x.first < y.first; });
    if (first == last) {
      if (motion.to) b->GetTransform().SetPosition(*motion.to);
    } else {
      MoveAndCollide(*b, motion, static_cast<size_t>(first - _solidShapes.begin()),
                     static_cast<size_t>(last - _solidShapes.begin()));
    }
  }
  Update();

  // 3. contacts now, in key order
  FindTouches();
  _nextContacts.clear();
  _ongoing.clear();
  auto old = _contacts.begin();
  for (const Touch& t : _touches) {
    // contacts that ended (those ordered before this one) join the exits of colliders that went away
    for (; old != _contacts.end() && old->key < t.key; ++old)
      _pendingExits.push_back({EventKind::Exited, old->key, old->a, old->b});
    bool goesOn = old != _contacts.end() && old->key == t.key;
    if (goesOn) {
      _nextContacts.push_back(std::move(*old));
      ++old;
    } else {
      _nextContacts.push_back({t.key, t.a, t.b});
    }
    const Contact& k = _nextContacts.back();
    _ongoing.push_back({goesOn ? EventKind::Staying : EventKind::Entered, k.key, k.a, k.b, _contactsVersion + 1});
  }
  for (; old != _contacts.end(); ++old) _pendingExits.push_back({EventKind::Exited, old->key, old->a, old->b});
  std::swap(_contacts, _nextContacts);
  ++_contactsVersion;

  // 4. callbacks; each may change what the physics holds, so lists are re-read as they go
  while (_exitsDone < _pendingExits.size()) {
    ContactEvent e = _pendingExits[_exitsDone++];  // a copy: a callback may add or take exits
    Dispatch(e);
  }
  _pendingExits.clear();
  _exitsDone = 0;
  for (size_t i = 0; i < _ongoing.size(); ++i) Dispatch(_ongoing[i]);
}

// ---- collision response ----

namespace {

constexpr float kSlop = 1e-4f;      // overlaps this shallow are left alone (resting contact)
constexpr int kMaxPieces = 16;      // a step's move is cut into at most this many pieces
constexpr int kIterations = 4;      // push-outs per piece
constexpr float kMinFreeShare = 0.0625f;  // a push-out needs |free part of its normal|² at least this

float Thickness(const detail::WorldShape& s) {
  if (s.kind == detail::WorldShape::Kind::Box) return std::min({s.half.x, s.half.y, s.half.z});
  return s.radius;
}

// The part of `v` along the position axes the body may move on.
Vector3 FreePart(Vector3 v, RigidbodyConstraints c) {
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  return v;
}

// The way out of `hit` along the free axes. After a push-out along `previous` in the same piece, one
// against it would go back in (a body squeezed between two objects): the way out then keeps to the
// surface just left, along the gap between the two, as long as they are not face to face.
Vector3 PushOut(const detail::Penetration& hit, const std::optional<Vector3>& previous, RigidbodyConstraints c) {
  const Vector3 n = hit.normal, fn = FreePart(n, c);
  if (previous && Vector3::Dot(n, *previous) < 0) {
    // d = a fn + b fp with d·n = depth and d·p = 0.
    const Vector3 p = *previous, fp = FreePart(p, c);
    const float m00 = Vector3::Dot(fn, n), m01 = Vector3::Dot(fp, n), m10 = Vector3::Dot(fn, p), m11 = Vector3::Dot(fp, p);
    const float det = m00 * m11 - m01 * m10;
    if (det > 0.05f) {
      const float a = hit.depth * m11 / det, b = -hit.depth * m10 / det;
      return fn * a + fp * b;
    }
  }
  // As far as it takes to cover the depth along the normal.
  return fn * (hit.depth / fn.SqrMagnitude());
}

}  // namespace

// The solid colliders of dynamic bodies, by body creation order: (order, proxy).
void PhysicsWorld::CollectSolidShapes() {
  _solidShapes.clear();
  for (int index : _bodyProxies) {
    const Proxy& p = _proxies[static_cast<size_t>(index)];
    if (p.body != nullptr && !p.body->isKinematic && !p.collider->isTrigger)
      _solidShapes.emplace_back(p.body->CreationOrder(), index);
  }
  std::sort(_solidShapes.begin(), _solidShapes.end());
}

// The deepest overlap of the body's solid shapes, moved by `offset`, with a solid collider of
// something else that the free axes can resolve. One broadphase query per shape.
std::optional<detail::Penetration> PhysicsWorld::DeepestPenetration(const Rigidbody& b, size_t first, size_t last,
                                                                     Vector3 offset) {
  std::optional<detail::Penetration> best;
  for (size_t k = first; k < last; ++k) {
    const Proxy& own = _proxies[static_cast<size_t>(_solidShapes[k].second)];
    const detail::WorldShape shape = detail::Translated(own.shape, offset);
    const int layer = own.collider->GetGameObject().Layer();
    _tree.Query(BoundsOf(shape), [&](int index) {
      const Proxy& q = _proxies[static_cast<size_t>(index)];
      if (q.body == &b || q.collider->isTrigger || IgnoresLayers(layer, q.collider->GetGameObject().Layer())) return true;
      auto p = detail::Penetrate(shape, q.shape);
      if (p && p->depth > kSlop && (!best || p->depth > best->depth) &&
          FreePart(p->normal, b.constraints).SqrMagnitude() >= kMinFreeShare)
        best = p;
      return true;
    });
  }
  return best;
}

// Moves the body by its motion in pieces no longer than half its thinnest solid shape (so that it
// cannot pass through a collider in one), pushing it out of what each piece runs into. What is left
// of the move loses its part into each surface met, so the body slides along it; an integrated
// velocity loses it too.
void PhysicsWorld::MoveAndCollide(Rigidbody& b, const Rigidbody::Motion& motion, size_t first, size_t last) {
  Update();  // bodies moved before this one, and this one's new rotation
  Transform& t = b.GetTransform();
  const Vector3 start = t.Position();
  const Vector3 move = motion.to ? *motion.to - start : Vector3::Zero();
  float thinnest = std::numeric_limits<float>::infinity();
  for (size_t k = first; k < last; ++k)
    thinnest = std::min(thinnest, Thickness(_proxies[static_cast<size_t>(_solidShapes[k].second)].shape));
  const float longest = std::max(thinnest * 0.5f, 0.01f);
  const int pieces = std::clamp(static_cast<int>(std::ceil(move.Magnitude() / longest)), 1, kMaxPieces);
  Vector3 piece = move / static_cast<float>(pieces);
  Vector3 offset{};
  Vector3 velocity = b.velocity;
  for (int s = 0; s < pieces; ++s) {
    offset += piece;
    std::optional<Vector3> previous;  // the normal of the previous push-out of this piece
    for (int i = 0; i < kIterations; ++i) {
      auto hit = DeepestPenetration(b, first, last, offset);
      if (!hit) break;
      offset += PushOut(*hit, previous, b.constraints);
      previous = hit->normal;
      piece -= hit->normal * std::min(0.0f, Vector3::Dot(piece, hit->normal));
      if (motion.integrated) velocity -= hit->normal * std::min(0.0f, Vector3::Dot(velocity, hit->normal));
    }
  }
  if (offset != Vector3::Zero()) t.SetPosition(start + offset);
  if (motion.integrated) b.velocity = FreePart(velocity, b.constraints);
}

// Trigger contacts: pairs of overlapping colliders of which at least one is a trigger and at least
// one has a body, not of one body, their layers not ignoring each other; found in key order.
//
// The pair list is brought up to date on the way: pairs of a proxy that went away or was regrouped,
// or of which neither side has a body any more, are dropped; each regrouped proxy walks the tree for
// its new ones (a pair of two regrouped proxies is taken by the older one), which are merged in by
// key. Fat boxes change only when a proxy is regrouped, so every other pair still overlaps. The list
// is kept in key order, so its touches come out in that order.
void PhysicsWorld::FindTouches() {
  std::erase_if(_pairs, [&](const Pair& pr) {
    const Proxy& a = _proxies[static_cast<size_t>(pr.a)];
    const Proxy& b = _proxies[static_cast<size_t>(pr.b)];
    return a.collider == nullptr || b.collider == nullptr || a.regrouped || b.regrouped ||
           (a.body == nullptr && b.body == nullptr);
  });
  // A slot dropped and taken again is listed twice.
  std::sort(_regrouped.begin(), _regrouped.end());
  _regrouped.erase(std::unique(_regrouped.begin(), _regrouped.end()), _regrouped.end());
  _newPairs.clear();
  for (int mi : _regrouped) {
    const Proxy& m = _proxies[static_cast<size_t>(mi)];
    if (m.collider == nullptr || !m.regrouped) continue;
    _tree.Query(_tree.FatBounds(m.leaf), [&](int qi) {
      const Proxy& q = _proxies[static_cast<size_t>(qi)];
      if (qi == mi || (q.regrouped && q.order < m.order)) return true;
      if (m.body == nullptr && q.body == nullptr) return true;
      _newPairs.push_back({m.order < q.order ? PairKey{m.order, q.order} : PairKey{q.order, m.order}, mi, qi});
      return true;
    });
  }
  for (int mi : _regrouped) _proxies[static_cast<size_t>(mi)].regrouped = false;
  _regrouped.clear();
  if (!_newPairs.empty()) {
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(_newPairs.begin(), _newPairs.end(), byKey);
    _mergedPairs.clear();
    std::merge(_pairs.begin(), _pairs.end(), _newPairs.begin(), _newPairs.end(), std::back_inserter(_mergedPairs), byKey);
    std::swap(_pairs, _mergedPairs);
  }

  _touches.clear();
  for (const Pair& pr : _pairs) {
    const Proxy* p = &_proxies[static_cast<size_t>(pr.a)];
    const Proxy* q = &_proxies[static_cast<size_t>(pr.b)];
    if (p->body == q->body) continue;
    // The exact test gets the side with a body first (the older one when both have one).
    if (p->body == nullptr || (q->body != nullptr && q->order < p->order)) std::swap(p, q);
    // The shapes first: they are at hand, the colliders and their objects are not.
    if (!detail::Overlap(p->shape, q->shape)) continue;
    if (!p->collider->isTrigger && !q->collider->isTrigger) continue;
    if (IgnoresLayers(p->collider->GetGameObject().Layer(), q->collider->GetGameObject().Layer())) continue;
    const bool pFirst = p->order < q->order;
    _touches.push_back({pr.key, pFirst ? p->collider : q->collider, pFirst ? q->collider : p->collider});
  }
}

const PhysicsWorld::Contact* PhysicsWorld::FindContact(const PairKey& key) const {
  auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                             [](const Contact& c, const PairKey& k) { return c.key < k; });
  return it != _contacts.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::StillCurrent(const ContactEvent& e) const {
  if (e.kind == EventKind::Exited) return e.a.IsAlive() && e.b.IsAlive();
  if (e.version == _contactsVersion) return e.a.IsAlive() && e.b.IsAlive();  // the list is as it was made
  const Contact* c = FindContact(e.key);
  return c != nullptr && c->a == e.a && c->b == e.b && e.a.IsAlive() && e.b.IsAlive();
}

void PhysicsWorld::Dispatch(const ContactEvent& e) {
  if (!StillCurrent(e)) return;
  DispatchSide(e, *e.a.Unchecked(), *e.b.Unchecked());
  if (!StillCurrent(e)) return;
  DispatchSide(e, *e.b.Unchecked(), *e.a.Unchecked());
}

void PhysicsWorld::DispatchSide(const ContactEvent& e, Collider& self, Collider& other) {
  // A callback may dispatch again (destroying a collider at once reports its exits): one list a depth.
  if (_receivers.size() <= _dispatchDepth) _receivers.push_back(std::make_unique<std::vector<Ref<Component>>>());
  std::vector<Ref<Component>>& receivers = *_receivers[_dispatchDepth];
  receivers.clear();
  struct Depth {
    size_t& d;
    explicit Depth(size_t& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(_dispatchDepth);

  auto addObject = [&](const GameObject& go) {
    for (const auto& c : go.Components())
      if (ComponentHooks::HearsTriggers(*c)) receivers.emplace_back(c.get());
  };
  addObject(self.GetGameObject());
  // The proxy's body while nothing has changed since it was found; else look again.
  const Proxy* p = self._world == this && self._proxy >= 0 ? &_proxies[static_cast<size_t>(self._proxy)] : nullptr;
  Rigidbody* body = p != nullptr && !p->marked ? p->body : self.AttachedRigidbody();
  if (body != nullptr && &body->GetGameObject() != &self.GetGameObject()) addObject(body->GetGameObject());
  for (auto& r : receivers) {
    if (!StillCurrent(e)) break;
    Component* c = r.TryGet();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::Entered: ComponentHooks::TriggerEntered(*c, other); break;
      case EventKind::Staying: ComponentHooks::TriggerStaying(*c, other); break;
      case EventKind::Exited: ComponentHooks::TriggerExited(*c, other); break;
    }
  }
  receivers.clear();
}

}  // namespace engine
