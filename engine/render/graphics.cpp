/*
 * Moves pixels one by one between textures, render targets and the screen. Blit resamples a source
 * texture over a target, while ReadPixels and CaptureScreenshotAsTexture copy back into a texture.
 * Screen pixels come from the installed render backend if it can deliver them, and otherwise every
 * one of them is Screen's clear colour. Sizes and rectangles are checked before the first pixel is
 * written.
 */
#include "engine/render/graphics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/render/color_utility.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Blends in float but returns bytes, so each call rounds once. The bilinear path in Blit calls it
// in two stages, and the second stage works on rounded colours.
Color32 Mix(Color32 a, Color32 b, float t) {
  Color ca = ColorUtility::ToColor(a), cb = ColorUtility::ToColor(b);
  return ColorUtility::ToColor32(
      Color{Lerp(ca.r, cb.r, t), Lerp(ca.g, cb.g, t), Lerp(ca.b, cb.b, t), Lerp(ca.a, cb.a, t)});
}

// The texel nearest the centre of target pixel `i` of `targetSize`, in a source of `sourceSize`.
int PointIndex(int i, int targetSize, int sourceSize) {
  // Adding 0.5 samples at the pixel's centre. Going from 2 texels to 4 pixels, the pixels 0 to 3
  // land on 0.25, 0.75, 1.25 and 1.75, which gives texels 0, 0, 1, 1. The source size must be at
  // least 1, or the clamp's bounds would cross.
  double u = (i + 0.5) * sourceSize / targetSize;
  return std::clamp(static_cast<int>(std::floor(u)), 0, sourceSize - 1);
}

std::string Describe(RectInt r) { return fmt::format("({}, {}, {} x {})", r.x, r.y, r.width, r.height); }

// An empty rectangle passes, even with its corner on the far edge, so copying nothing is not an
// error.
bool Inside(RectInt r, int width, int height) {
  return r.width >= 0 && r.height >= 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

}  // namespace

void Graphics::Blit(const std::shared_ptr<const Texture2D>& source, RenderTexture& target) {
  if (!source) throw std::invalid_argument("Blit: no source texture");
  const int sw = source->Width(), sh = source->Height();
  // The target keeps its pixels. Going on would clamp to an upper bound of -1, below the lower
  // one.
  if (sw == 0 || sh == 0) return;  // nothing to draw
  const int tw = target.Width(), th = target.Height();
  if (TextureRegistry::GetFilterMode(source) == FilterMode::Point) {
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) target.SetPixel(x, y, source->GetPixel(PointIndex(x, tw, sw), PointIndex(y, th, sh)));
    return;
  }
  for (int y = 0; y < th; ++y) {
    // Taking off 0.5 puts texel centres on whole numbers, so the floor is the lower row and the
    // fraction its neighbour's weight. From 2 rows to 4, pixel row 1 gives 0.25: rows 0 and 1,
    // with a quarter of row 1. Pixel row 0 gives -0.25, and both rows clamp to 0.
    const double v = (y + 0.5) * sh / th - 0.5;
    const int yFloor = static_cast<int>(std::floor(v));
    const int y0 = std::clamp(yFloor, 0, sh - 1), y1 = std::clamp(yFloor + 1, 0, sh - 1);
    const float ty = static_cast<float>(std::clamp(v - std::floor(v), 0.0, 1.0));
    for (int x = 0; x < tw; ++x) {
      const double u = (x + 0.5) * sw / tw - 0.5;
      const int xFloor = static_cast<int>(std::floor(u));
      const int x0 = std::clamp(xFloor, 0, sw - 1), x1 = std::clamp(xFloor + 1, 0, sw - 1);
      const float tx = static_cast<float>(std::clamp(u - std::floor(u), 0.0, 1.0));
      // Beyond the outer texel centres both samples are the edge texel, so the weight does not matter.
      Color32 low = Mix(source->GetPixel(x0, y0), source->GetPixel(x1, y0), tx);
      // Columns are blended first within each of the two rows, then the two results are blended by
      // the vertical weight.
      Color32 high = Mix(source->GetPixel(x0, y1), source->GetPixel(x1, y1), tx);
      target.SetPixel(x, y, Mix(low, high, ty));
    }
  }
}

void Graphics::ReadPixels(const std::shared_ptr<Texture2D>& destination, RectInt source, int destX, int destY) {
  if (!destination) throw std::invalid_argument("ReadPixels: no destination texture");
  // Holding the shared pointer keeps the target alive for the whole copy.
  std::shared_ptr<RenderTexture> active = RenderTexture::Active();
  const int width = active ? active->Width() : Screen::Width();
  const int height = active ? active->Height() : Screen::Height();
  // Both rectangles are tested before the loop, so a throw leaves the destination as it was.
  if (!Inside(source, width, height))
    throw std::out_of_range(fmt::format("ReadPixels: rectangle {} outside the {} ({} x {})", Describe(source),
                                        active ? "render target" : "screen", width, height));
  if (!Inside(RectInt{destX, destY, source.width, source.height}, destination->Width(), destination->Height()))
    throw std::out_of_range(fmt::format("ReadPixels: {} x {} pixels at ({}, {}) do not fit the {} x {} texture",
                                        source.width, source.height, destX, destY, destination->Width(),
                                        destination->Height()));
  const bool opaque = TextureRegistry::GetFormat(destination) == TextureFormat::RGB24;
  const Color32 screen = ColorUtility::ToColor32(Screen::ClearColor());
  std::vector<Color32> drawn;
  IRenderBackend* backend = RenderBackend::Current();
  // The backend is asked only when no render target is active. If it returns false, the clear
  // colour stands in for the whole rectangle.
  const bool fromBackend = !active && backend != nullptr && backend->ReadScreen(source, drawn);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      // A render target is addressed in its own coordinates, so the rectangle's corner is added.
      // The backend's pixels cover just the rectangle and are indexed from its corner: with a
      // width of 10, x 3 and y 2 is element 23.
      Color32 c = active       ? active->GetPixel(source.x + x, source.y + y)
                  : fromBackend ? drawn[static_cast<size_t>(y * source.width + x)]
                                : screen;
      if (opaque) c.a = 255;
      destination->SetPixel(destX + x, destY + y, c);
    }
}

// Reads the screen even while a render target is active, unlike ReadPixels.
std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  auto texture = TextureRegistry::Create(Screen::Width(), Screen::Height());
  std::vector<Color32> drawn;
  IRenderBackend* backend = RenderBackend::Current();
  // When the backend has no image to give, control falls through to the clear colour fill below.
  if (backend != nullptr && backend->ReadScreen({0, 0, texture->Width(), texture->Height()}, drawn)) {
    for (int y = 0; y < texture->Height(); ++y)
      for (int x = 0; x < texture->Width(); ++x)
        texture->SetPixel(x, y, drawn[static_cast<size_t>(y * texture->Width() + x)]);
    return texture;
  }
  const Color32 screen = ColorUtility::ToColor32(Screen::ClearColor());
  for (int y = 0; y < texture->Height(); ++y)
    for (int x = 0; x < texture->Width(); ++x) texture->SetPixel(x, y, screen);
  return texture;
}

}  // namespace engine
