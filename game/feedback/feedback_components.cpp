#include "game/feedback/feedback_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"

namespace game {

void RegisterFeedbackComponents(engine::ComponentRegistry& r) {
  r.Register<FeedbackPlayer>("FeedbackPlayer").Field("_steps", &FeedbackPlayer::SetSteps);
  r.Register<MessageController>("MessageController");
  r.Register<FeedbacksText>("FeedbacksText");
}

}  // namespace game
