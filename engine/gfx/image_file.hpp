#pragma once
// PNG files: reading sprites and writing screenshots (stb_image / stb_image_write). Pixels are RGBA,
// row 0 at the bottom, as engine textures keep them.
#include <filesystem>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine::gfx {

struct ImagePixels {
  int width = 0, height = 0;
  std::vector<Color32> pixels;  // width x height, rows from the bottom
};

// The widest and tallest image a file may hold (a sprite, a texture).
inline constexpr int kMaxImageSide = 4096;

// Throws std::runtime_error naming the file and what is wrong with it (also a file past the size limit
// or an image past kMaxImageSide, refused before its pixels are decoded).
ImagePixels ReadPng(const std::filesystem::path& file);
void WritePng(const std::filesystem::path& file, const ImagePixels& image);

// Per channel, the largest difference of two images of the same size, and the share of pixels that
// differ by more than `threshold` in some channel (image tests). Different sizes: max 255, share 1.
struct ImageDifference {
  int maxChannelDelta = 0;
  double differingShare = 0;
};
ImageDifference CompareImages(const ImagePixels& a, const ImagePixels& b, int threshold);

}  // namespace engine::gfx
