#pragma once
// A sprite: a named image of the build. Its pixels are `texture` when set; otherwise the render
// backend reads "<data>/sprites/<name>.png" on first use (assets/sprites/ in the repository), and a
// sprite without either draws as a plain white rectangle.
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite() = default;
  explicit Sprite(std::string spriteName, int w = 0, int h = 0) : width(w), height(h) { name = std::move(spriteName); }
  int width = 0;   // pixels
  int height = 0;
  std::shared_ptr<Texture2D> texture;
};

}  // namespace engine
