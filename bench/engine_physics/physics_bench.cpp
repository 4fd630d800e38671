// Our physics next to Bullet on the same scenes: N sphere colliders (radius 0.5) spread over a square
// that grows with N (about four square metres each, one metre of height), a tenth of them on
// kinematic bodies that take a small random step every physics step, the rest static triggers
// (pads, zones). Measured: one simulation step (bodies moved, shapes brought up to date, trigger
// contacts found), a ground probe (a ray 5 m down), a long ray (20 m across the crowd) and a
// proximity search (the colliders within 2 m). After the runs, a table of both side by side (CPU
// time per operation). Before the runs both engines step the same scenes 64 times and the contact
// pairs each finds at every step are compared: the benchmark fails (after its runs) when they differ.
//   bench_physics [--benchmark_repetitions=5]   (medians when repeated)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/goals.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world_internal.hpp"

#if VEXO_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr float kRadius = 0.5f;
std::map<int, bool> gContactsSame;  // by size, from SameContacts
constexpr float kBodyStep = 0.05f;  // metres per physics step, about 2.5 m/s
constexpr int kQueries = 1024;      // query positions, cycled

struct Layout {
  std::vector<engine::Vector3> positions;  // index % 10 == 0: a kinematic body
  std::vector<engine::Vector3> probes;     // ray origins and search centres
  std::vector<engine::Vector3> directions; // long rays
  std::vector<engine::Vector3> steps;      // per body, cycled per step
  float side = 0;
};

Layout MakeLayout(int n) {
  Layout l;
  l.side = std::sqrt(4.0f * static_cast<float>(n));
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> xz(0, l.side), y(0, 1), unit(-1, 1), angle(0, 6.2831853f);
  for (int i = 0; i < n; ++i) l.positions.push_back({xz(rng), y(rng), xz(rng)});
  for (int i = 0; i < kQueries; ++i) {
    l.probes.push_back({xz(rng), y(rng), xz(rng)});
    float a = angle(rng);
    l.directions.push_back({std::cos(a), 0, std::sin(a)});
  }
  // Each step is undone 32 steps later, so the bodies wander about their places and never drift off.
  for (int i = 0; i < 32; ++i) l.steps.push_back(engine::Vector3{unit(rng), 0, unit(rng)}.Normalized() * kBodyStep);
  for (int i = 0; i < 32; ++i) l.steps.push_back(-l.steps[static_cast<size_t>(i)]);
  return l;
}

bool IsBody(int i) { return i % 10 == 0; }

// ---- ours ----

struct OurScene {
  explicit OurScene(int n) : layout(MakeLayout(n)) {
    for (int i = 0; i < n; ++i) {
      auto& go = engine::GameObject::Create("c");
      go.GetTransform().SetPosition(layout.positions[static_cast<size_t>(i)]);
      auto& c = go.AddComponent<engine::SphereCollider>();
      c.radius = kRadius;
      if (IsBody(i)) {
        auto& b = go.AddComponent<engine::Rigidbody>();
        b.isKinematic = true;
        bodies.push_back(&b);
      } else {
        c.isTrigger = true;
      }
    }
    physics = &engine::PhysicsWorld::Of(world);
    physics->Simulate();  // shapes and contacts in place before the clock runs
  }

  void Step() {
    ++tick;
    for (size_t i = 0; i < bodies.size(); ++i) {
      engine::Rigidbody* b = bodies[i];
      b->MovePosition(b->Position() + layout.steps[(i + tick) % layout.steps.size()]);
    }
    physics->Simulate();
  }
  size_t Contacts() const { return physics->ContactCount(); }

  engine::World world;  // current while it lives
  Layout layout;
  std::vector<engine::Rigidbody*> bodies;
  engine::PhysicsWorld* physics = nullptr;
  size_t tick = 0;
};

void OursStep(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.Step();
  state.counters["contacts"] = static_cast<double>(s.Contacts());
}

void OursProbe(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    engine::Vector3 p = s.layout.probes[i++ % kQueries];
    auto hit = engine::Physics::Raycast({.origin = {p.x, 3, p.z}, .direction = {0, -1, 0}, .maxDistance = 5});
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void OursLongRay(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    size_t k = i++ % kQueries;
    auto hit = engine::Physics::Raycast(
        {.origin = s.layout.probes[k], .direction = s.layout.directions[k], .maxDistance = 20});
    benchmark::DoNotOptimize(hit);
  }
}

void OursOverlap(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)));
  std::vector<engine::Ref<engine::Collider>> found(64);
  size_t i = 0;
  for (auto _ : state) {
    int n = engine::Physics::OverlapSphereNonAlloc(s.layout.probes[i++ % kQueries], 2, found);
    benchmark::DoNotOptimize(n);
  }
}

// ---- Bullet ----

#if VEXO_HAVE_BULLET
struct BulletScene {
  explicit BulletScene(int n)
      : layout(MakeLayout(n)), dispatcher(&config), world(&dispatcher, &broadphase, &config), shape(kRadius) {
    world.setForceUpdateAllAabbs(false);  // static objects keep their bounds
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&shape);
      const auto& p = layout.positions[static_cast<size_t>(i)];
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      if (IsBody(i)) {
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(o.get());
      } else {
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      }
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
    world.performDiscreteCollisionDetection();
  }
  ~BulletScene() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  void Step() {
    ++tick;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const auto& d = layout.steps[(i + tick) % layout.steps.size()];
      btTransform t = bodies[i]->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(d.x, d.y, d.z));
      bodies[i]->setWorldTransform(t);
    }
    world.performDiscreteCollisionDetection();  // bounds of the active objects, pairs, narrowphase
  }
  // Pairs whose spheres touch, one of them a trigger (not a kinematic body): what our step reports as
  // contacts.
  // Bullet's pairs are tested here by our rule rather than read from its manifolds, so that both
  // engines are counted by one rule.
  size_t Contacts() {
    size_t n = 0;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      auto trigger = [](const btCollisionObject* o) { return (o->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) == 0; };
      if (!trigger(a) && !trigger(b)) continue;
      const btVector3 d = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
      if (d.length2() <= (2 * kRadius) * (2 * kRadius)) ++n;
    }
    return n;
  }

  Layout layout;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  btSphereShape shape;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> bodies;
  size_t tick = 0;
};

void BulletStep(benchmark::State& state) {
  BulletScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.Step();
  state.counters["contacts"] = static_cast<double>(s.Contacts());
}

void BulletProbe(benchmark::State& state) {
  BulletScene s(static_cast<int>(state.range(0)));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    engine::Vector3 p = s.layout.probes[i++ % kQueries];
    btVector3 from(p.x, 3, p.z), to(p.x, -2, p.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    s.world.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BulletLongRay(benchmark::State& state) {
  BulletScene s(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    size_t k = i++ % kQueries;
    const auto& p = s.layout.probes[k];
    const auto& d = s.layout.directions[k];
    btVector3 from(p.x, p.y, p.z), to(p.x + d.x * 20, p.y + d.y * 20, p.z + d.z * 20);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    s.world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
}

struct CountContacts : btCollisionWorld::ContactResultCallback {
  int count = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    ++count;
    return 0;
  }
};

void BulletOverlap(benchmark::State& state) {
  BulletScene s(static_cast<int>(state.range(0)));
  btSphereShape search(2);
  btCollisionObject probe;
  probe.setCollisionShape(&search);
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = s.layout.probes[i++ % kQueries];
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    CountContacts cb;
    s.world.contactTest(&probe, cb);
    benchmark::DoNotOptimize(cb.count);
  }
}
#endif

// ---- the same contacts ----

// Both engines step the same scene the same 64 steps; at every step the contact pairs each finds are
// counted. Returns false (and says where) when they differ at any size.
bool SameContacts() {
#if VEXO_HAVE_BULLET
  bool same = true;
  std::printf("contact pairs per step (mean of 64 steps):");
  for (int n : {250, 1000, 4000, 16000}) {
    OurScene ours(n);
    BulletScene bullet(n);
    size_t oursTotal = 0, bulletTotal = 0;
    for (int step = 0; step < 64; ++step) {
      ours.Step();
      bullet.Step();
      const size_t a = ours.Contacts(), b = bullet.Contacts();
      oursTotal += a;
      bulletTotal += b;
      if (a != b && same) {
        std::printf("\n%d colliders, step %d: ours %zu pairs, Bullet %zu", n, step + 1, a, b);
        same = false;
      }
    }
    std::printf("  %d: ours %.1f, Bullet %.1f", n, static_cast<double>(oursTotal) / 64, static_cast<double>(bulletTotal) / 64);
    gContactsSame[n] = oursTotal == bulletTotal;
  }
  std::printf("\n%s\n", same ? "both engines find the same contact pairs at every step" : "THE ENGINES FIND DIFFERENT CONTACT PAIRS");
  return same;
#else
  return true;
#endif
}

// ---- the table ----

const char* const kMeasures[] = {"step", "probe", "long-ray", "overlap"};
const int kSizes[] = {250, 1000, 4000, 16000};

// Keeps each run's time (the median when repeated) by measure, engine and size; prints as it goes.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      // name: "<measure>/<engine>/<size>"
      std::string name = r.run_name.function_name;
      auto slash = name.rfind('/');
      std::string measure = name.substr(0, slash), engineName = name.substr(slash + 1);
      // CPU time: on a machine shared with builds, wall time mostly measures waiting for a core.
      double us = r.GetAdjustedCPUTime() * bench::MicrosecondsPer(r.time_unit);
      auto& slot = _times[{measure, engineName, std::stoi(r.run_name.args)}];
      if (median || slot.count == 0) slot.us = us;
      slot.count += median ? 1000 : 1;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n| colliders |");
    for (const char* m : kMeasures) std::printf(" %s: ours | Bullet | ratio |", m);
    std::printf("\n|---|");
    for (size_t i = 0; i < std::size(kMeasures); ++i) std::printf("---|---|---|");
    std::printf("\n");
    for (int n : kSizes) {
      std::printf("| %d |", n);
      for (const char* m : kMeasures) {
        double ours = Get(m, "ours", n), bullet = Get(m, "bullet", n);
        std::printf(" %s | %s | %s |", Format(ours).c_str(), Format(bullet).c_str(),
                    ours > 0 && bullet > 0 ? (Fixed(ours / bullet, 1) + "x").c_str() : "-");
      }
      std::printf("\n");
    }
    // Growth from 1,000 to 16,000 against n log n (16 × ln 16000 / ln 1000 = 22.4).
    const double nlogn = 16.0 * std::log(16000.0) / std::log(1000.0);
    std::printf("\ngrowth 1,000 -> 16,000 (n log n would be %.1fx):\n", nlogn);
    for (const char* e : {"ours", "bullet"}) {
      std::printf("  %-7s", e);
      for (const char* m : kMeasures) {
        double a = Get(m, e, 1000), b = Get(m, e, 16000);
        if (a > 0 && b > 0) std::printf("  %s %.1fx", m, b / a);
      }
      std::printf("\n");
    }
    std::printf("\n");
    for (int n : kSizes) {
      const double ours = Get("step", "ours", n), bullet = Get("step", "bullet", n);
      const std::string figure = bench::Format("physics step, %d colliders", n);
      const char* goal = "<= 1.0x Bullet, same contact pairs";
      if (ours <= 0 || bullet <= 0) {
        bench::NotMeasured(figure, goal);
        continue;
      }
      const bool same = gContactsSame.count(n) != 0 && gContactsSame.at(n);
      bench::Goal(figure, goal, bench::Format("%.1f µs (%.2fx)%s", ours, ours / bullet, same ? "" : ", pairs differ"),
                  bench::Format("Bullet %.1f µs", bullet), ours <= bullet && same);
    }
  }

 private:
  struct Slot {
    double us = 0;
    int count = 0;
  };
  double Get(const std::string& m, const std::string& e, int n) const {
    auto it = _times.find({m, e, n});
    return it == _times.end() ? 0 : it->second.us;
  }
  static std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
  }
  static std::string Format(double us) {
    if (us <= 0) return "-";
    return us < 10 ? Fixed(us, 2) + " µs" : (us < 100 ? Fixed(us, 1) + " µs" : Fixed(us, 0) + " µs");
  }
  std::map<std::tuple<std::string, std::string, int>, Slot> _times;
};

void Register(const char* measure, const char* engineName, void (*fn)(benchmark::State&)) {
  auto* b = benchmark::RegisterBenchmark((std::string(measure) + "/" + engineName).c_str(), fn);
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register("step", "ours", OursStep);
  Register("probe", "ours", OursProbe);
  Register("long-ray", "ours", OursLongRay);
  Register("overlap", "ours", OursOverlap);
#if VEXO_HAVE_BULLET
  Register("step", "bullet", BulletStep);
  Register("probe", "bullet", BulletProbe);
  Register("long-ray", "bullet", BulletLongRay);
  Register("overlap", "bullet", BulletOverlap);
#else
  std::printf("Bullet was not found when this was built: our figures only\n");
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // A time only means something when both engines found the same contacts.
  const bool same = SameContacts();
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return same ? 0 : 1;
}
