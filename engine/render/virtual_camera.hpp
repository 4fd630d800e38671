#pragma once
// Virtual cameras and the camera brain: a level places several views (a follow view, a lifted view,
// a view of a goal) and switches between them by priority; the one real camera takes the pose of the
// live view.
//
//   auto& follow = rig.AddComponent<VirtualCamera>();
//   follow.SetFollow(&player.GetTransform());
//   follow.followOffset = {0, 12, -9};      // world offset from the target
//   follow.SetPriority(11);
//   mainCamera.AddComponent<CameraBrain>(); // on the object with the main Camera
//
// The live view is the active and enabled virtual camera with the highest priority; among equal
// priorities the one activated last. A virtual camera's pose: with a follow target, the target's
// position + `followOffset`, else its own position; looking at its look-at target when it has one,
// else along its own rotation. Each frame, in its late update, the brain writes every virtual
// camera's pose into that camera's own transform, then moves its object to the live one's pose and
// gives its Camera the live one's field of view. When the live view changes the brain blends from the
// pose it had to the new live pose over `defaultBlend` seconds of scaled time (smoothstep; 0 cuts)
// and raises `liveCameraChanged`. Without a live view the camera stays where it is. Main thread.
#include <cstdint>

#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Camera;

class VirtualCamera : public Component {
 public:
  Vector3 followOffset{};  // world offset from the follow target
  float fieldOfView = 60;  // degrees, vertical

  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  Transform* Follow() const { return _follow.TryGet(); }
  void SetFollow(Transform* target) { _follow = Ref<Transform>(target); }
  Transform* LookAtTarget() const { return _lookAt.TryGet(); }
  void SetLookAtTarget(Transform* target) { _lookAt = Ref<Transform>(target); }

  // Writes the pose (see the top of this file) into this object's transform.
  void UpdatePose();
  // The live view of the current world, or nullptr.
  static VirtualCamera* Live();
  // Increases with every activation of any virtual camera: the tie-break of equal priorities.
  uint64_t ActivationOrder() const { return _activationOrder; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  int _priority = 10;
  Ref<Transform> _follow;
  Ref<Transform> _lookAt;
  uint64_t _activationOrder = 0;
};

class CameraBrain : public Component {
 public:
  float defaultBlend = 0;  // seconds of scaled time from one live view to the next; 0 cuts

  // Raised when another virtual camera becomes live (also the first one), with that camera.
  Event<VirtualCamera&> liveCameraChanged;

  // The view the brain follows now (nullptr before the first late update or without one).
  VirtualCamera* ActiveVirtualCamera() const { return _live.TryGet(); }
  bool IsBlending() const { return _blending; }

  // Updates the poses and moves the camera now (the late update does the same).
  void ManualUpdate();

 protected:
  void OnLateFrameUpdate() override { ManualUpdate(); }

 private:
  Ref<VirtualCamera> _live;
  bool _blending = false;
  float _blendElapsed = 0;
  Vector3 _fromPosition{};
  Quaternion _fromRotation{};
  float _fromFieldOfView = 60;
};

}  // namespace engine
