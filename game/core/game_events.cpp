#include "game/core/game_events.hpp"

namespace game {

void GameEvents::Write(std::string_view, const nlohmann::json&) {}

}  // namespace game
