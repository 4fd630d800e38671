// The engine's frame over N ticking components (one per object, each with its Transform), beside its
// peers in the same run: a loop of the same virtual call over N objects of the same size allocated one
// by one on the heap (what any engine must at least pay), and a plain loop over an array; the frame's
// run also times the same call over its very components from a plain loop (what their place in
// memory costs: counter same_objects_loop_ns). Then
// destroying a scene of N root objects, per object. Each run builds and owns its objects.
//   bench_core [--benchmark_repetitions=5]   (medians when repeated)
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <vector>

#include "bench/goals.hpp"
#include "engine/core/world.hpp"
#include "engine/core/run_state.hpp"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  virtual void Tick() { ++ticks; }  // the same work, one virtual call, for a loop outside the frame

 protected:
  void OnFrameUpdate() override { ++ticks; }
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_FrameWithTickingComponents(benchmark::State& state) {
  {
    engine::World world;
    const auto n = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < n; ++i) tickers.push_back(&engine::GameObject::Create("t").AddComponent<Ticker>());
    world.Step(0.0f);            // OnStart for all
    world.Time().timeScale = 0;  // no physics steps: this measures the update pass
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // What the components' place in memory costs: the same virtual call over these very components,
    // in creation order, from a plain loop (CPU time of 20 passes, per component).
    constexpr int kPasses = 20;
    const double started = CpuSeconds();
    for (int pass = 0; pass < kPasses; ++pass)
      for (Ticker* t : tickers) t->Tick();
    benchmark::DoNotOptimize(tickers.data());
    state.counters["same_objects_loop_ns"] = (CpuSeconds() - started) * 1e9 / (kPasses * static_cast<double>(n));
  }
  engine::ResetRunState();
}

// The peer: heap objects the size of a Ticker with one virtual call each, in allocation order.
struct Tickable {
  virtual ~Tickable() = default;
  virtual void Tick() = 0;
};
struct HeapTicker final : Tickable {
  int ticks = 0;
  char body[sizeof(Ticker) - sizeof(void*) - sizeof(int)] = {};
  void Tick() override { ++ticks; }
};

void BM_VirtualLoopOverHeapObjects(benchmark::State& state) {
  std::vector<std::unique_ptr<Tickable>> objects;
  const auto n = static_cast<size_t>(state.range(0));
  objects.reserve(n);
  for (size_t i = 0; i < n; ++i) objects.push_back(std::make_unique<HeapTicker>());
  for (auto _ : state)
    for (auto& o : objects) o->Tick();
  benchmark::DoNotOptimize(objects.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainArrayLoop(benchmark::State& state) {
  std::vector<int> ticks(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    for (int& t : ticks) ++t;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N root objects with a component each, then the scene goes; time per object destroyed.
void BM_DestroySceneOfRootObjects(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  {
    engine::World world;
    for (auto _ : state) {
      state.PauseTiming();
      auto& scene = world.CreateScene("Bench", "", -1);
      world.SetActiveSceneHandle(scene.handle);
      for (int i = 0; i < n; ++i) engine::GameObject::Create("o").AddComponent<Ticker>();
      const int handle = scene.handle;
      state.ResumeTiming();
      world.DestroyScene(handle);
    }
    state.SetItemsProcessed(state.iterations() * n);
  }
  engine::ResetRunState();
}

// The peer: freeing N heap trees of the same shape (an object, its transform and one component, each
// with its life token), last first, with no engine around them: what memory alone costs at each size.
struct HeapNode {
  std::shared_ptr<int> life = std::make_shared<int>(1);
  char body[120] = {};
};
struct HeapTree {
  std::unique_ptr<HeapNode> object = std::make_unique<HeapNode>(), transform = std::make_unique<HeapNode>(),
                            component = std::make_unique<HeapNode>();
};
void BM_FreeHeapTrees(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<HeapTree>> trees;
    trees.reserve(n);
    for (size_t i = 0; i < n; ++i) trees.push_back(std::make_unique<HeapTree>());
    state.ResumeTiming();
    while (!trees.empty()) trees.pop_back();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameWithTickingComponents)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualLoopOverHeapObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainArrayLoop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroySceneOfRootObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreeHeapTrees)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// CPU nanoseconds per component of a run.
double PerItemNs(const bench::Results& r, const std::string& name, double n) {
  const bench::Figures* f = r.Find(name);
  return f == nullptr ? 0 : f->cpuUs * 1000.0 / n;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithGoals(argc, argv, [](const bench::Results& r) {
    const double frame1k = PerItemNs(r, "BM_FrameWithTickingComponents/1000", 1e3);
    const double frame100k = PerItemNs(r, "BM_FrameWithTickingComponents/100000", 1e5);
    const double heap1k = PerItemNs(r, "BM_VirtualLoopOverHeapObjects/1000", 1e3);
    const double heap100k = PerItemNs(r, "BM_VirtualLoopOverHeapObjects/100000", 1e5);
    const double plain100k = PerItemNs(r, "BM_PlainArrayLoop/100000", 1e5);
    const bench::Figures* frame = r.Find("BM_FrameWithTickingComponents/100000");
    const double same100k = frame != nullptr && frame->counters.count("same_objects_loop_ns") ? frame->counters.at("same_objects_loop_ns") : 0;
    const double destroy1k = PerItemNs(r, "BM_DestroySceneOfRootObjects/1000/iterations:5", 1e3);
    const double destroy100k = PerItemNs(r, "BM_DestroySceneOfRootObjects/100000/iterations:5", 1e5);
    if (frame100k > 0 && heap100k > 0)
      bench::Goal("frame of 100k ticking components", "<= 2x the virtual loop",
                  bench::Format("%.2f ns/component (%.1fx)", frame100k, frame100k / heap100k),
                  bench::Format("virtual loop %.2f ns (over the frame's own components %.2f ns), plain loop %.2f ns",
                                heap100k, same100k, plain100k),
                  frame100k <= 2 * heap100k);
    else
      bench::NotMeasured("frame of 100k ticking components", "<= 2x the virtual loop");
    bench::GrowthGoal("frame cost per component, 1k -> 100k", "grows <= 1.5x", 1.5, {frame1k, frame100k},
                      "virtual loop", {heap1k, heap100k}, 2, "ns");
    const double free1k = PerItemNs(r, "BM_FreeHeapTrees/1000/iterations:5", 1e3);
    const double free100k = PerItemNs(r, "BM_FreeHeapTrees/100000/iterations:5", 1e5);
    // Linear: the cost per object grows only as memory's own does (a hundred times more objects no
    // longer fit any cache: the peer shows by how much); a scan per root would make it 100x.
    bench::GrowthGoal("scene destroy per object, 1k -> 100k roots", "per object grows <= 1.5x (a scan per root: 100x)",
                      1.5, {destroy1k, destroy100k}, "freeing trees", {free1k, free100k}, 0, "ns");
  });
}
