// The SDK update loop's pass over 100,000 registered components against a bare loop of the same
// virtual calls over the same objects; allocations per pass are counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "sdk/foundation/vexo_behavior.hpp"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replacement new above uses malloc
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Counter : public vexo::VexoBehavior<Counter>, public vexo::IVexoBehaviorUpdate {
 public:
  long n = 0;
  void VexoUpdate() override { ++n; }
};

struct Fixture {
  engine::World world;
  std::vector<vexo::IVexoBehaviorUpdate*> objects;
  explicit Fixture(int count) {
    vexo::VexoEngineUpdateLoop::InstantiateSingleton(true);
    for (int i = 0; i < count; ++i) objects.push_back(&engine::GameObject::Create("c").AddComponent<Counter>());
  }
};

constexpr int kCount = 100000;

void BM_UpdateLoopPass(benchmark::State& state) {
  static Fixture f(kCount);
  vexo::VexoEngineUpdateLoop::FramePass();  // warm
  long before = gAllocations.load();
  for (auto _ : state) vexo::VexoEngineUpdateLoop::FramePass();
  state.counters["allocs_per_pass"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_BareVirtualLoop(benchmark::State& state) {
  static Fixture* f = nullptr;
  if (f == nullptr) f = new Fixture(0);
  // The very objects the pass ticks, in the same order.
  std::vector<vexo::IVexoBehaviorUpdate*> objects;
  for (int i = 0; i < vexo::VexoEngineUpdateLoop::Count(); ++i) objects.push_back(vexo::VexoEngineUpdateLoop::EntryAt(i));
  for (auto _ : state)
    for (auto* o : objects) o->VexoUpdate();
  benchmark::DoNotOptimize(objects.data());
}

BENCHMARK(BM_UpdateLoopPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
