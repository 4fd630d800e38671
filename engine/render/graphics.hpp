#pragma once
// The engine's own drawing: copying a texture into a render target, reading pixels back
// from the active target or the screen, and capturing the screen. Main thread.
#include <memory>

#include "engine/render/render_texture.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Graphics {
 public:
  // Draws the whole source over the whole target, scaled to fit, sampled by the source's filter mode
  // (TextureRegistry): Point takes the texel under each target pixel's centre; Bilinear and
  // Trilinear blend the four nearest texels, clamped at the edges. Null arguments throw
  // std::invalid_argument.
  static void Blit(const std::shared_ptr<const Texture2D>& source, RenderTexture& target);

  // Copies `source` of the active render target (none: the screen) into `destination` with its
  // lower-left corner at (destX, destY). The screen's pixels are the last image the render backend
  // drew (without a backend: Screen's clear colour). An RGB24 destination keeps alpha at 255. A rectangle outside
  // the source or the destination throws std::out_of_range and copies nothing.
  static void ReadPixels(const std::shared_ptr<Texture2D>& destination, RectInt source, int destX, int destY);
};

class ScreenCapture {
 public:
  // The screen's last drawn image as a new RGBA32 texture of the screen's size (without a render
  // backend: Screen's clear colour).
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
