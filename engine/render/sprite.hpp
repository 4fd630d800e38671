#pragma once
// A sprite: a named image of the build (an asset; headless it has only its name and size).
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite() = default;
  explicit Sprite(std::string spriteName, int w = 0, int h = 0) : width(w), height(h) { name = std::move(spriteName); }
  int width = 0;
  int height = 0;
};

}  // namespace engine
