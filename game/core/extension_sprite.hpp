#pragma once
// Alpha setters: the colour's red, green and blue stay, only the alpha is replaced.
//   ExtensionSprite::SetAlpha(*_padSprite, 0.5f);
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class ExtensionSprite {
 public:
  static constexpr engine::Color SetAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
  static void SetAlpha(engine::SpriteRenderer& sr, float alpha) { sr.color = SetAlpha(sr.color, alpha); }
  static void SetAlpha(engine::Image& img, float alpha) { img.SetColor(SetAlpha(img.GetColor(), alpha)); }
};

}  // namespace game
