/*
 * Implements render targets as a texture surface plus a depth setting, and keeps a pool of
 * temporary ones for reuse. GetTemporary moves a target from the free list to the in-use list or
 * creates one, and ReleaseTemporary moves it back. The same pool record holds the active target,
 * so a reset drops everything together.
 */
#include "engine/render/render_texture.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/run_state.hpp"

namespace engine {
namespace {

struct Pool {
  std::vector<std::shared_ptr<RenderTexture>> inUse;
  std::vector<std::shared_ptr<RenderTexture>> free;
  std::shared_ptr<RenderTexture> active;
};

Pool& P() {
  static Pool pool;
  return pool;
}

// Called from the constructor's initialiser list, so a bad size or depth throws before any surface
// is made. The depth is only checked here; it does not affect the texture.
Texture2D MakeSurface(int width, int height, int depthBits) {
  if (width < 1 || height < 1)
    throw std::invalid_argument("render target size must be at least 1 x 1, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32)
    throw std::invalid_argument("render target depth must be 0, 16, 24 or 32 bits, got " + std::to_string(depthBits));
  return Texture2D(width, height);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _surface(MakeSurface(width, height, depthBits)), _depthBits(depthBits) {}

void RenderTexture::Fill(Color32 c) {
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) _surface.SetPixel(x, y, c);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  Pool& p = P();
  // Size and depth must all match exactly; a larger free target is not used instead.
  auto it = std::find_if(p.free.begin(), p.free.end(), [&](const auto& t) {
    return t->Width() == width && t->Height() == height && t->DepthBits() == depthBits;
  });
  std::shared_ptr<RenderTexture> target;
  if (it != p.free.end()) {
    // Copied out before the erase, which destroys the list's own pointer. The pixels are not
    // cleared, so a reused target still shows its previous contents.
    target = *it;
    p.free.erase(it);
  } else {
    target = std::make_shared<RenderTexture>(width, height, depthBits);
    target->name = "TempBuffer";
  }
  p.inUse.push_back(target);
  return target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
  Pool& p = P();
  auto it = std::find(p.inUse.begin(), p.inUse.end(), target);
  // Also catches a second release of the same target, which would otherwise put it on the free
  // list twice and hand it to two users.
  if (!target || it == p.inUse.end())
    throw std::invalid_argument("ReleaseTemporary: the render target is not a temporary in use");
  p.inUse.erase(it);
  p.free.push_back(target);
  // A released target may be handed out again, so it must not stay active.
  if (p.active == target) p.active = nullptr;
}

size_t RenderTexture::TemporariesInUse() { return P().inUse.size(); }
size_t RenderTexture::TemporariesFree() { return P().free.size(); }

std::shared_ptr<RenderTexture> RenderTexture::Active() { return P().active; }
// Any target can be made active, not just a pooled one; null makes the screen the source for
// ReadPixels.
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { P().active = std::move(target); }

// Targets that callers still hold stay alive but are no longer known to the pool, so releasing one
// afterwards throws.
void RenderTexture::ResetAll() { P() = Pool{}; }

namespace {
// The render textures a run made go with it.
const bool kForgottenWithTheRun = OnResetRunState([] { RenderTexture::ResetAll(); });
}  // namespace

}  // namespace engine
