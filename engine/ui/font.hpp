#pragma once
// Fonts of UI texts. A `Font` is an asset (headless it has only its name and family); the font a
// `Text` draws with is kept by a `TextFont` on the same object; a Text without one, or with an empty
// font, draws with the default font.
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Font : public Asset {
 public:
  Font() = default;
  explicit Font(std::string fontName, std::string fontFamily = {}) : family(std::move(fontFamily)) {
    name = std::move(fontName);
  }
  std::string family;  // e.g. "Roboto"; empty: the default family

  // JSON: {"family": "Roboto"}; written in place, a font may also carry its "name".
  void Read(const JsonReader& r) {
    r.Field("name", name);
    r.Field("family", family);
  }
};

class TextFont : public Component {
 public:
  std::shared_ptr<Font> font;  // nullptr: the default font
};

}  // namespace engine
