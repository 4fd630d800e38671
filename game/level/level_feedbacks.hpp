#pragma once
// LevelFeedbacks: binds a level's feedback texts to its paintable objects. At creation (once every
// object of the level file exists, before any zone opens) it subscribes to the Painted event of every
// DrawingObject of its scene, closed zones included: each painted object plays the praise word
// (`_message`), and one that grows items also shows a floating number "+N" from the pool
// (`_floatingNumber`, a template with a FeedbacksText), N being the items one growth yields, at the
// object's position + `_numberOffset`. An object restored painted from the save raises Painted when its
// zone opens, and is praised the same way. The rescue object is not a DrawingObject and is not bound.
// Main thread only.
#include <optional>
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "game/core/pool_manager.hpp"
#include "game/feedback/message_controller.hpp"

namespace game {

class LevelFeedbacks : public engine::Component {
 public:
  void SetMessage(MessageController* message) { _message = engine::Ref<MessageController>(message); }
  void SetFloatingNumber(std::optional<engine::Prefab> prefab) {
    if (prefab) PoolManager::Reserve(*prefab);  // its pool's list is made with the level
    _floatingNumber = std::move(prefab);
  }
  void SetNumberOffset(engine::Vector3 offset) { _numberOffset = offset; }
  void SetSign(std::string sign) { _sign = std::move(sign); }

  int BoundObjects() const { return _bound; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<MessageController> _message;
  std::optional<engine::Prefab> _floatingNumber;
  engine::Vector3 _numberOffset{0, 3, 0};
  std::string _sign = "+";
  int _bound = 0;
};

}  // namespace game
