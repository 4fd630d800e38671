#pragma once
// Scene-file types of game/feedback: FeedbackPlayer (its `_steps`), MessageController, FeedbacksText.
//   {"type": "FeedbackPlayer", "_steps": [{"kind": "Move", "to": [0, 2, 0], "duration": 1},
//                                         {"kind": "Fade", "from": [1, 0, 0], "to": [0, 0, 0], "delay": 0.5, "duration": 0.5}]}
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterFeedbackComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
