/*
 * Binds the feedback components to the names that scene files use, so that scenes can create them,
 * fill their fields and call their methods from events.
 */
#include "game/feedback/feedback_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"

namespace game {

void RegisterFeedbackComponents(engine::ComponentRegistry& r) {
  // "Ended" goes through a lambda because it is a public event member with no setter to point at.
  r.Register<FeedbackPlayer>("FeedbackPlayer")
      .Field("_steps", &FeedbackPlayer::SetSteps)
      .Field<engine::PersistentCalls, FeedbackPlayer>("Ended", [](FeedbackPlayer& p, const engine::PersistentCalls& calls) { calls.AddTo(p.Ended); })
      .Method("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks)
      .Method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
  r.Register<MessageController>("MessageController").Method("PlayMessage", &MessageController::PlayMessage);
  r.Register<FeedbacksText>("FeedbacksText").Method("SetPool", &FeedbacksText::SetPool);
}

}  // namespace game
