#pragma once
// The backend's font: DejaVu Sans Bold (fonts-dejavu-core, it covers Cyrillic) packed once into an
// RGBA atlas (white, coverage in alpha) with stb_truetype, at 48 pixels; other sizes scale it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine::gfx {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y down from the line's baseline
  float u0, v0, u1, v1;  // atlas coordinates, v down from the atlas's top row
};

class FontAtlas {
 public:
  static constexpr float kBakedSize = 48;  // pixels
  static constexpr int kAtlasSize = 1024;

  // Throws std::runtime_error naming the font file when it is missing or broken.
  explicit FontAtlas(const std::string& fontFile);

  // The quads of `text` at `size` pixels starting at pen (0, 0), and the advance of each line.
  // "\n" starts a line `LineHeight(size)` lower. Characters the font lacks are skipped.
  void Layout(std::string_view text, float size, std::vector<GlyphQuad>& quads, std::vector<float>& lineWidths,
              std::vector<size_t>& lineOfQuad) const;
  float LineHeight(float size) const { return size * _lineGap; }
  float Ascent(float size) const { return size * _ascent; }
  // Row 0 at the top.
  const std::vector<Color32>& Pixels() const { return _pixels; }

  static std::string DefaultFontFile();

 private:
  struct Range {
    uint32_t first;
    uint32_t count;
    size_t offset;  // into _glyphs
  };
  struct Glyph {
    float x0, y0, x1, y1;  // in baked pixels relative to the pen
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* Find(uint32_t codepoint) const;

  std::vector<Range> _ranges;
  std::vector<Glyph> _glyphs;
  std::vector<Color32> _pixels;
  float _ascent = 0.8f, _lineGap = 1.2f;  // relative to the size
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::gfx
