/*
 * Gives analytics its UTC time from one of three places, tried in order: a source function set by
 * the caller, the system clock when no deterministic world is current, and otherwise game time
 * added to a fixed epoch. The source is shared static state, cleared on a run reset.
 */
#include "sdk/analytics/vexo_analytics_clock.hpp"

#include <cmath>
#include <utility>

#include "engine/core/run_state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace vexo {
namespace {

// A function-local static is built on first use, so code running during static initialization can
// already call this.
std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}

const bool kSourceForgottenWithTheRun = engine::OnResetRunState([] { Source() = nullptr; });

bool InDeterministicWorld() {
  const engine::World* world = engine::World::TryCurrent();
  return world != nullptr && world->IsDeterministic();
}

}  // namespace

DateTime VexoAnalyticsClock::UtcNow() {
  if (const auto& source = Source()) return DateTime(source(), DateTimeKind::Utc);
  if (!InDeterministicWorld()) return DateTime::UtcNow();
  // Whole ticks of the unscaled game time; a run would need 8000 years to leave the calendar.
  const double seconds = engine::Time::UnscaledTime();
  // Floor keeps whole ticks, so 1.5 s adds 1.5 × TicksPerSecond; a negative time is clamped to
  // zero below and stamps the epoch itself.
  const auto ticks = static_cast<std::int64_t>(std::floor(seconds * static_cast<double>(DateTime::TicksPerSecond)));
  return DateTime(FixedEpochTicks + (ticks > 0 ? ticks : 0), DateTimeKind::Utc);
}

bool VexoAnalyticsClock::ReadsGameTime() { return !Source() && InDeterministicWorld(); }

void VexoAnalyticsClock::SetUtcNowSource(std::function<std::int64_t()> source) { Source() = std::move(source); }

}  // namespace vexo
