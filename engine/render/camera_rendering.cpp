/*
 * Remembers a target texture per camera in a service of the current world and renders a camera
 * into it on request. Rendering goes to the backend when there is one; otherwise the texture is at
 * most filled with the background colour.
 */
#include "engine/render/camera_rendering.hpp"

#include <unordered_map>

#include "engine/core/world.hpp"
#include "engine/render/color_utility.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {
namespace {

// Target textures of the world's cameras. An entry whose camera is gone counts as absent.
class CameraTargets final : public IWorldService {
 public:
  explicit CameraTargets(World&) {}

  void Set(Camera& camera, std::shared_ptr<RenderTexture> target) {
    // Passing a null target is how a camera loses its entry.
    if (!target) {
      _targets.erase(&camera);
      return;
    }
    _targets[&camera] = Entry{Ref<Camera>(camera), std::move(target)};
  }
  std::shared_ptr<RenderTexture> Get(const Camera& camera) {
    auto it = _targets.find(&camera);
    if (it == _targets.end()) return nullptr;
    // The key is a bare address that a later camera may reuse; checking the Ref keeps it from
    // inheriting the old target.
    if (it->second.camera.TryGet() != &camera) {  // a destroyed camera's slot
      _targets.erase(it);
      return nullptr;
    }
    return it->second.target;
  }

 private:
  struct Entry {
    Ref<Camera> camera;
    std::shared_ptr<RenderTexture> target;
  };
  std::unordered_map<const Camera*, Entry> _targets;
};

}  // namespace

void CameraRendering::SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> target) {
  World::Current().GetService<CameraTargets>().Set(camera, std::move(target));
}

std::shared_ptr<RenderTexture> CameraRendering::TargetTexture(const Camera& camera) {
  return World::Current().GetService<CameraTargets>().Get(camera);
}

void CameraRendering::Render(Camera& camera) {
  // This local copy keeps the texture alive until rendering ends.
  std::shared_ptr<RenderTexture> target = TargetTexture(camera);
  if (!target) return;
  if (IRenderBackend* backend = RenderBackend::Current()) {
    backend->RenderCamera(camera, *target);
    return;
  }
  const CameraClearFlags flags = camera.ClearFlags();
  // Depth and Nothing leave the earlier pixels untouched.
  if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor)
    target->Fill(ColorUtility::ToColor32(camera.BackgroundColor()));
}

}  // namespace engine
