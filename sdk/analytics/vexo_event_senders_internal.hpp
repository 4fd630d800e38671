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

// Adds a nullable text: std::nullopt adds the null value.
inline void AddTextParam(VexoEventParams& params, const char* key, const std::optional<std::string>& text) {
  if (text) params.AddText(key, *text);
  else params.Add(key, nullptr);
}

// A map for one event: the one the previous caller had, emptied, when nothing holds it any more (no
// subscriber kept its event), its entries' room kept; else a new one, which is kept for the next call.
std::shared_ptr<VexoEventParams> ReusedParams();
// After the event is sent: when nobody kept it, its map lets go of its values now (the objects they
// refer to), keeping only its room.
void LetGoOfReusedParams() noexcept;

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
