#pragma once
// Shared by the event senders (level, log, custom, purchase and ad families); not part of the public face.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/guard.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo::detail {

// A nullable text as a parameter: std::nullopt is the null value.
inline ParamValue TextParam(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

// Adds `text` only when it is neither null nor empty.
inline void AddWhenNotEmpty(VexoEventParams& params, const char* key, const std::optional<std::string>& text) {
  if (text && !text->empty()) params.Add(key, *text);
}

// Adds `value` only when it is given.
inline void AddWhenGiven(VexoEventParams& params, const char* key, std::optional<int32_t> value) {
  if (value) params.Add(key, *value);
}

inline VexoGameEvent MakeEvent(VexoAnalyticsEventType category, std::shared_ptr<VexoEventParams> params) {
  VexoGameEvent gameEvent;
  gameEvent.VexoAnalyticsEventType = category;
  gameEvent.EventParams = std::move(params);
  return gameEvent;
}

// Fire-and-forget send. The work would be a forgotten frame-loop task whose body builds and logs the
// event before its first wait, so it runs here, synchronously, and its failure (building the map,
// LogEvent, a subscriber) goes where the task library reports unobserved failures, the log's
// exception channel, never to the caller. `build` returns the event to log.
template <class Build>
void SendForgotten(Build&& build) noexcept {
  engine::Guarded([&] { VexoAnalytics::LogEvent(std::forward<Build>(build)()); });
}

}  // namespace vexo::detail
