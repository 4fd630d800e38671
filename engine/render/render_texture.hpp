#pragma once
// A render target: a surface of RGBA pixels (row 0 at the bottom) that cameras render into and that
// Graphics::ReadPixels reads from while it is the active target. Headless, its pixels are what the
// engine's own drawing (camera clears, blits) wrote there.
//
// Temporary targets come from a pool: GetTemporary hands out a free pooled target of the same size and
// depth (its pixels as the last user left them) or makes one; ReleaseTemporary gives it back. The pool
// keeps released targets for the run. Main thread.
#include <memory>

#include "engine/assets/asset.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class RenderTexture : public Asset {
 public:
  // width and height at least 1; depthBits 0, 16, 24 or 32. Otherwise std::invalid_argument.
  RenderTexture(int width, int height, int depthBits = 0);

  int Width() const { return _surface.Width(); }
  int Height() const { return _surface.Height(); }
  int DepthBits() const { return _depthBits; }
  // Outside the target: std::out_of_range.
  Color32 GetPixel(int x, int y) const { return _surface.GetPixel(x, y); }
  void SetPixel(int x, int y, Color32 c) { _surface.SetPixel(x, y, c); }
  void Fill(Color32 c);

  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  // Back to the pool. A target that is not a temporary in use (never handed out, or released already)
  // throws std::invalid_argument. When it is the active target, no target is active afterwards.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
  static size_t TemporariesInUse();
  static size_t TemporariesFree();

  // The target that Graphics::ReadPixels reads; null: the screen.
  static std::shared_ptr<RenderTexture> Active();
  static void SetActive(std::shared_ptr<RenderTexture> target);

  // Empties the pool and clears the active target (tests).
  static void ResetAll();

 private:
  Texture2D _surface;
  int _depthBits = 0;
};

}  // namespace engine
