// Frame cost of ticking N components through OnFrameUpdate (the whole frame, all phases).
#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;

 protected:
  void OnFrameUpdate() override { ++ticks; }
};

void BM_FrameWithTickingComponents(benchmark::State& state) {
  engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("t").AddComponent<Ticker>();
  world.Step(0.0f);  // OnStart for all
  world.Time().timeScale = 0;  // no physics steps: this measures the update pass
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
