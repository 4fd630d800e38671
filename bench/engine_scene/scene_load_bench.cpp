// Reading and building a scene file of N objects (each with a name, an id, a position and one child),
// beside its peer in the same run: parsing the same text with the JSON library alone, what any load
// of it must at least pay. The cost per object must not grow with N beyond what the caches cost: a
// load linear in its size.
// Then taking such a scene down (the world's end) for three shapes of tree, flat (roots of one child
// each), wide (a few roots of thousands of children) and deep (chains a hundred objects long), beside
// its peer: freeing heap trees of the same shape, each node with its name, its life token and its
// list of children, with no engine around them.
//   bench_scene_load [--benchmark_repetitions=5]   (medians when repeated)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// A scene file of n objects in trees of `fanOut` children per object and `depth` levels below each
// root: flat (1, 1), wide (n / 8 children, 1), deep (1, 99: chains of a hundred).
enum Shape { kFlat, kWide, kDeep };
struct TreeShape {
  int fanOut;
  int depth;
};
TreeShape ShapeOf(Shape shape, int n) {
  switch (shape) {
    case kFlat: return {1, 1};
    case kWide: return {n / 8 - 1, 1};
    case kDeep: return {1, 99};
  }
  return {1, 1};
}
void AppendTree(std::string& text, TreeShape t, int depth, int& made) {
  text += R"({"name": "Object)" + std::to_string(made++) + R"(", "transform": {"position": [1, 0, 2]})";
  if (depth < t.depth) {
    text += R"(, "children": [)";
    for (int i = 0; i < t.fanOut; ++i) {
      if (i > 0) text += ',';
      AppendTree(text, t, depth + 1, made);
    }
    text += ']';
  }
  text += '}';
}
std::string TreeText(Shape shape, int n) {
  const TreeShape t = ShapeOf(shape, n);
  std::string text = R"({"objects": [)";
  int made = 0;
  for (int i = 0; made < n; ++i) {
    if (i > 0) text += ',';
    AppendTree(text, t, 0, made);
  }
  return text + "]}";
}

// The world's end after a scene of N objects was built: every object goes, with its hooks.
void BM_TearDownScene(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  const engine::SceneDocument doc = engine::SceneFiles::ParseScene(TreeText(shape, n), "Bench.json");
  double buildSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    const auto started = std::chrono::steady_clock::now();
    doc.Build();
    buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.ResumeTiming();
    world.reset();
    state.PauseTiming();
    engine::ResetRunState();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Building the same scene (from its read document), for the time a teardown takes beside it.
  state.counters["build_ms"] = buildSeconds * 1e3 / static_cast<double>(state.iterations());
}

// The peer: heap trees of the same shape freed children first, last first, as the world does.
struct HeapNode {
  std::string name = "Object with a name";
  std::shared_ptr<int> life = std::make_shared<int>(1);
  std::vector<std::unique_ptr<HeapNode>> children;
  char body[160] = {};
  ~HeapNode() {
    while (!children.empty()) children.pop_back();
  }
};
std::unique_ptr<HeapNode> HeapTree(TreeShape t, int depth, int& made) {
  auto node = std::make_unique<HeapNode>();
  ++made;
  if (depth < t.depth)
    for (int i = 0; i < t.fanOut; ++i) node->children.push_back(HeapTree(t, depth + 1, made));
  return node;
}
void BM_FreeHeapTreesOfTheSameShape(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<HeapNode>> roots;
    for (int made = 0; made < n;) roots.push_back(HeapTree(ShapeOf(shape, n), 0, made));
    state.ResumeTiming();
    while (!roots.empty()) roots.pop_back();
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
void TearDownArgs(benchmark::internal::Benchmark* b) {
  for (int shape : {kFlat, kWide, kDeep})
    for (int n : {1000, 100000}) b->Args({shape, n});
  b->Args({kFlat, 200000});
}
BENCHMARK(BM_TearDownScene)->Apply(TearDownArgs)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_FreeHeapTreesOfTheSameShape)->Apply(TearDownArgs)->Unit(benchmark::kMillisecond)->MinTime(0.2);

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
    bench::GrowthGoal("scene file read and build per object, 20k -> 100k", "grows <= 2x", 2.0, {load20k, load100k},
                      "JSON parse alone", {plain20k, plain100k}, 2, "us");

    // Taking a scene down: linear, so the cost per object grows only as memory's does.
    const char* shapes[] = {"flat", "wide", "deep"};
    std::string measure, peer;
    bool measured = true, holds = true;
    for (int shape : {kFlat, kWide, kDeep}) {
      auto perObject = [&](const char* name, int n) {
        const bench::Figures* f = r.Find(bench::Format("%s/%d/%d/min_time:0.200", name, shape, n));
        return f == nullptr ? -1 : f->cpuUs * 1e3 / n;
      };
      const double down1k = perObject("BM_TearDownScene", 1000), down100k = perObject("BM_TearDownScene", 100000);
      const double free1k = perObject("BM_FreeHeapTreesOfTheSameShape", 1000);
      const double free100k = perObject("BM_FreeHeapTreesOfTheSameShape", 100000);
      if (down1k <= 0 || down100k <= 0 || free1k <= 0 || free100k <= 0) {
        measured = false;
        continue;
      }
      const char* sep = measure.empty() ? "" : ", ";
      measure += bench::Format("%s%s %.2fx (%.0f -> %.0f ns)", sep, shapes[shape], down100k / down1k, down1k, down100k);
      peer += bench::Format("%s%.2fx (%.0f -> %.0f ns)", sep, free100k / free1k, free1k, free100k);
      holds = holds && down100k <= 1.5 * down1k;
    }
    const char* downFigure = "scene teardown per object, 1k -> 100k (flat, wide, deep trees)";
    if (measured) bench::Goal(downFigure, "grows <= 1.5x", measure, "freeing heap trees of the same shape " + peer, holds);
    else bench::NotMeasured(downFigure, "grows <= 1.5x");

    // 200k objects go in about the time they took to build.
    const bench::Figures* big = r.Find("BM_TearDownScene/0/200000/min_time:0.200");
    const char* bigFigure = "teardown of a 200k-object scene";
    if (big != nullptr && big->counters.count("build_ms") != 0) {
      const double downMs = big->cpuUs / 1e3, buildMs = big->counters.at("build_ms");
      bench::Goal(bigFigure, "<= its build", bench::Format("%.1f ms (%.2fx)", downMs, downMs / buildMs),
                  bench::Format("building it %.1f ms", buildMs), downMs <= buildMs);
    } else {
      bench::NotMeasured(bigFigure, "<= its build");
    }
  });
}
