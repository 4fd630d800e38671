#pragma once
#include "engine/core/world.hpp"

namespace vexo {

// Destroys its object (at the end of the frame) whenever it is activated.
class VexoDestroyOnStart : public engine::Component {
 protected:
  void OnActivated() override { engine::Destroy(GetGameObject()); }
};

}  // namespace vexo
