#pragma once
// FeedbacksText: the pooled floating number. SetText(sign, value) restores the text's colour from
// creation, writes the sign followed by the value ("+5", "-1") and plays the FeedbackPlayer on its
// object from its rest pose; SetPool returns the object to game::PoolManager. A template binds them:
// its builder or scene calls SetText when it shows, and its FeedbackPlayer's Ended calls SetPool.
// Main thread only.
#include <string>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/feedback/feedback_player.hpp"

namespace game {

class FeedbacksText : public engine::Component {
 public:
  void SetText(const std::string& sign, int value);
  void SetPool();

  engine::Ref<engine::Text> NumberText() const { return _numberText; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<FeedbackPlayer> _feedbackPlayer;
  engine::Ref<engine::Text> _numberText;
  engine::Color _default{1, 1, 1, 1};
};

}  // namespace game
