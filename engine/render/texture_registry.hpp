#pragma once
// What the engine knows about a texture beyond its pixels: its pixel format, its sampling filter and
// whether it has been destroyed. A Texture2D is a shared asset without an engine-object lifetime, so
// these facts are kept here, keyed by the texture's shared ownership (never by its address, which a
// later texture may reuse). An entry goes away with the last reference to its texture.
//
// Headless, a format only decides what reading pixels into the texture keeps (RGB24 drops alpha), and
// a filter mode only how Graphics::Blit samples it. Main thread.
#include <memory>

#include "engine/render/texture.hpp"

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear, Trilinear };

class TextureRegistry {
 public:
  // A new texture of that size and format (RGBA32 is the engine's default), every pixel transparent
  // black (RGB24: opaque black). Negative sizes throw std::invalid_argument.
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  // RGBA32 for a texture made elsewhere.
  static TextureFormat GetFormat(const std::shared_ptr<const Texture2D>& texture);
  // Bilinear unless set.
  static FilterMode GetFilterMode(const std::shared_ptr<const Texture2D>& texture);
  static void SetFilterMode(const std::shared_ptr<const Texture2D>& texture, FilterMode mode);

  // Marks the texture destroyed: caches that hold it make a new one. Its pixels stay readable by
  // whoever still holds it. A null texture throws std::invalid_argument.
  static void Destroy(const std::shared_ptr<const Texture2D>& texture);
  // True for a destroyed texture, and for null.
  static bool IsDestroyed(const std::shared_ptr<const Texture2D>& texture);

  // Forgets every entry (tests).
  static void Reset();
};

}  // namespace engine
