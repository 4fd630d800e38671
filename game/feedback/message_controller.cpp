/*
 * Writes a randomly chosen word into a child's text and replays the feedback sequence on this
 * object.
 */
#include "game/feedback/message_controller.hpp"

#include <stdexcept>
#include <string>

#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"

namespace game {

void MessageController::OnCreate() {
  _messageText = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
  _feedbacks = engine::Ref<FeedbackPlayer>(GetComponent<FeedbackPlayer>());
}

void MessageController::PlayMessage() {
  const auto who = [this] { return "MessageController '" + GetGameObject().Name() + "'"; };  // for errors only
  if (!_messageText) throw std::logic_error(who() + " has no Text among its children");
  if (!_feedbacks) throw std::logic_error(who() + " has no FeedbackPlayer");
  // The bounds are tied to the three entries of kWords; change them together.
  _messageText->SetText(std::string(kWords[static_cast<size_t>(engine::Random::Range(0, 3))]));
  // Initialization is not called here, so replays keep the rest pose already taken.
  _feedbacks->PlayFeedbacks();
}

}  // namespace game
