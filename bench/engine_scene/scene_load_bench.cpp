// Reading and building a scene file of N objects (each with a name, an id, a position and one child),
// beside its peer in the same run: parsing the same text with the JSON library alone, what any load
// of it must at least pay. The cost per object must not grow with N beyond what the caches cost: a
// load linear in its size.
//   bench_scene_load [--benchmark_repetitions=5]   (medians when repeated)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "bench/goals.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_file.hpp"

namespace {

std::string SceneText(int n) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < n; ++i)
    text += std::string(i > 0 ? "," : "") + R"({"name": "Object)" + std::to_string(i) + R"(", "id": "o)" +
            std::to_string(i) + R"(", "transform": {"position": [1, 0, 2]}, "children": [{"name": "Child"}]})";
  return text + "]}";
}

void BM_ReadAndBuildScene(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n);
  for (auto _ : state) {
    auto world = std::make_unique<engine::World>();
    engine::SceneFiles::ParseScene(text, "Bench.json").Build();
    state.PauseTiming();  // taking the scene down is measured by the core benchmark
    world.reset();
    engine::ResetRunState();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainJsonParse(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ReadAndBuildScene)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonParse)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

double PerObjectUs(const bench::Results& r, const std::string& name, double n) {
  const bench::Figures* f = r.Find(name);
  return f == nullptr ? -1 : f->realUs / n;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithGoals(argc, argv, [](const bench::Results& r) {
    const double load20k = PerObjectUs(r, "BM_ReadAndBuildScene/20000", 2e4);
    const double load100k = PerObjectUs(r, "BM_ReadAndBuildScene/100000", 1e5);
    const double plain20k = PerObjectUs(r, "BM_PlainJsonParse/20000", 2e4);
    const double plain100k = PerObjectUs(r, "BM_PlainJsonParse/100000", 1e5);
    // Five times the objects: a load in n squared would cost five times as much per object; the
    // caches alone make the JSON library's own parse some 1.5x dearer per object.
    const char* goal = "grows <= 2x";
    if (load20k > 0 && load100k > 0 && plain20k > 0 && plain100k > 0)
      bench::Goal("scene file read and build per object, 20k -> 100k", goal,
                  bench::Format("%.2fx (%.2f -> %.2f us)", load100k / load20k, load20k, load100k),
                  bench::Format("JSON parse alone %.2fx (%.2f -> %.2f us)", plain100k / plain20k, plain20k, plain100k),
                  load100k <= 2.0 * load20k);
    else
      bench::NotMeasured("scene file read and build per object, 20k -> 100k", goal);
  });
}
