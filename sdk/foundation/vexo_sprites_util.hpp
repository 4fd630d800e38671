#pragma once
// Sprite helpers: the record of a sprite with the colour to show it in.
#include <memory>

#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"

namespace vexo {

class VexoSpritesUtil {
 public:
  struct SpriteWithColor {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Color color;
  };
};

}  // namespace vexo
