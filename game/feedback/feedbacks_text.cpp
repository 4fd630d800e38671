/*
 * Shows a signed number by resetting the pooled text, writing it and replaying its feedback
 * sequence.
 */
#include "game/feedback/feedbacks_text.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "game/core/pool_manager.hpp"

namespace game {

void FeedbacksText::OnCreate() {
  _feedbackPlayer = engine::Ref<FeedbackPlayer>(GetComponent<FeedbackPlayer>());
  _numberText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  if (auto* text = _numberText.TryGet()) _default = text->GetColor();
}

void FeedbacksText::SetText(const std::string& sign, int value) {
  const auto who = [this] { return "FeedbacksText '" + GetGameObject().Name() + "'"; };  // for errors only
  if (!_numberText) throw std::logic_error(who() + " has no Text");
  if (!_feedbackPlayer) throw std::logic_error(who() + " has no FeedbackPlayer");
  // A fade from an earlier use leaves its last alpha on the text, so the colour is restored before
  // replaying.
  _numberText->SetColor(_default);
  _numberText->SetText(sign + std::to_string(value));
  // PlayFeedbacks takes the rest pose only the first time; a reused object may stand elsewhere, so
  // it is retaken here.
  _feedbackPlayer->Initialization();
  _feedbackPlayer->PlayFeedbacks();
}

void FeedbacksText::SetPool() { PoolManager::SetPool(GetGameObject()); }

}  // namespace game
