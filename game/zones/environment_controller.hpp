#pragma once
// EnvironmentController: one per level, above all its zones. Each zone adds itself at start; when the
// last one has dissolved, the level's rescue object comes out (activated, EnableObject(0)). A level
// without a rescue object reports "Rescue object not assigned !!!" on the error channel at start and
// can then never end. Main thread only.
#include "engine/core/world.hpp"
#include "game/painting/interaction_object.hpp"

namespace game {

class EnvironmentController : public engine::Component {
 public:
  static constexpr const char* kNoRescueMessage = "Rescue object not assigned !!!";

  void SubCountZone();
  void AddCountZone() { ++_countZone; }
  int CountZone() const { return _countZone; }

  // The level's rescue object (a RescueObject; editor value).
  void SetRescueObject(InteractionObject* rescue) { _rescueObject = engine::Ref<InteractionObject>(rescue); }
  InteractionObject* RescueObject() const { return _rescueObject.TryGet(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<InteractionObject> _rescueObject;
  int _countZone = 0;
};

}  // namespace game
