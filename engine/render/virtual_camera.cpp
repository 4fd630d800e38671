/*
 * Moves a real camera to the pose of the best active virtual camera. Virtual cameras enter and
 * leave a per-world list as they are activated and deactivated. Each ManualUpdate first poses the
 * listed cameras, then picks the live one, and then cuts or blends to it, so the pick is shown
 * with this update's pose.
 */
#include "engine/render/virtual_camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace engine {
namespace {

// The world's active virtual cameras, in activation order.
class VirtualCameraRegistry final : public IWorldService {
 public:
  explicit VirtualCameraRegistry(World&) {}
  std::vector<Ref<VirtualCamera>> cameras;
  uint64_t nextActivation = 1;
};

// Null when no world is current; each caller has to check.
VirtualCameraRegistry* Registry() {
  World* world = World::TryCurrent();
  return world == nullptr ? nullptr : &world->GetService<VirtualCameraRegistry>();
}

// Eases in and out while keeping 0 and 1 fixed: 0.25 gives 0.15625 and 0.5 gives 0.5.
float SmoothStep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void VirtualCamera::OnActivated() {
  auto* registry = Registry();
  if (registry == nullptr) return;
  _activationOrder = registry->nextActivation++;
  registry->cameras.emplace_back(this);
}

void VirtualCamera::OnDeactivated() {
  auto* registry = Registry();
  if (registry == nullptr) return;
  auto& list = registry->cameras;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Ref<VirtualCamera>& c) { return c.TryGet() == this || !c; }),
             list.end());
}

void VirtualCamera::UpdatePose() {
  Transform& self = GetTransform();
  // Position comes before aim, because LookAt depends on where the camera now stands. A missing
  // target leaves that part of the pose alone.
  if (Transform* follow = _follow.TryGet()) self.SetPosition(follow->Position() + followOffset);
  if (Transform* target = _lookAt.TryGet()) self.LookAt(target->Position());
}

VirtualCamera* VirtualCamera::Live() {
  auto* registry = Registry();
  if (registry == nullptr) return nullptr;
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : registry->cameras) {
    VirtualCamera* c = ref.TryGet();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    // Of two cameras with priority 10 and activation orders 3 and 5, the one with 5 wins.
    if (best == nullptr || c->_priority > best->_priority ||
        (c->_priority == best->_priority && c->_activationOrder > best->_activationOrder))
      best = c;
  }
  return best;
}

void CameraBrain::ManualUpdate() {
  if (auto* registry = Registry())
    for (const Ref<VirtualCamera>& ref : registry->cameras)
      if (VirtualCamera* c = ref.TryGet()) c->UpdatePose();

  VirtualCamera* live = VirtualCamera::Live();
  if (live == nullptr) return;
  Transform& self = GetTransform();
  Camera* camera = GetComponent<Camera>();
  if (live != _live.TryGet()) {
    // Read before _live is overwritten. With no earlier live camera there is nothing to blend
    // from, so the pose is taken at once.
    const bool hadLive = static_cast<bool>(_live);
    _live = Ref<VirtualCamera>(live);
    _blending = hadLive && defaultBlend > 0;
    _blendElapsed = 0;
    // Starts from the pose shown now, so a switch in the middle of a blend goes on without a jump.
    _fromPosition = self.Position();
    _fromRotation = self.Rotation();
    _fromFieldOfView = camera != nullptr ? camera->fieldOfView : live->fieldOfView;
    liveCameraChanged.Invoke(*live);
    live = _live.TryGet();  // a handler may have destroyed it
    if (live == nullptr) return;
  }

  Transform& target = live->GetTransform();
  Vector3 position = target.Position();
  Quaternion rotation = target.Rotation();
  float fov = live->fieldOfView;
  if (_blending) {
    _blendElapsed += Time::DeltaTime();
    // With a blend of 2 seconds, 0.5 seconds in gives t = 0.25. The target pose is read afresh on
    // each update, so the blend ends on a moving camera exactly.
    const float t = std::clamp(_blendElapsed / defaultBlend, 0.0f, 1.0f);
    const float s = SmoothStep(t);
    position = Vector3::Lerp(_fromPosition, position, s);
    rotation = Quaternion::Slerp(_fromRotation, rotation, s);
    fov = _fromFieldOfView + (fov - _fromFieldOfView) * s;
    if (t >= 1) _blending = false;
  }
  self.SetPositionAndRotation(position, rotation);
  if (camera != nullptr) camera->fieldOfView = fov;
}

}  // namespace engine
