#pragma once
// A text in the world (prices, percentages above objects): drawn in its transform's x-y plane, centred
// on its position; its front faces -z (a camera looking along +z reads it). Seen from behind it still
// reads the right way round, never mirrored, so an object turned to look at the camera (its +z
// towards it) shows its texts readable; scripts turn it to face the camera where they want that.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class TextMesh : public Component {
 public:
  std::string text;        // UTF-8; "\n" starts a new line
  Color color{1, 1, 1, 1};
  float lineHeight = 0.5f; // metres, at scale 1

  Component* CopyTo(GameObject& target) const override {
    auto& copy = target.AddComponent<TextMesh>();
    copy.text = text;
    copy.color = color;
    copy.lineHeight = lineHeight;
    return &copy;
  }
};

}  // namespace engine
