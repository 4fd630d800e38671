/*
 * Creates and caches icon textures, and makes rotated or resized copies of textures. Two static
 * maps, one keyed by colour and size and one by asset path, return the same texture until it is
 * destroyed; a run reset empties both. The HTML colour methods parse their text and end in GetIcon
 * with a 1 x 1 size. Rotate, ResizeTexture and Resize return new textures that are not cached: the
 * first two compute each pixel here, while Resize draws through a temporary render target.
 */
#include "sdk/foundation/vexo_icon_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"
#include "engine/render/color_utility.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/texture_registry.hpp"

namespace vexo {

// The icon caches hold textures of one run.
const bool VexoIconManager::kForgottenWithTheRun = engine::OnResetRunState([] {
  // Clearing gives up only the maps' shares; an icon that a caller still holds keeps its object.
  Icons.clear();
  ColorIcons.clear();
});
namespace {

using engine::Color;
using engine::Color32;
using engine::ColorUtility;
using engine::Texture2D;
using engine::TextureRegistry;

constexpr Color kOpaqueBlack{0, 0, 0, 1};
constexpr float kPi = 3.1415927f;

// The reference does not extend the texture's life; the caller's pointer must keep holding it.
const Texture2D& Need(const std::shared_ptr<const Texture2D>& tex, const char* what) {
  if (!tex) throw std::invalid_argument(std::string(what) + ": no texture given");
  return *tex;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// A cosine or sine within a float's rounding of 0 or 1 is that value, so that quarter turns land on
// whole and half pixel positions exactly instead of a hair to either side.
float Snap(float v) {
  // With kPi, the cosine of 90 degrees comes out near -4.4e-8; left as it is, it could push a
  // position just below a whole number, and floor would then pick the neighbouring pixel.
  if (std::fabs(v) < 1e-6f) return 0;
  if (std::fabs(v - 1) < 1e-6f) return 1;
  if (std::fabs(v + 1) < 1e-6f) return -1;
  return v;
}

// Gives `a` at t = 0 and `b` at t = 1. It does not limit t, so the caller clamps it.
Color Lerp(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

size_t VexoIconManager::ColorKeyHash::operator()(const ColorKey& k) const {
  // The four channels fill 32 bits without overlap: 1, 2, 3, 4 pack to 0x01020304. Multiplication
  // binds tighter than ^, so each step scales the old value before mixing in a dimension, and
  // swapping width and height changes the input to the hash.
  uint64_t packed = (uint64_t{k.color.r} << 24) | (uint64_t{k.color.g} << 16) | (uint64_t{k.color.b} << 8) | k.color.a;
  packed = packed * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.width);
  packed = packed * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.height);
  return static_cast<size_t>(packed);
}

// [SECTION] Icons

std::shared_ptr<Texture2D> VexoIconManager::GetIcon(Color color, int width, int height) {
  // The key holds the 8-bit colour, so float colours that convert to the same four channels share
  // one texture. Drawing on a returned icon therefore changes it for every holder.
  const Color32 pixel = ColorUtility::ToColor32(color);
  const ColorKey key{pixel, width, height};
  auto it = ColorIcons.find(key);
  if (it != ColorIcons.end() && !TextureRegistry::IsDestroyed(it->second)) return it->second;
  if (width < 0 || height < 0)
    throw std::invalid_argument(fmt::format("GetIcon: size {} x {} must not be negative", width, height));
  auto texture = TextureRegistry::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, pixel);
  // Also replaces the entry of a destroyed texture found above.
  ColorIcons[key] = texture;
  return texture;
}

std::shared_ptr<Texture2D> VexoIconManager::GetIconFromHtmlColorString(std::string_view htmlString) {
  return GetIconFromHtmlColorString(htmlString, kOpaqueBlack);
}

std::shared_ptr<Texture2D> VexoIconManager::GetIconFromHtmlColorString(std::string_view htmlString, Color fallback) {
  return GetIcon(GetColorFromHtml(htmlString, fallback), 1, 1);
}

Color VexoIconManager::GetColorFromHtml(std::string_view htmlString) { return GetColorFromHtml(htmlString, kOpaqueBlack); }

Color VexoIconManager::GetColorFromHtml(std::string_view htmlString, Color fallback) {
  Color parsed;
  return ColorUtility::TryParseHtmlString(htmlString, parsed) ? parsed : fallback;
}

std::shared_ptr<Texture2D> VexoIconManager::GetIconAtPath(const std::string& path) {
  auto it = Icons.find(path);
  if (it != Icons.end() && !TextureRegistry::IsDestroyed(it->second)) return it->second;
  std::shared_ptr<Texture2D> texture;
  try {
    // The cast yields null when the asset is of another type.
    texture = std::dynamic_pointer_cast<Texture2D>(
        engine::Resources::LoadAsset(path, nullptr, engine::TypeNameOf<Texture2D>()));
  } catch (const std::exception& e) {
    // A load that throws is logged and goes no further, so the caller sees no exception.
    engine::Log::Exception(e);
  }
  if (TextureRegistry::IsDestroyed(texture)) texture = TextureRegistry::Create(1, 1);
  // Whichever texture results is stored, so a replacement keeps the path from being loaded again
  // until it is destroyed or the run resets.
  Icons[path] = texture;
  return texture;
}

// [SECTION] Rotation

Color32 VexoIconManager::getPixel(const Texture2D& tex, float x, float y) {
  // The range is tested on the floats, before the casts, because converting an out-of-range float
  // to int is undefined. Floor rather than truncation keeps -0.3 outside instead of at pixel 0.
  const float fx = std::floor(x), fy = std::floor(y);
  if (!(fx >= 0 && fx < static_cast<float>(tex.Width()) && fy >= 0 && fy < static_cast<float>(tex.Height())))
    return Color32{0, 0, 0, 0};  // NaN lands here too
  return tex.GetPixel(static_cast<int>(fx), static_cast<int>(fy));
}

// The x part of (x, y) turned by `angle` degrees about the origin; rot_y gives the y part. At 90
// degrees (1, 0) becomes (0, 1).
float VexoIconManager::rot_x(float angle, float x, float y) {
  const float rad = angle * kPi / 180.0f;
  return Snap(std::cos(rad)) * x - Snap(std::sin(rad)) * y;
}

float VexoIconManager::rot_y(float angle, float x, float y) {
  const float rad = angle * kPi / 180.0f;
  return Snap(std::sin(rad)) * x + Snap(std::cos(rad)) * y;
}

// Works backwards: each target pixel looks up the source position it comes from, so the result has
// no holes. The size stays the same; corners that turn out of the frame are lost, and positions
// without a source become transparent.
std::shared_ptr<Texture2D> VexoIconManager::Rotate(const std::shared_ptr<const Texture2D>& tex, float angle) {
  const Texture2D& source = Need(tex, "Rotate");
  const int w = source.Width(), h = source.Height();
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  auto rotated = TextureRegistry::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Offsets run from the texture's centre to the pixel's centre. In a 2 x 2 texture at 90
      // degrees, pixel (0, 0) has the offset (-0.5, -0.5), which turns to (0.5, -0.5) and reads
      // source position (1.5, 0.5), pixel (1, 0).
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      rotated->SetPixel(x, y, getPixel(source, rot_x(angle, dx, dy) + cx, rot_y(angle, dx, dy) + cy));
    }
  return rotated;
}

// [SECTION] Resizing

std::shared_ptr<Texture2D> VexoIconManager::ResizeTexture(const std::shared_ptr<const Texture2D>& pSource,
                                                          ImageFilterMode pFilterMode, float pScale) {
  const Texture2D& source = Need(pSource, "ResizeTexture");
  const int W = source.Width(), H = source.Height();
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  const float scaledW = fw * pScale, scaledH = fh * pScale;
  // The negated comparison also catches NaN. A scaled side of exactly 0.5 passes it but rounds to
  // the even 0, hence the second test on the rounded size. An empty source fails here too, so both
  // source sides are at least 1 below.
  if (!(scaledW >= 0.5f && scaledH >= 0.5f) || !std::isfinite(scaledW) || !std::isfinite(scaledH) ||
      RoundHalfEven(scaledW) < 1 || RoundHalfEven(scaledH) < 1)
    throw std::invalid_argument(
        fmt::format("ResizeTexture: scale {} of a {} x {} texture leaves no pixels", pScale, W, H));
  const int newW = RoundHalfEven(scaledW), newH = RoundHalfEven(scaledH);
  const float fnw = static_cast<float>(newW), fnh = static_cast<float>(newH);

  // Each source pixel is converted to float once, since the filters may read it several times.
  std::vector<Color> src(static_cast<size_t>(W) * static_cast<size_t>(H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      src[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] =
          ColorUtility::ToColor(source.GetPixel(x, y));
  auto at = [&](int x, int y) {
    // Positions past an edge repeat the edge pixel; the filters rely on this for their upper
    // neighbours.
    x = std::clamp(x, 0, W - 1);
    y = std::clamp(y, 0, H - 1);
    return src[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
  };

  auto result = TextureRegistry::Create(newW, newH);
  // Half the number of source pixels that one target pixel spans on each axis.
  const float hx = fw / fnw * 0.5f, hy = fh / fnh * 0.5f;
  const size_t count = static_cast<size_t>(newW) * static_cast<size_t>(newH);
  for (size_t i = 0; i < count; ++i) {
    const int column = static_cast<int>(i % static_cast<size_t>(newW));
    const int row = static_cast<int>(i / static_cast<size_t>(newW));
    // Shrinking 4 columns to 2 maps target columns 0 and 1 to source positions 0 and 2.
    const float fx = static_cast<float>(column) / fnw * fw;
    const float fy = static_cast<float>(row) / fnh * fh;
    Color out{0, 0, 0, 0};
    switch (pFilterMode) {
      case ImageFilterMode::Average: {
        // The box is cut at the borders and `n` counts only pixels inside, so edges are not
        // darkened. For 4 columns shrunk to 2, hx is 1: column 1 covers source columns 1 and 2,
        // column 0 only source column 0.
        const int y0 = std::max(static_cast<int>(std::floor(fy - hy)), 0);
        const int y1 = std::min(static_cast<int>(std::ceil(fy + hy)), H);
        const int x0 = std::max(static_cast<int>(std::floor(fx - hx)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil(fx + hx)), W);
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x, ++n) {
            const Color c = at(x, y);
            sum = Color{sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
          }
        if (n > 0) {
          const float fn = static_cast<float>(n);
          out = Color{sum.r / fn, sum.g / fn, sum.b / fn, sum.a / fn};
        }
        break;
      }
      case ImageFilterMode::Biliner: {
        // Enlarging 2 columns to 4 puts column 3 at 1.5: the neighbours are 1 and 2, the latter
        // clamped to 1 by `at`, so both sides read the last column.
        const int xl = static_cast<int>(std::floor(fx)), xh = static_cast<int>(std::ceil(fx));
        const int yl = static_cast<int>(std::floor(fy)), yh = static_cast<int>(std::ceil(fy));
        const float tx = std::clamp(fx - std::floor(fx), 0.0f, 1.0f);
        const float ty = std::clamp(fy - std::floor(fy), 0.0f, 1.0f);
        const Color lower = Lerp(at(xl, yl), at(xh, yl), tx);
        const Color upper = Lerp(at(xl, yh), at(xh, yh), tx);
        out = Lerp(lower, upper, ty);
        break;
      }
      case ImageFilterMode::Nearest:
        // Halves go to the even neighbour: 0.5 reads pixel 0, and 1.5 reads pixel 2 or the last
        // one if there is none.
        out = at(RoundHalfEven(fx), RoundHalfEven(fy));
        break;
    }
    result->SetPixel(column, row, ColorUtility::ToColor32(out));
  }
  return result;
}

std::shared_ptr<Texture2D> VexoIconManager::Resize(const std::shared_ptr<Texture2D>& source, int newWidth,
                                                   int newHeight) {
  Need(source, "Resize");
  if (newWidth < 1 || newHeight < 1)
    throw std::invalid_argument(fmt::format("Resize: size {} x {} must be at least 1 x 1", newWidth, newHeight));
  // Point filtering makes the draw pick single source pixels instead of blending them. The setting
  // stays on the source after the call.
  TextureRegistry::SetFilterMode(source, engine::FilterMode::Point);
  auto target = engine::RenderTexture::GetTemporary(newWidth, newHeight);
  // Built before the target becomes active, so an exception in any later step still runs the
  // cleanup.
  struct Release {  // the target goes back to the pool and no target stays active, whatever happens
    std::shared_ptr<engine::RenderTexture> target;
    ~Release() {
      // Deactivated first, so the pool never receives a target that is still active.
      engine::RenderTexture::SetActive(nullptr);
      engine::RenderTexture::ReleaseTemporary(target);
    }
  } release{target};
  engine::RenderTexture::SetActive(target);
  engine::Graphics::Blit(source, *target);
  auto result = TextureRegistry::Create(newWidth, newHeight);
  // No target is passed here, so the one made active above must still be active; `release` ends
  // that only when the function is left.
  engine::Graphics::ReadPixels(result, engine::RectInt{0, 0, newWidth, newHeight}, 0, 0);
  return result;
}

}  // namespace vexo
