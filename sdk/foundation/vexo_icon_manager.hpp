#pragma once
// Solid-colour and resource icons with caches, HTML colours, and texture rotation and resizing.
//
// Both caches live for the run and only grow; their textures are shared by every caller (treat them
// as read-only). Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace vexo {

class VexoIconManager {
 public:
  enum class ImageFilterMode : int32_t { Nearest = 0, Biliner = 1, Average = 2 };

  // A width x height texture of one colour, made once per colour and size. The colour is keyed as the
  // 8-bit colour its pixels get, so two colours share a texture only when their pixels are the same.
  // A cached texture that has been destroyed is made again. A negative size throws
  // std::invalid_argument.
  static std::shared_ptr<engine::Texture2D> GetIcon(engine::Color color, int width, int height);
  // The 1 x 1 icon of the parsed colour; the fallback (opaque black unless given) when the text is
  // not a colour (see engine::ColorUtility::TryParseHtmlString).
  static std::shared_ptr<engine::Texture2D> GetIconFromHtmlColorString(std::string_view htmlString);
  static std::shared_ptr<engine::Texture2D> GetIconFromHtmlColorString(std::string_view htmlString,
                                                                      engine::Color fallback);
  static engine::Color GetColorFromHtml(std::string_view htmlString);
  static engine::Color GetColorFromHtml(std::string_view htmlString, engine::Color fallback);

  // The texture at `path` in the resource store, cached by path. Never fails: a missing name, an
  // asset that is not a texture, or one that cannot be read (logged) gives a blank 1 x 1 texture,
  // which is cached too. A cached texture that has since been destroyed is looked up again.
  static std::shared_ptr<engine::Texture2D> GetIconAtPath(const std::string& path);

  // A new texture of the source's size showing the source turned about its centre: output pixel
  // (x, y) shows the source pixel under its centre's position turned by `angle` degrees
  // counter-clockwise about the source's centre, so the picture itself turns clockwise; positions
  // outside the source give transparent black. An angle of 0 copies the source.
  static std::shared_ptr<engine::Texture2D> Rotate(const std::shared_ptr<const engine::Texture2D>& tex, float angle);

  // A new RGBA32 texture of round(W x scale) x round(H x scale) (halves to even), each output pixel
  // taken from the source around (column / new width x W, row / new height x H) by the filter mode;
  // every sample lies inside the source. The source is unchanged. A scale that gives a side of 0 or
  // less throws std::invalid_argument.
  static std::shared_ptr<engine::Texture2D> ResizeTexture(const std::shared_ptr<const engine::Texture2D>& pSource,
                                                          ImageFilterMode pFilterMode, float pScale);

  // Draws the source with point sampling into a temporary render target of the new size and reads
  // it back into a new RGBA32 texture. The source's filter mode is set to Point and stays so.
  // Sizes below 1 throw std::invalid_argument.
  static std::shared_ptr<engine::Texture2D> Resize(const std::shared_ptr<engine::Texture2D>& source, int newWidth,
                                                   int newHeight);

  // Cache sizes (tests).
  static size_t ColorIconCount() { return ColorIcons.size(); }
  static size_t PathIconCount() { return Icons.size(); }

 private:
  struct ColorKey {
    engine::Color32 color;
    int width = 0;
    int height = 0;
    bool operator==(const ColorKey&) const = default;
  };
  struct ColorKeyHash {
    size_t operator()(const ColorKey& k) const;
  };

  // Floors both; outside the texture: transparent black.
  static engine::Color32 getPixel(const engine::Texture2D& tex, float x, float y);
  static float rot_x(float angle, float x, float y);
  static float rot_y(float angle, float x, float y);

  static inline std::map<std::string, std::shared_ptr<engine::Texture2D>> Icons;
  static inline std::unordered_map<ColorKey, std::shared_ptr<engine::Texture2D>, ColorKeyHash> ColorIcons;
  static const bool kForgottenWithTheRun;  // registers the reset of the class-level state above
};

}  // namespace vexo
