#pragma once
// Gives the engine::Text on its object the font of the UI settings (`fontAsset`) at OnStart. Without
// a Text, a UI manager, loaded settings or a font in them, the text keeps its font.
#include "engine/core/world.hpp"

namespace vexo {

class VexoUIText : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace vexo
