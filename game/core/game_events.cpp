/*
 * Forwards to platform::EventLog, adding the game's source name to each line; it keeps no state of
 * its own.
 */
#include "game/core/game_events.hpp"

#include "platform/events/event_log.hpp"

namespace game {

bool GameEvents::IsHeard() { return platform::EventLog::IsHeard(); }

void GameEvents::Write(std::string_view event, const nlohmann::json& fields) {
  platform::EventLog::Write(kSource, event, fields);
}

void GameEvents::WritePlain(std::string_view event, std::initializer_list<platform::PlainField> fields) {
  // The span only views the caller's list, which lives until the calling expression ends.
  platform::EventLog::WritePlain(kSource, event, std::span(fields.begin(), fields.size()));
}

}  // namespace game
