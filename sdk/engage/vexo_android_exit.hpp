#pragma once
// Quits the application when the Android back key (which the engine reports as Escape) goes down,
// at once and without asking. On every other platform it does nothing. Scenes that want it hold it.
#include "engine/core/world.hpp"

namespace vexo {

class VexoAndroidExit : public engine::Component {
 protected:
  void OnFrameUpdate() override;
};

}  // namespace vexo
