#pragma once
// The root of a UI tree, drawn over the scene in screen space. Everything under it is UI: images,
// texts, buttons. Headless nothing is drawn; the canvas only marks the root and its draw order.
#include "engine/core/world.hpp"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // a canvas with a higher order draws over one with a lower order
};

}  // namespace engine
