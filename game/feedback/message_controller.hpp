#pragma once
// MessageController: the praise word. PlayMessage picks "good", "nice" or "cool" at random for the
// Text among its children and plays the FeedbackPlayer on its object. A scene binds PlayMessage to an
// event (the levels: a paintable object painted). Main thread only.
#include <array>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/feedback/feedback_player.hpp"

namespace game {

class MessageController : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 3> kWords = {"good", "nice", "cool"};

  void PlayMessage();

  engine::Ref<engine::Text> MessageText() const { return _messageText; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Text> _messageText;
  engine::Ref<FeedbackPlayer> _feedbacks;
};

}  // namespace game
