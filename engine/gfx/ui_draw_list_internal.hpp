#pragma once
// What the UI pass draws, back to front: root canvases by sortingOrder (ties in creation order), within
// a canvas its hierarchy in pre-order (a parent before its children, later siblings in front); each
// image or text with its screen rectangle and the product of its canvas groups' alpha.
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace engine::gfx {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin bottom left
};

struct UiDrawEntry {
  const Image* image = nullptr;  // one of the two
  const Text* text = nullptr;
  UiRect rect;
  Color color;
  float alpha = 1;
};

// The current world's UI as drawn this frame, into `out` (cleared first).
void CollectUiDrawList(std::vector<UiDrawEntry>& out);

}  // namespace engine::gfx
