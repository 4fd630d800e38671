// The game's frame on level 3 while the built-in player plays it, headless (nothing drawn): CPU time
// per frame, split into the built-in player's part (its end-of-frame hook, timed on its own) and the
// game's own, and heap allocations per steady frame. The same on a level 3 with ten times the
// objects (its environment repeated nine times further off), so that what grows with the level shows.
// Each run (each repetition) starts a fresh game from the saved level and ends it; a run whose game
// no longer plays level 3 at the end is reported as an error, never as a time.
//   bench_level_frame [--benchmark_repetitions=3]   VEXO_BENCH_TRACE=N: the call stacks of the
//   allocations of the first N measured frames (at most 8192 allocations) go to stderr.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>

#include <execinfo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "bench/goals.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_state.hpp"
#include "game/player/uuid.hpp"
#include "platform/savefile/save_file.hpp"

namespace {
std::atomic<long long> gAllocations{0};
bool gTrace = false;
void* gStacks[8192][14];
int gDepth[8192];
int gTraced = 0;
}  // namespace

// Every plain and array allocation is counted (the aligned forms keep the library's own pair).
namespace {
void* CountedAlloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrace && gTraced < 8192) {
    gTrace = false;  // backtrace itself must not be traced
    gDepth[gTraced] = backtrace(gStacks[gTraced], 14);
    ++gTraced;
    gTrace = true;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ids and unique ids of a copy get the copy's mark; strings naming one of the ids follow.
void MarkCopy(nlohmann::json& j, const std::string& mark, const std::set<std::string>& ids) {
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (value.is_string() && key == "m_UUID") {
        std::string uuid = value.get<std::string>();
        uuid.replace(0, mark.size() - 1, mark.substr(1));  // a hex digit for each copy
        value = uuid;
      } else {
        MarkCopy(value, mark, ids);
      }
    }
  } else if (j.is_array()) {
    for (auto& v : j) MarkCopy(v, mark, ids);
  } else if (j.is_string() && ids.contains(j.get<std::string>())) {
    j = j.get<std::string>() + mark;
  }
}
void CollectIds(const nlohmann::json& j, std::set<std::string>& ids) {
  if (j.is_object()) {
    if (auto it = j.find("id"); it != j.end() && it->is_string()) ids.insert(it->get<std::string>());
    for (const auto& [key, value] : j.items()) CollectIds(value, ids);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectIds(v, ids);
  }
}

// A data folder like the build's, whose level 3 has its "Environment" (zones, tiles, objects, windows)
// ten times: the nine copies stand 300 m apart along x, with ids of their own.
fs::path TenTimesLevel3(const fs::path& folder) {
  const fs::path shipped = engine::Application::DataPath();
  fs::remove_all(folder);
  fs::create_directories(folder / "scenes");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(fs::absolute(entry.path()), folder / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
    if (entry.path().filename() != "Level03.json") fs::create_symlink(fs::absolute(entry.path()), folder / "scenes" / entry.path().filename());
  std::ifstream in(shipped / "scenes" / "Level03.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json level = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  auto& roots = level["objects"];
  nlohmann::json environment;
  for (const auto& r : roots)
    if (r.value("name", "") == "Environment") environment = r;
  if (environment.is_null()) throw std::runtime_error("level 3 has no object named Environment");
  std::set<std::string> ids;
  CollectIds(environment, ids);
  for (int k = 1; k < 10; ++k) {
    nlohmann::json copy = environment;
    const std::string mark = "_" + std::to_string(k);
    MarkCopy(copy, mark, ids);
    copy["name"] = "Environment" + mark;
    auto& position = copy["transform"]["position"];
    if (!position.is_array()) position = {0, 0, 0};
    position[0] = position[0].get<double>() + 300.0 * k;
    roots.push_back(std::move(copy));
  }
  std::ofstream(folder / "scenes" / "Level03.json") << level.dump(1);
  return folder;
}

void PlayLevel3(benchmark::State& state, bool tenTimes) {
  engine::Log::SetSinks({});
  const fs::path data = fs::temp_directory_path() / ("vexo-bench-level-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data / "save");
  platform::SaveFile::Open(data / "save" / "savefile.sqlite");
  platform::SaveFile::Save(game::GameLoader::CurrentUserGameLevelSaveKey, 3);
  platform::SaveFile::Close();
  engine::ApplicationSettings settings;
  settings.persistentDataPath = data / "save";
  engine::Application::Configure(settings);
  if (tenTimes) {
    settings.dataPath = TenTimesLevel3(data / "assets");
    engine::Application::Configure(settings);
  }
  engine::Random::InitState(1);
  bool playing = false;
  {
    engine::AppRunner runner(app::MakeBuildManifest());
    // The built-in player's hook, bracketed by two of ours in the same phase (they run in the order
    // they were added): what lies between them is the player's alone.
    double botStarted = 0, botSeconds = 0;
    runner.GetWorld().AddPhaseHook(engine::FramePhase::EndOfFrame, [&] { botStarted = ThreadCpuSeconds(); });
    app::Autoplay bot(1);
    bot.Attach(runner.GetWorld());
    runner.GetWorld().AddPhaseHook(engine::FramePhase::EndOfFrame, [&] { botSeconds += ThreadCpuSeconds() - botStarted; });
    runner.Start();
    const float dt = 1.0f / 60.0f;
    // Start-up, then into level 3 and a few seconds of play, so that pools and lists have grown.
    for (int i = 0; i < 60 * 60 && engine::FindFirstObjectOfType<game::GameState>() == nullptr; ++i) runner.Step(dt);
    runner.RunSeconds(10.0, dt);
    // VEXO_BENCH_TRACE=N: the call stacks of the allocations of the first N measured frames.
    int traceFrames = 0;
    if (const char* trace = std::getenv("VEXO_BENCH_TRACE"); trace != nullptr && !tenTimes) {
      void* warm[4];
      backtrace(warm, 4);  // its own first-use allocations happen here, not in a frame
      traceFrames = std::max(1, std::atoi(trace));
    }
    std::vector<int> frameOf(8192, 0);
    gTraced = 0;
    // A frame where something happens (a sound starts, an item flies, an event is logged) may
    // allocate; a steady frame (running, standing, painting on) must not.
    long long allocations = 0, frames = 0, quietFrames = 0;
    botSeconds = 0;
    const double cpuStarted = ThreadCpuSeconds();
    for (auto _ : state) {
      gTrace = frames < traceFrames;
      const int tracedBefore = gTraced;
      const long long before = gAllocations.load(std::memory_order_relaxed);
      runner.Step(dt);
      const long long made = gAllocations.load(std::memory_order_relaxed) - before;
      gTrace = false;
      for (int i = tracedBefore; i < gTraced; ++i) frameOf[static_cast<size_t>(i)] = static_cast<int>(frames);
      allocations += made;
      quietFrames += made == 0 ? 1 : 0;
      ++frames;
    }
    for (int i = 0; i < gTraced; ++i) {
      std::fprintf(stderr, "--- allocation %d in frame %d\n", i, frameOf[static_cast<size_t>(i)]);
      backtrace_symbols_fd(gStacks[i], gDepth[i], 2);
    }
    const double frameSeconds = (ThreadCpuSeconds() - cpuStarted) / static_cast<double>(std::max(1LL, frames));
    const double botPerFrame = botSeconds / static_cast<double>(std::max(1LL, frames));
    const auto perFrame = [&](long long n) { return static_cast<double>(n) / static_cast<double>(std::max(1LL, frames)); };
    state.counters["allocs/frame"] = perFrame(allocations);
    state.counters["frames_without_allocs"] = perFrame(quietFrames);
    state.counters["frame_us"] = frameSeconds * 1e6;  // the main thread's CPU time
    state.counters["player_us"] = botPerFrame * 1e6;
    state.counters["game_us"] = (frameSeconds - botPerFrame) * 1e6;
    state.counters["player_share"] = frameSeconds > 0 ? botPerFrame / frameSeconds : 0;
    state.counters["objects"] = static_cast<double>(runner.GetWorld().LiveObjectCount());
    const int level = game::GameLoader::HasInstance() ? game::GameLoader::Instance()->CurrentUserGameLevel() : 0;
    playing = level == 3 && engine::FindFirstObjectOfType<game::GameState>() != nullptr;
    runner.Quit();
  }
  platform::SaveFile::Close();
  engine::ResetRunState();  // the next run starts as a fresh process would
  engine::Application::Configure({});
  fs::remove_all(data);
  if (!playing) state.SkipWithError("the game was no longer playing level 3 at the end of the run");
}

void BM_Level3Frame(benchmark::State& state) { PlayLevel3(state, false); }
void BM_Level3FrameTenTimesTheObjects(benchmark::State& state) { PlayLevel3(state, true); }
BENCHMARK(BM_Level3Frame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_Level3FrameTenTimesTheObjects)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// N saved objects' identifiers unregistered, registered again and found, in the order the objects
// were made: the game's registry (BM_IdRegistry), then the map it replaced, keyed by the same texts,
// over the same components (BM_IdUnorderedMap). Figure: time per identifier (one of each operation).
// Their identifiers are version-4 texts from a seeded generator (the entropy source NewId draws from
// takes a microsecond a draw here, which made setting up 100k objects slow).
std::vector<game::UUID*> MakeSavedObjects(size_t n) {
  std::mt19937_64 random(25);
  std::vector<game::UUID*> made;
  made.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t a = random(), b = random();
    const std::string id = fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                                       0x8000 | (b >> 48 & 0x3FFF), b & 0xFFFFFFFFFFFF);
    made.push_back(&engine::GameObject::Create("Saved").AddComponent<game::UUID>(id));
  }
  return made;
}

template <class Body>
void OverSavedObjects(benchmark::State& state, Body body) {
  engine::Log::SetSinks({});
  engine::ResetRunState();
  {
    engine::World world;
    const std::vector<game::UUID*> made = MakeSavedObjects(static_cast<size_t>(state.range(0)));
    body(made);
    state.counters["ns/id"] = benchmark::Counter(static_cast<double>(made.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  engine::ResetRunState();
}

void BM_IdRegistry(benchmark::State& state) {
  OverSavedObjects(state, [&](const std::vector<game::UUID*>& made) {
    if (game::UUID::RegisteredCount() != made.size()) state.SkipWithError("the objects' identifiers were not all registered");
    for (auto _ : state) {
      for (game::UUID* id : made) game::UUID::UnregisterUUID(id);
      for (game::UUID* id : made) game::UUID::RegisterUUID(id);
      for (game::UUID* id : made) benchmark::DoNotOptimize(game::UUID::Find(id->ID()));
    }
    if (game::UUID::RegisteredCount() != made.size()) state.SkipWithError("the registry lost identifiers");
  });
}

void BM_IdUnorderedMap(benchmark::State& state) {
  OverSavedObjects(state, [&](const std::vector<game::UUID*>& made) {
    std::unordered_map<std::string, engine::Ref<game::UUID>> map;
    for (game::UUID* id : made) map.emplace(id->ID(), engine::Ref<game::UUID>(id));
    for (auto _ : state) {
      for (game::UUID* id : made) map.erase(id->ID());
      for (game::UUID* id : made) map.emplace(id->ID(), engine::Ref<game::UUID>(id));
      for (game::UUID* id : made) benchmark::DoNotOptimize(map.find(id->ID()));
    }
  });
}
BENCHMARK(BM_IdRegistry)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdUnorderedMap)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithGoals(argc, argv, [](const bench::Results& r) {
    const bench::Figures* shipped = r.FindPrefix("BM_Level3Frame/");
    const bench::Figures* ten = r.FindPrefix("BM_Level3FrameTenTimesTheObjects/");
    auto c = [](const bench::Figures* f, const char* key) { return f->counters.count(key) ? f->counters.at(key) : 0.0; };
    if (shipped != nullptr) {
      const double share = c(shipped, "player_share");
      bench::Goal("built-in player's share of a level-3 frame", "<= 20 %",
                  bench::Format("%.1f %% (%.1f of %.1f µs)", 100 * share, c(shipped, "player_us"), c(shipped, "frame_us")),
                  bench::Format("the game's own frame %.1f µs", c(shipped, "game_us")), share <= 0.20);
      const double quiet = c(shipped, "frames_without_allocs"), mean = c(shipped, "allocs/frame");
      bench::Goal("level-3 frames without a heap allocation", ">= 99 %", bench::Format("%.2f %%", 100 * quiet),
                  "a steady frame: 0 allocations", quiet >= 0.99);
      bench::Goal("heap allocations per level-3 frame", "<= 0.05", bench::Format("%.3f", mean), "-", mean <= 0.05);
    } else {
      bench::NotMeasured("built-in player's share of a level-3 frame", "<= 20 %");
      bench::NotMeasured("level-3 frames without a heap allocation", ">= 99 %");
      bench::NotMeasured("heap allocations per level-3 frame", "<= 0.05");
    }
    if (shipped != nullptr && ten != nullptr && c(shipped, "frame_us") > 0) {
      const double ratio = c(ten, "frame_us") / c(shipped, "frame_us");
      bench::Goal("level 3 with ten times the objects", "<= 2x the shipped level's frame",
                  bench::Format("%.2fx (%.1f µs, %.0f objects; player %.1f µs)", ratio, c(ten, "frame_us"), c(ten, "objects"),
                                c(ten, "player_us")),
                  bench::Format("shipped level %.1f µs, %.0f objects", c(shipped, "frame_us"), c(shipped, "objects")), ratio <= 2.0);
    } else {
      bench::NotMeasured("level 3 with ten times the objects", "<= 2x the shipped level's frame");
    }
    const auto perId = [&](const char* name) {
      const bench::Figures* f = r.Find(name);
      return f != nullptr && f->counters.count("ns/id") ? f->counters.at("ns/id") * 1e9 : 0.0;
    };
    // The registry's cost per identifier beside the map it replaced, at both sizes: what grows with N
    // here is the cache (the slot table and the texts outgrow it), not the work, for both of them.
    const double reg1k = perId("BM_IdRegistry/1000"), reg100k = perId("BM_IdRegistry/100000");
    const double map1k = perId("BM_IdUnorderedMap/1000"), map100k = perId("BM_IdUnorderedMap/100000");
    if (reg1k > 0 && reg100k > 0 && map1k > 0 && map100k > 0) {
      bench::Goal("identifier register + find + unregister per id, at 1k and 100k", "<= 1x std::unordered_map's at each",
                  bench::Format("%.2fx / %.2fx (%.0f / %.0f ns; grows %.2fx)", reg1k / map1k, reg100k / map100k, reg1k, reg100k,
                                reg100k / reg1k),
                  bench::Format("std::unordered_map<std::string, Ref> %.0f / %.0f ns (grows %.2fx)", map1k, map100k, map100k / map1k),
                  reg1k <= map1k && reg100k <= map100k);
    } else {
      bench::NotMeasured("identifier register + find + unregister per id, at 1k and 100k", "<= 1x std::unordered_map's at each");
    }
  });
}
