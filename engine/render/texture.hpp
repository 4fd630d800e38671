/*
 * Holds an image as one flat array of four-byte colours, row after row from the bottom. Pixel
 * reads and writes by coordinate share one bounds-checked index calculation.
 */
#pragma once
// A texture with readable and writable pixels (RGBA, 8 bits a channel), row 0 at the bottom.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"

namespace engine {

struct Color32 {
  // Alpha starts at 255, so the pixels of a newly sized texture are opaque black.
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

// A rectangle of whole pixels, origin bottom-left.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

class Texture2D : public Asset {
 public:
  Texture2D() = default;
  Texture2D(int width, int height) : _width(width), _height(height), _pixels(Count(width, height)) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  Color32 GetPixel(int x, int y) const { return _pixels[Index(x, y)]; }
  void SetPixel(int x, int y, Color32 c) { _pixels[Index(x, y)] = c; }
  const std::vector<Color32>& Pixels() const { return _pixels; }

 private:
  static size_t Count(int w, int h) {
    if (w < 0 || h < 0) throw std::invalid_argument("texture size must not be negative");
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, too large for a 32-bit int. A zero
    // side gives no pixels.
    return static_cast<size_t>(w) * static_cast<size_t>(h);
  }
  size_t Index(int x, int y) const {
    // Each axis is checked by itself: at width 4, x = 4 in row 0 would otherwise land on (0, 1).
    // Pixel (1, 2) there has index 2 * 4 + 1 = 9.
    if (x < 0 || y < 0 || x >= _width || y >= _height)
      throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the texture");
    return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
  }
  int _width = 0;
  int _height = 0;
  std::vector<Color32> _pixels;
};

}  // namespace engine
