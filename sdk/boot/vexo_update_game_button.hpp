#pragma once
// The update button: when a newer version is published, opens the store page of this platform
// (iPhone: the iOS update link; Android store builds and the editors: the Android update link).
// `OpenUpdate` is bound to a button in the template.
#include "engine/core/world.hpp"

namespace vexo {

class VexoUpdateGameButton : public engine::Component {
 public:
  void OpenUpdate();
};

}  // namespace vexo
