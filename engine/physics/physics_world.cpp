#include <algorithm>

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

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
  _hook = world.AddPhaseHook(FramePhase::PhysicsSimulation, [this] { Simulate(); });
}

PhysicsWorld::~PhysicsWorld() {
  _world.RemovePhaseHook(_hook);
  for (Collider* c : _colliders) c->_world = nullptr;
  for (Rigidbody* b : _bodies) b->_world = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  c._world = this;
  InsertByOrder(_colliders, c);
}

void PhysicsWorld::Unregister(Collider& c) {
  std::erase(_colliders, &c);
  for (auto it = _contacts.begin(); it != _contacts.end();) {
    if (Involves(it->second.a, it->second.b, c)) {
      _pendingExits.push_back({EventKind::Exited, it->first, it->second.a, it->second.b});
      it = _contacts.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld::Flush(Collider& c) {
  Unregister(c);
  std::vector<ContactEvent> mine;
  for (auto it = _pendingExits.begin(); it != _pendingExits.end();) {
    if (Involves(it->a, it->b, c)) {
      mine.push_back(*it);
      it = _pendingExits.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& e : mine) Dispatch(e);
}

void PhysicsWorld::Forget(Collider& c) {
  std::erase(_colliders, &c);
  std::erase_if(_contacts, [&](const auto& kv) { return Involves(kv.second.a, kv.second.b, c); });
  std::erase_if(_pendingExits, [&](const ContactEvent& e) { return Involves(e.a, e.b, c); });
}

void PhysicsWorld::Register(Rigidbody& b) {
  b._world = this;
  InsertByOrder(_bodies, b);
}

void PhysicsWorld::Unregister(Rigidbody& b) { std::erase(_bodies, &b); }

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

std::vector<PhysicsWorld::Candidate> PhysicsWorld::Candidates(LayerMask mask, QueryTriggers triggers) const {
  bool withTriggers = triggers == QueryTriggers::Collide ||
                      (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  std::vector<Candidate> out;
  out.reserve(_colliders.size());
  for (Collider* c : _colliders) {
    if (!mask.Contains(c->GetGameObject().Layer())) continue;
    if (c->isTrigger && !withTriggers) continue;
    out.push_back({c, c->ComputeShape()});
  }
  return out;
}

void PhysicsWorld::Simulate() {
  // 1. bodies
  const float dt = _world.Time().fixedDeltaTime;
  std::vector<Ref<Rigidbody>> bodies(_bodies.begin(), _bodies.end());
  for (auto& ref : bodies)
    if (Rigidbody* b = ref.TryGet(); b != nullptr && b->IsActiveAndEnabled()) b->Simulate(dt, gravity);

  // 2. contacts now
  struct Entry {
    Collider* collider;
    Rigidbody* body;
    detail::WorldShape shape;
    int layer;
  };
  std::vector<Entry> entries;
  entries.reserve(_colliders.size());
  for (Collider* c : _colliders)
    entries.push_back({c, c->AttachedRigidbody(), c->ComputeShape(), c->GetGameObject().Layer()});
  std::map<PairKey, Contact> current;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& p = entries[i];
    if (p.body == nullptr) continue;
    for (size_t j = 0; j < entries.size(); ++j) {
      const Entry& q = entries[j];
      if (i == j || p.body == q.body) continue;
      if (q.body != nullptr && j < i) continue;  // that pair was tested from q's side
      if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
      if (IgnoresLayers(p.layer, q.layer)) continue;
      if (!detail::Overlap(p.shape, q.shape)) continue;
      Collider* lo = p.collider->CreationOrder() < q.collider->CreationOrder() ? p.collider : q.collider;
      Collider* hi = lo == p.collider ? q.collider : p.collider;
      current.emplace(PairKey{lo->CreationOrder(), hi->CreationOrder()}, Contact{lo, hi});
    }
  }

  // 3. events: contacts that ended join the exits of colliders that went away; then the rest
  for (auto& [key, contact] : _contacts)
    if (!current.contains(key)) _pendingExits.push_back({EventKind::Exited, key, contact.a, contact.b});
  std::vector<ContactEvent> ongoing;
  for (auto& [key, contact] : current)
    ongoing.push_back({_contacts.contains(key) ? EventKind::Staying : EventKind::Entered, key, contact.a, contact.b});
  _contacts = std::move(current);

  // 4. callbacks; each may change what the physics holds, so lists are re-read as they go
  while (!_pendingExits.empty()) {
    ContactEvent e = _pendingExits.front();
    _pendingExits.erase(_pendingExits.begin());
    Dispatch(e);
  }
  for (const auto& e : ongoing) Dispatch(e);
}

bool PhysicsWorld::StillCurrent(const ContactEvent& e) const {
  if (e.kind == EventKind::Exited) return e.a.IsAlive() && e.b.IsAlive();
  auto it = _contacts.find(e.key);
  return it != _contacts.end() && it->second.a == e.a && it->second.b == e.b && e.a.IsAlive() && e.b.IsAlive();
}

void PhysicsWorld::Dispatch(const ContactEvent& e) {
  if (!StillCurrent(e)) return;
  DispatchSide(e, *e.a.Unchecked(), *e.b.Unchecked());
  if (!StillCurrent(e)) return;
  DispatchSide(e, *e.b.Unchecked(), *e.a.Unchecked());
}

void PhysicsWorld::DispatchSide(const ContactEvent& e, Collider& self, Collider& other) {
  std::vector<Ref<Component>> receivers;
  auto addObject = [&](const GameObject& go) {
    for (const auto& c : go.Components()) receivers.emplace_back(c.get());
  };
  addObject(self.GetGameObject());
  if (Rigidbody* body = self.AttachedRigidbody(); body != nullptr && &body->GetGameObject() != &self.GetGameObject())
    addObject(body->GetGameObject());
  Ref<Collider> otherRef(other);
  for (auto& r : receivers) {
    if (!StillCurrent(e)) return;
    Component* c = r.TryGet();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::Entered: ComponentHooks::TriggerEntered(*c, other); break;
      case EventKind::Staying: ComponentHooks::TriggerStaying(*c, other); break;
      case EventKind::Exited: ComponentHooks::TriggerExited(*c, other); break;
    }
  }
}

}  // namespace engine
