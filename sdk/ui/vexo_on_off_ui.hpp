#pragma once
// Shows one of two scene objects: OnOff(true) shows `on` and hides `off`; OnOff(false) the reverse.
#include "engine/core/world.hpp"

namespace vexo {

class VexoOnOffUi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> on;
  engine::Ref<engine::GameObject> off;

  void OnOff(bool isOn) {
    on->SetActive(isOn);
    off->SetActive(!isOn);
  }
};

}  // namespace vexo
