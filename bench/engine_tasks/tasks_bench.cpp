// Cost per frame of resuming many waiting coroutines: tasks waiting for the next frame and routines
// yielding the next frame. Each iteration is one frame of a world that runs nothing else.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/task/task_scheduler.hpp"

namespace {

// The flag is read before each wait, so a task ends on the first resume after it turns true. The
// task keeps only the pointer, so the flag must outlive it.
engine::Task<> EveryFrame(const bool* stop) {
  while (!*stop) co_await engine::Yield();
}

engine::Task<> EveryNextFrame(const bool* stop) {
  while (!*stop) co_await engine::NextFrame();
}

engine::Routine EveryFrameRoutine() {
  // There is no stop flag here: the loop has no exit, so these routines are still unfinished when
  // their world is destroyed.
  for (;;) co_yield nullptr;
}

class Host : public engine::Component {};

template <engine::Task<> (*Body)(const bool*)>
void BM_TasksWaitingNextFrame(benchmark::State& state) {
  engine::Log::SetSinks({});
  // Declared outside the inner block so that it outlives the world and the tasks that point to it.
  bool stop = false;
  {
    engine::World world;
    world.GetService<engine::TaskScheduler>();
    std::vector<engine::Task<>> tasks;
    const auto count = static_cast<size_t>(state.range(0));
    tasks.reserve(count);
    for (size_t i = 0; i < count; ++i) tasks.push_back(Body(&stop));
    world.Step(0.016f);  // warm the lists
    for (auto _ : state) world.Step(0.016f);
    stop = true;
    // One more frame, outside the timed loop, lets the loops see the flag and return before the
    // task handles and the world are destroyed.
    world.Step(0.016f);
    // Items are frames times tasks: 50 iterations with 1000 tasks count as 50,000 resumes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  engine::Log::ResetSinks();
}
BENCHMARK_TEMPLATE(BM_TasksWaitingNextFrame, EveryFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TasksWaitingNextFrame, EveryNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesYieldingNextFrame(benchmark::State& state) {
  engine::Log::SetSinks({});
  {
    engine::World world;
    auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
    for (int64_t i = 0; i < state.range(0); ++i) engine::StartRoutine(host, EveryFrameRoutine());
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  // Runs after the block has closed, so the world is also destroyed with no sinks set.
  engine::Log::ResetSinks();
}
BENCHMARK(BM_RoutinesYieldingNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline: a frame with no tasks or routines started, to set beside the figures above.
void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  world.GetService<engine::TaskScheduler>();
  world.GetService<engine::RoutineScheduler>();
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
