#include "sdk/samples/vexo_chest.hpp"

#include "platform/events/event_log.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/world.hpp"
#include "sdk/samples/vexo_chest_ui.hpp"

namespace vexo {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

}  // namespace

void VexoChest::SetTimeSecondOpening(float value) {
  timeSecondOpening = value;
  if (VexoChestUI* cell = currentUiElement.TryGet()) cell->SetTimer(value > 0 ? DateType(value) : "Open");
}

void VexoChest::Use() {
  if (timeSecondOpening > 0) return;
  engine::Destroy(currentUiElement->GetGameObject());
  platform::EventLog::Write("samples", "ChestOpened", {{"chest", name}});
}

void VexoChest::SetTargetUI(VexoChestUI* chestUI) { currentUiElement = chestUI; }

std::string VexoChest::DateType(float seconds) {
  if (std::isnan(seconds)) throw std::invalid_argument("DateType: the seconds are not a number");
  double millis = std::round(static_cast<double>(seconds) * 1000.0);  // half away from zero
  // The span counts 100-ns ticks in 64 bits: about 29 thousand years either way.
  constexpr double kMaxMillis = 922'337'203'685'477.0;
  if (!(std::fabs(millis) <= kMaxMillis)) throw std::overflow_error("DateType: the time span is too long");
  auto ticks = static_cast<std::int64_t>(millis) * kTicksPerMillisecond;
  std::string sign = ticks < 0 ? "-" : "";
  std::uint64_t abs = ticks < 0 ? static_cast<std::uint64_t>(-ticks) : static_cast<std::uint64_t>(ticks);
  const auto perDay = static_cast<std::uint64_t>(kTicksPerDay);
  const auto perSecond = static_cast<std::uint64_t>(kTicksPerSecond);
  std::uint64_t days = abs / perDay;
  std::uint64_t inDay = abs % perDay;
  std::uint64_t hours = inDay / (3600 * perSecond);
  std::uint64_t minutes = inDay / (60 * perSecond) % 60;
  std::uint64_t secs = inDay / perSecond % 60;
  std::uint64_t fraction = inDay % perSecond;
  std::string text = sign;
  if (days > 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
  if (fraction > 0) text += fmt::format(".{:07}", fraction);
  return text;
}

void VexoChest::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  r.Field("icons", icons);
  r.Field("timeSecondOpening", timeSecondOpening);
}

}  // namespace vexo
