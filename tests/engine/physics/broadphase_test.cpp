// The broadphase: the tree itself, and queries and trigger contacts through it compared with a
// brute-force pass over every collider while colliders move, turn off and on, and go away.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/aabb_tree.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace engine::testing {
namespace {

using detail::Aabb;
using detail::AabbTree;

// h is half the edge length: BoxAt({0, 0, 0}, 1) runs from -1 to 1 on each axis.
Aabb BoxAt(Vector3 c, float h) { return {c - Vector3{h, h, h}, c + Vector3{h, h, h}}; }

TEST(PhysicsBroadphaseTree, StaysValidAndFindsWhatABruteForcePassFinds) {
  // A fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-20, 20), size(0.05f, 2), step(-0.3f, 0.3f);
  AabbTree tree;
  std::map<int, int> leafOf;  // payload -> leaf
  // The tree stores enlarged boxes, so the exact ones have to be kept here for comparison.
  std::map<int, Aabb> tight;  // payload -> the bounds last given
  // Payloads only count up and are not reused, so a removed one that still turns up in a query
  // cannot pass for a live one.
  int next = 0;
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < 30; ++i) {  // insert, move a little, move far, remove
      int op = static_cast<int>(rng() % 4);
      // An empty map forces an insert; the pick below would otherwise take a remainder by zero.
      if (op == 0 || leafOf.empty()) {
        Aabb b = BoxAt({pos(rng), pos(rng), pos(rng)}, size(rng));
        leafOf[next] = tree.Insert(b, next);
        tight[next++] = b;
        continue;
      }
      auto it = std::next(leafOf.begin(), static_cast<long>(rng() % leafOf.size()));
      int payload = it->first;
      if (op == 3) {
        tree.Remove(it->second);
        leafOf.erase(it);
        tight.erase(payload);
        continue;
      }
      Aabb b = tight[payload];
      // op 1 shifts by at most 0.3 per axis, which an enlarged box may still hold; op 2 shifts by
      // up to 20, which usually needs a new place in the tree.
      Vector3 d = op == 1 ? Vector3{step(rng), step(rng), step(rng)} : Vector3{pos(rng), pos(rng), pos(rng)};
      b = {b.min + d, b.max + d};
      // leafOf is not updated here: the test relies on a leaf keeping its number through Move.
      tree.Move(leafOf[payload], b);
      tight[payload] = b;
    }
    // Runs in rounds 9, 19 and so on. Rebuild gives out new leaf numbers, and without this
    // callback leafOf would point at stale leaves.
    if (round % 10 == 9) tree.Rebuild([&](int payload, int leaf) { leafOf[payload] = leaf; });
    ASSERT_NO_THROW(tree.Validate()) << "round " << round;
    ASSERT_EQ(tree.LeafCount(), static_cast<int>(leafOf.size()));

    Aabb query = BoxAt({pos(rng), pos(rng), pos(rng)}, size(rng) * 3);
    std::set<int> found, expected;
    tree.Query(query, [&](int p) {
      found.insert(p);
      // true asks the query to go on, so that found holds all the matches.
      return true;
    });
    for (auto& [p, leaf] : leafOf) {
      // The rule the queries depend on: if a tight box stuck out of its enlarged one, a query
      // could miss it.
      EXPECT_TRUE(tree.FatBounds(leaf).Contains(tight[p]));
      // The comparison uses the enlarged bounds, because that is what the tree tests. A match is
      // only a candidate whose exact shape may still miss.
      if (tree.FatBounds(leaf).Overlaps(query)) expected.insert(p);
    }
    EXPECT_EQ(found, expected) << "round " << round;

    Vector3 origin{pos(rng), pos(rng), pos(rng)};
    Vector3 dir = Vector3{pos(rng), pos(rng), pos(rng)}.Normalized();
    detail::RaySlab ray(origin, dir);
    std::set<int> crossed, entered;
    tree.Raycast(ray, 30, [&](int p, float reach) {
      crossed.insert(p);
      // The returned value is how far the ray still reaches. Handing it back unchanged never
      // shortens the ray, so each crossed leaf is reported, not just the near ones.
      return reach;
    });
    for (auto& [p, leaf] : leafOf)
      if (ray.Enter(tree.FatBounds(leaf), 30) >= 0) entered.insert(p);
    EXPECT_EQ(crossed, entered) << "round " << round;
  }
  // A balanced tree: far below the depth of a list.
  EXPECT_LE(tree.Height(), 4 * static_cast<int>(std::log2(std::max<size_t>(2, leafOf.size()))));
}

TEST(PhysicsBroadphaseTree, RaySlabEdgeCases) {
  Aabb box{{0, 0, 0}, {1, 1, 1}};
  struct Case {
    const char* what;
    Vector3 origin, dir;
    float maxDistance;
    float enter;  // -1: misses
  };
  // From x = -2 the box face at x = 0 is 2 away, so a reach of 1.5 misses. In the case on the
  // face, y = 1 with no movement in y makes a plain slab division 0 / 0, yet it has to count as a
  // hit.
  const Case cases[] = {
      {"straight in", {-2, 0.5f, 0.5f}, {1, 0, 0}, 10, 2},
      {"starts inside", {0.5f, 0.5f, 0.5f}, {0, 1, 0}, 10, 0},
      {"too short", {-2, 0.5f, 0.5f}, {1, 0, 0}, 1.5f, -1},
      {"parallel to a face, on it", {-2, 1, 0.5f}, {1, 0, 0}, 10, 2},
      {"parallel, beside it", {-2, 1.01f, 0.5f}, {1, 0, 0}, 10, -1},
      {"pointing away", {-2, 0.5f, 0.5f}, {-1, 0, 0}, 10, -1},
      {"endless", {-2, 0.5f, 0.5f}, {1, 0, 0}, std::numeric_limits<float>::infinity(), 2},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(detail::RaySlab(c.origin, c.dir).Enter(box, c.maxDistance), c.enter) << c.what;
}

// Compares the physics queries with a direct test of each collider. Populate makes random
// colliders, Churn alters them, Live lists the survivors, and ExpectQueriesMatchBruteForce asks
// both sides the same questions. All the random choices come from the generator passed in, so
// adding or reordering a draw changes every scene after it.
class PhysicsBroadphase : public EngineFixture {
 protected:
  struct Item {
    // A Ref rather than a pointer, because Churn destroys colliders while their items stay in the
    // list; TryGet then gives null.
    Ref<Collider> collider;
    bool destroyed = false;
  };

  // Repeats the filter a physics query applies: active and enabled, on a layer in the mask, and
  // not a trigger unless triggers are asked for.
  static bool Filtered(const Collider& c, LayerMask mask, bool triggers) {
    return c.IsActiveAndEnabled() && mask.Contains(c.GetGameObject().Layer()) && (triggers || !c.isTrigger);
  }

  std::vector<Collider*> Live() const {
    std::vector<Collider*> out;
    for (const auto& it : items)
      if (Collider* c = it.collider.TryGet()) out.push_back(c);
    // Overlap results are expected in creation order, so the reference list needs the same order
    // for a plain == to work.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->CreationOrder() < b->CreationOrder(); });
    return out;
  }

  // Spheres, boxes and capsules, turned and scaled, some parented under a moving root.
  void Populate(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> pos(-6, 6), size(0.2f, 1.5f), angle(0, 360);
    for (int i = 0; i < count; ++i) {
      // Height is squeezed to -1.8..1.8, which crowds the colliders and yields more overlaps.
      Vector3 p{pos(rng), pos(rng) * 0.3f, pos(rng)};
      Collider* c = nullptr;
      switch (rng() % 3) {
        case 0: c = &MakeSphere("s" + std::to_string(i), p, size(rng) * 0.6f); break;
        case 1: c = &MakeBox("b" + std::to_string(i), p, {size(rng), size(rng), size(rng)}); break;
        default: {
          auto& cap = MakeCollider<CapsuleCollider>("c" + std::to_string(i), p);
          cap.radius = size(rng) * 0.4f;
          cap.height = size(rng) * 2;
          cap.direction = static_cast<CapsuleCollider::Direction>(rng() % 3);
          c = &cap;
        }
      }
      c->GetTransform().SetRotation(Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
      if (rng() % 4 == 0) c->GetTransform().SetLocalScale({size(rng), size(rng), size(rng)});
      // About one in five hangs under root, so moving root moves it without touching its own
      // transform. The tree has to notice that too.
      if (rng() % 5 == 0) c->GetTransform().SetParent(&root->GetTransform());
      c->GetGameObject().SetLayer(static_cast<int>(rng() % 3));
      c->isTrigger = rng() % 3 == 0;
      items.push_back({c});
    }
  }

  // Moves, turns, disables, deactivates and destroys some, and adds a few; with `fields`, also
  // changes shape fields (which the next step is the first to see).
  void Churn(std::mt19937& rng, bool fields) {
    std::uniform_real_distribution<float> step(-1, 1), pos(-6, 6), angle(0, 360);
    // An indirect move for the children of root, on top of whatever the switch does to them.
    root->GetTransform().SetPosition(root->GetTransform().Position() + Vector3{step(rng), 0, step(rng)});
    for (auto& it : items) {
      Collider* c = it.collider.TryGet();
      if (c == nullptr) continue;
      // Only 0 to 6 do anything, so at least five in twelve colliders stay as they are in a round.
      switch (rng() % 12) {
        case 0: c->GetTransform().Translate({step(rng), step(rng) * 0.3f, step(rng)}); break;
        case 1: c->GetTransform().SetPosition({pos(rng), pos(rng) * 0.3f, pos(rng)}); break;
        case 2: c->GetTransform().SetRotation(Quaternion::Euler(angle(rng), angle(rng), angle(rng))); break;
        case 3: c->SetEnabled(!c->Enabled()); break;
        case 4: c->GetGameObject().SetActive(!c->GetGameObject().ActiveSelf()); break;
        case 5:
          // radius is a plain field written directly, so no call announces the change.
          if (auto* s = dynamic_cast<SphereCollider*>(c); s != nullptr && fields) s->radius *= 1.5f;
          break;
        case 6:
          if (rng() % 4 == 0) DestroyImmediate(c->GetGameObject());
          break;
        default: break;
      }
    }
    // Must come after the loop: it appends to items, which would invalidate the iteration above.
    Populate(rng, 3);
  }

  void ExpectQueriesMatchBruteForce(std::mt19937& rng, int round) {
    std::uniform_real_distribution<float> pos(-7, 7), r(0.1f, 4);
    const auto live = Live();
    for (int q = 0; q < 8; ++q) {
      // The remainders by 2, 3 and 4 mix mask, trigger setting and reach over the eight queries:
      // query 0 takes all layers, no triggers and an endless ray, query 1 two layers, triggers and
      // a finite ray.
      const LayerMask mask = q % 2 == 0 ? LayerMask::Everything() : LayerMask::FromLayers({0, 2});
      const bool triggers = q % 3 != 0;
      const QueryTriggers qt = triggers ? QueryTriggers::Collide : QueryTriggers::Ignore;

      Vector3 center{pos(rng), pos(rng) * 0.3f, pos(rng)};
      float radius = r(rng);
      std::vector<Collider*> expected;
      // A collider counts when its closest point lies within the radius, the exact edge included.
      // Squared lengths avoid a root.
      for (Collider* c : live)
        if (Filtered(*c, mask, triggers) && (c->ClosestPoint(center) - center).SqrMagnitude() <= radius * radius)
          expected.push_back(c);
      // Compares the order as well as the members.
      EXPECT_EQ(Physics::OverlapSphere(center, radius, mask, qt), expected) << "round " << round << " query " << q;
      EXPECT_EQ(Physics::CheckSphere(center, radius, mask, qt), !expected.empty());
      std::vector<Ref<Collider>> buffer(3);
      int n = Physics::OverlapSphereNonAlloc(center, radius, buffer, mask, qt);
      // The buffer holds 3, so with 5 matches n is 3 and the buffer must hold the first three of
      // the full result.
      ASSERT_EQ(n, std::min<int>(3, static_cast<int>(expected.size())));
      for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[static_cast<size_t>(i)].TryGet(), expected[static_cast<size_t>(i)]);

      Vector3 origin{pos(rng), pos(rng) * 0.2f, pos(rng)};
      // Not normalised, so the queries must cope with a direction of any length.
      Vector3 dir = Vector3{pos(rng), pos(rng) * 0.05f, pos(rng)};
      if (q % 2 == 1 && !live.empty())  // aimed near a collider, through whatever is on the way
        dir = live[rng() % live.size()]->GetTransform().Position() + Vector3{r(rng), r(rng), r(rng)} * 0.2f - origin;
      float maxDistance = q % 4 == 0 ? std::numeric_limits<float>::infinity() : r(rng) * 5;
      std::vector<RaycastHit> hits;
      for (Collider* c : live)
        if (Filtered(*c, mask, triggers))
          if (auto h = c->Raycast(origin, dir, maxDistance)) hits.push_back(*h);
      // Stable, so hits at equal distance keep creation order, which RaycastAll is held to as
      // well.
      std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
      auto all = Physics::RaycastAll({.origin = origin, .direction = dir, .maxDistance = maxDistance, .mask = mask, .triggers = qt});
      ASSERT_EQ(all.size(), hits.size()) << "round " << round << " query " << q;
      for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(all[i].collider, hits[i].collider);
        // Exact equality on purpose: going through the tree may narrow down the candidates but
        // must not alter the distance of a hit.
        EXPECT_EQ(all[i].distance, hits[i].distance);
      }
      auto nearest = Physics::Raycast({.origin = origin, .direction = dir, .maxDistance = maxDistance, .mask = mask, .triggers = qt});
      ASSERT_EQ(nearest.has_value(), !hits.empty());
      if (nearest) {
        // The single ray must agree with the front of the sorted list, so a tie goes to the
        // collider created first.
        EXPECT_EQ(nearest->collider, hits.front().collider);
      }
    }
  }

  // Not listed in items, so Churn never destroys it and the plain pointer stays good.
  GameObject* root = &GameObject::Create("root");
  std::vector<Item> items;
};

TEST_F(PhysicsBroadphase, QueriesMatchABruteForcePassWhileCollidersChange) {
  std::mt19937 rng(42);
  Populate(rng, 150);
  for (int round = 0; round < 25; ++round) {
    // In round 0 this runs before any Step, so colliders just made must be found without one.
    ExpectQueriesMatchBruteForce(rng, round);
    // Shape fields change only in the even rounds, the same ones that step below. Otherwise the
    // queries would run before anything had picked up the new shape.
    Churn(rng, round % 2 == 0);
    if (round % 2 == 0) Step();  // some changes are seen by a step first, others by the queries
  }
  ASSERT_NO_THROW(PhysicsWorld::Of(GetWorld()).Tree().Validate());
}

// Spheres only, so the brute force can test each pair exactly as the physics does.
TEST_F(PhysicsBroadphase, TriggerContactsMatchABruteForcePassWhileCollidersChange) {
  // Keeps the set of current contacts and reports a callback that does not fit it: a second enter,
  // or a stay or exit with no enter before it.
  struct Tracker : Component {
    std::set<const Collider*>* contacts = nullptr;
    std::vector<std::string>* problems = nullptr;
    void OnTriggerEntered(Collider& o) override {
      if (!contacts->insert(&o).second) problems->push_back(Name() + " entered twice with " + o.Name());
    }
    void OnTriggerStaying(Collider& o) override {
      if (!contacts->contains(&o)) problems->push_back(Name() + " stays without entering " + o.Name());
    }
    void OnTriggerExited(Collider& o) override {
      if (contacts->erase(&o) == 0) problems->push_back(Name() + " exits without entering " + o.Name());
    }
  };
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-6, 6), size(0.2f, 1.2f), step(-0.6f, 0.6f);
  std::vector<std::string> problems;
  std::map<const Collider*, std::set<const Collider*>> seen;  // per collider, the contacts it heard of
  std::vector<SphereCollider*> spheres;
  // The brute force below asks for the same setting, so pairs of layers 1 and 2 are left out on
  // both sides.
  Physics::IgnoreLayerCollision(1, 2);
  for (int i = 0; i < 160; ++i) {
    auto& s = MakeSphere("s" + std::to_string(i), {pos(rng), pos(rng) * 0.3f, pos(rng)}, size(rng), static_cast<int>(rng() % 3));
    s.isTrigger = rng() % 2 == 0;
    // Kinematic, so forces do not move the spheres and the positions stay those the test sets.
    if (rng() % 4 == 0) s.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    auto& t = s.GetGameObject().AddComponent<Tracker>();
    // A map keeps its elements in place as it grows, so this pointer survives the later
    // insertions.
    t.contacts = &seen[&s];
    t.problems = &problems;
    spheres.push_back(&s);
  }
  auto bodyOf = [](const SphereCollider& s) { return s.AttachedRigidbody(); };
  for (int round = 0; round < 40; ++round) {
    for (SphereCollider* s : spheres) {
      Transform& t = s->GetTransform();
      switch (rng() % 10) {
        case 0: case 1: case 2: t.SetPosition(t.Position() + Vector3{step(rng), step(rng) * 0.3f, step(rng)}); break;
        case 3: s->SetEnabled(!s->Enabled()); break;
        case 4:
          if (auto* b = s->GetComponent<Rigidbody>()) b->SetEnabled(!b->Enabled());
          break;
        // A direct field write is fine here, since a Step follows before anything is compared.
        case 5: s->radius = size(rng); break;
        default: break;
      }
    }
    Step();
    ASSERT_THAT(problems, ::testing::IsEmpty()) << "round " << round;
    std::map<const Collider*, std::set<const Collider*>> expected;
    for (SphereCollider* a : spheres)
      for (SphereCollider* b : spheres) {
        if (a == b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        Rigidbody *ba = bodyOf(*a), *bb = bodyOf(*b);
        // A pair makes contact only if at least one side has a body, the two do not share one
        // body, and at least one side is a trigger. Two bare triggers therefore stay silent.
        if ((ba == nullptr && bb == nullptr) || ba == bb || (!a->isTrigger && !b->isTrigger)) continue;
        if (Physics::GetIgnoreLayerCollision(a->GetGameObject().Layer(), b->GetGameObject().Layer())) continue;
        Vector3 ca = a->GetTransform().TransformPoint(a->center), cb = b->GetTransform().TransformPoint(b->center);
        // The radii are used as they are because this test sets no scale.
        float rr = a->radius + b->radius;
        // Touching counts: radii 1 and 0.5 meet at a distance of exactly 1.5. The loops visit both
        // (a, b) and (b, a), so each side is expected to hear of the other.
        if ((ca - cb).SqrMagnitude() <= rr * rr) expected[a].insert(b);
      }
    for (SphereCollider* s : spheres)
      EXPECT_EQ(seen[s], expected[s]) << s->Name() << " in round " << round;
  }
  ASSERT_NO_THROW(PhysicsWorld::Of(GetWorld()).Tree().Validate());
  for (SphereCollider* s : spheres) DestroyImmediate(s->GetGameObject());  // exits while the books exist
  EXPECT_THAT(problems, ::testing::IsEmpty());
}

// Identical bounds give the tree nothing to split by, so this checks that it stays valid and that
// the order of results holds.
TEST_F(PhysicsBroadphase, ManyCollidersInOnePlace) {
  Journal j;
  std::vector<Collider*> all;
  for (int i = 0; i < 300; ++i) {
    auto& s = MakeSphere("s" + std::to_string(i), {0, 0, 0}, 0.5f);
    s.isTrigger = true;
    all.push_back(&s);
  }
  auto& player = MakeSphere("player", {0, 0, 0}, 0.5f);
  player.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
  player.GetGameObject().AddComponent<TriggerProbe>(j, "P");
  // The 300 triggers and the player.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Everything(), QueryTriggers::Collide).size(), 301u);
  std::vector<Collider*> triggers = Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Everything(), QueryTriggers::Collide);
  // The player was created last, so it is the last entry; what remains must equal all.
  triggers.pop_back();
  EXPECT_EQ(triggers, all);  // creation order
  Step();
  // The triggers have no bodies, so they do not meet one another; only the player's 300 contacts
  // are heard.
  ASSERT_EQ(j.lines.size(), 300u);
  EXPECT_EQ(j.lines.front(), "P enter s0");
  EXPECT_EQ(j.lines.back(), "P enter s299");
  j.Clear();
  for (int i = 0; i < 300; i += 2) all[static_cast<size_t>(i)]->GetTransform().SetPosition({5, 0, 0});
  // No Step since the move: the query alone must see the 150 new places. The triggers are found
  // although no trigger setting is passed.
  EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.1f).size(), 150u);
  Step();
  // Counted by prefix, because the 150 triggers that stayed may add lines of their own.
  EXPECT_EQ(std::count_if(j.lines.begin(), j.lines.end(), [](auto& l) { return l.starts_with("P exit"); }), 150);
  EXPECT_EQ(j.lines.front(), "P exit s0");
  ASSERT_NO_THROW(PhysicsWorld::Of(GetWorld()).Tree().Validate());
}

// A collider that gains or loses a body, on itself or through a new parent, without moving.
TEST_F(PhysicsBroadphase, CollidersThatGainOrLoseABodyInPlace) {
  Journal j;
  auto& pad = MakeSphere("pad", {0, 0, 0}, 1);
  pad.isTrigger = true;
  pad.GetGameObject().AddComponent<TriggerProbe>(j, "Z");
  // The centres are 0.5 apart and the radii add up to 1.5, so the two overlap from the start. What
  // changes below is only whether a body is involved.
  auto& thing = MakeSphere("thing", {0.5f, 0, 0}, 0.5f);
  auto& carrier = GameObject::Create("carrier");
  carrier.GetTransform().SetPosition({0.5f, 0, 0});
  carrier.AddComponent<Rigidbody>().isKinematic = true;
  auto& holder = GameObject::Create("holder");
  holder.GetTransform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_THAT(j.lines, ::testing::IsEmpty());  // two static colliders

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> heard;
  };
  // The cases build on one another: each starts from what the one before left behind, so they
  // cannot be reordered or run alone.
  const Case cases[] = {
      {"a body added", [&] { thing.GetGameObject().AddComponent<Rigidbody>().isKinematic = true; }, {"Z enter thing"}},
      {"the body destroyed", [&] { DestroyImmediate(*thing.GetComponent<Rigidbody>()); }, {"Z exit thing"}},
      {"parented under a body", [&] { thing.GetTransform().SetParent(&carrier.GetTransform()); }, {"Z enter thing"}},
      {"that body disabled", [&] { carrier.GetComponent<Rigidbody>()->SetEnabled(false); }, {"Z exit thing"}},
      {"and enabled", [&] { carrier.GetComponent<Rigidbody>()->SetEnabled(true); }, {"Z enter thing"}},
      {"unparented", [&] { thing.GetTransform().SetParent(nullptr); }, {"Z exit thing"}},
      {"parented under an object without a body", [&] { thing.GetTransform().SetParent(&holder.GetTransform()); }, {}},
      {"that object parented under a body", [&] { holder.GetTransform().SetParent(&carrier.GetTransform()); }, {"Z enter thing"}},
      {"and unparented again", [&] { holder.GetTransform().SetParent(nullptr); }, {"Z exit thing"}},
  };
  for (const auto& c : cases) {
    // Cleared before the change, not after, so that an event sent during the change itself is
    // checked too.
    j.Clear();
    c.change();
    Step();
    EXPECT_EQ(j.lines, c.heard) << c.what;
  }
  ASSERT_NO_THROW(PhysicsWorld::Of(GetWorld()).Tree().Validate());
}

}  // namespace
}  // namespace engine::testing
