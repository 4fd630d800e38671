// The SDK update loop's pass over 100,000 registered components beside its peer in the same run: a
// bare loop of the same virtual calls over as many objects made the same way; allocations per pass
// are counted. Each benchmark makes and owns its objects, so either runs alone, in any order, or
// interleaved (--benchmark_enable_random_interleaving) with the same figures.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/goals.hpp"
#include "engine/core/run_state.hpp"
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

// Each run makes its own world, update loop and components, and forgets them with the run.
struct Fixture {
  engine::World world;
  std::vector<vexo::IVexoBehaviorUpdate*> objects;
  explicit Fixture(int count) {
    vexo::VexoEngineUpdateLoop::InstantiateSingleton(true);
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(&engine::GameObject::Create("c").AddComponent<Counter>());
  }
  ~Fixture() { world.Quit(); }
};

constexpr int kCount = 100000;

void BM_UpdateLoopPass(benchmark::State& state) {
  {
    Fixture f(kCount);
    vexo::VexoEngineUpdateLoop::FramePass();  // warm
    const long before = gAllocations.load();
    for (auto _ : state) vexo::VexoEngineUpdateLoop::FramePass();
    state.counters["allocs_per_pass"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["objects"] = vexo::VexoEngineUpdateLoop::Count();
  }
  engine::ResetRunState();
}

// The peer: the same virtual call over the same kind of objects, made the same way, in a plain loop.
void BM_BareVirtualLoop(benchmark::State& state) {
  {
    Fixture f(kCount);
    for (auto _ : state)
      for (auto* o : f.objects) o->VexoUpdate();
    benchmark::DoNotOptimize(f.objects.data());
    state.counters["objects"] = static_cast<double>(f.objects.size());
  }
  engine::ResetRunState();
}

BENCHMARK(BM_UpdateLoopPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithGoals(argc, argv, [](const bench::Results& r) {
    const bench::Figures* pass = r.Find("BM_UpdateLoopPass");
    const bench::Figures* bare = r.Find("BM_BareVirtualLoop");
    if (pass == nullptr || bare == nullptr) {
      bench::NotMeasured("SDK update loop pass, 100k components", "<= 2x a bare virtual loop, no allocation");
      return;
    }
    const double allocs = pass->counters.count("allocs_per_pass") ? pass->counters.at("allocs_per_pass") : 0;
    bench::Goal("SDK update loop pass, 100k components", "<= 2x a bare virtual loop, no allocation",
                bench::Format("%.0f µs (%.2fx), %.1f allocations", pass->cpuUs, pass->cpuUs / bare->cpuUs, allocs),
                bench::Format("bare virtual loop %.0f µs", bare->cpuUs), pass->cpuUs <= 2 * bare->cpuUs && allocs == 0);
  });
}
