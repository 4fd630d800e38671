// The game's frame on level 3 while the built-in player plays it, headless (nothing drawn): CPU time
// per frame and heap allocations per steady frame. Goal: at most 0.5 ms and 0 allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <execinfo.h>
#include <unistd.h>

#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/log/log.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_state.hpp"
#include "platform/savefile/save_file.hpp"

namespace {
std::atomic<long long> gAllocations{0};
// VEXO_BENCH_TRACE=N: the call stacks of the allocations of N steady frames (at most 64) go to stderr.
bool gTrace = false;
void* gStacks[64][10];
int gDepth[64];
int gTraced = 0;
}  // namespace

// Every plain and array allocation is counted (the aligned forms keep the library's own pair).
namespace {
void* CountedAlloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrace && gTraced < 64) {
    gTrace = false;  // backtrace itself must not be traced
    gDepth[gTraced] = backtrace(gStacks[gTraced], 10);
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

void BM_Level3FrameWithAutoplay(benchmark::State& state) {
  engine::Log::SetSinks({});
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("vexo-bench-level-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  platform::SaveFile::Open(data / "savefile.sqlite");
  platform::SaveFile::Save(game::GameLoader::CurrentUserGameLevelSaveKey, 3);
  platform::SaveFile::Close();
  engine::ApplicationSettings settings;
  settings.persistentDataPath = data;
  engine::Application::Configure(settings);
  engine::Random::InitState(1);
  {
    engine::AppRunner runner(app::MakeBuildManifest());
    app::Autoplay bot(1);
    bot.Attach(runner.GetWorld());
    runner.Start();
    const float dt = 1.0f / 60.0f;
    // Start-up, then into level 3 and a few seconds of play, so that pools and lists have grown.
    for (int i = 0; i < 60 * 60 && engine::FindFirstObjectOfType<game::GameState>() == nullptr; ++i) runner.Step(dt);
    runner.RunSeconds(10.0, dt);
    if (const char* trace = std::getenv("VEXO_BENCH_TRACE"); trace != nullptr) {
      void* warm[4];
      backtrace(warm, 4);
      const int frames = std::max(1, std::atoi(trace));
      gTrace = true;
      for (int i = 0; i < frames; ++i) runner.Step(dt);
      gTrace = false;
      for (int i = 0; i < gTraced; ++i) {
        std::fprintf(stderr, "--- allocation %d\n", i);
        backtrace_symbols_fd(gStacks[i], gDepth[i], 2);
      }
    }
    // A frame where something happens (a sound starts, an item flies, an event is logged) allocates;
    // a steady frame (running, standing, painting on) must not. The share of frames without any
    // allocation shows the second, the mean the first.
    long long allocations = 0;
    long long frames = 0;
    long long quietFrames = 0;
    for (auto _ : state) {
      long long before = gAllocations.load(std::memory_order_relaxed);
      runner.Step(dt);
      const long long made = gAllocations.load(std::memory_order_relaxed) - before;
      allocations += made;
      quietFrames += made == 0 ? 1 : 0;
      ++frames;
    }
    const auto perFrame = [&](long long n) { return static_cast<double>(n) / static_cast<double>(std::max(1LL, frames)); };
    state.counters["allocs/frame"] = benchmark::Counter(perFrame(allocations));
    state.counters["frames_without_allocs"] = benchmark::Counter(perFrame(quietFrames));
    state.counters["level"] = game::GameLoader::HasInstance() ? game::GameLoader::Instance()->CurrentUserGameLevel() : 0;
    runner.Quit();
  }
  platform::SaveFile::Close();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_Level3FrameWithAutoplay)->Unit(benchmark::kMicrosecond)->Iterations(3000)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
