#pragma once
#include "engine/core/world.hpp"

namespace vexo {

// Deactivates its object before its first frame.
class VexoDisableOnStart : public engine::Component {
 protected:
  void OnStart() override { GetGameObject().SetActive(false); }
};

}  // namespace vexo
