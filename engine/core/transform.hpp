#pragma once
// Position, rotation and scale of an object, relative to its parent, and the ordered list of children.
// The world pose (position, rotation, lossy scale) is cached: computed when first read after a change
// of this transform or of an ancestor, and marked stale by every change. Watchers (the physics) hear
// when a pose they have read goes stale.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_storage.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Told when the world pose of a watched transform goes stale: once after each time the pose was read
// (a watcher reads the pose to hear of the next change). Runs inside the change: record, do not act.
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void OnTransformChanged(Transform& t) = 0;
};

// A transform's children, in order.
using TransformList = std::vector<Transform*, detail::ObjectAllocator<Transform*>>;

class alignas(64) Transform final : public Component {
 public:
  // The bytes from its start that a teardown reads: two cache lines.
  static constexpr size_t kTeardownBytes = 128;

  Transform* Parent() const { return _parent; }
  // Makes this a child of `parent` (nullptr: a root of its scene), appended last. With
  // worldPositionStays the world position, rotation and scale are kept; otherwise the local ones.
  // A child moves into its parent's scene. Parenting under itself or a descendant throws.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();

  size_t ChildCount() const { return _children.size(); }
  Transform& GetChild(size_t index) const;  // throws std::out_of_range
  const TransformList& Children() const { return _children; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path "a/b/c"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Invalidate();
  }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) {
    _localRotation = q;
    Invalidate();
  }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) {
    _localScale = s;
    Invalidate();
  }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void Translate(Vector3 delta) { SetPosition(Position() + delta); }
  // Turns so that forward (+z) points at the world point and up is as near to `worldUp` as it can be.
  // A point at this object's own position changes nothing.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

  // A watcher is added once however often it is added; remove it before either side goes away.
  void AddWatcher(TransformWatcher& w);
  void RemoveWatcher(TransformWatcher& w);

 private:
  friend class GameObject;
  friend class World;
  // A Transform goes only with its object (it cannot be destroyed on its own), so it shares the
  // object's life token: one token less to make and to free per object.
  explicit Transform(std::shared_ptr<detail::Life> life);
  void DetachFromParentList();
  // Marks the world pose of this transform and its descendants stale.
  void Invalidate() {
    if (!_worldStale) InvalidateTree();
  }
  void InvalidateTree();
  void UpdateWorld() const;

  // What a teardown reads and writes (the component's fields, the parent, the children, the watchers)
  // fills the first two cache lines; the pose, which a teardown never reads, comes after them.
  Transform* _parent = nullptr;
  TransformList _children;
  // Who is told of a change: the first one in the transform itself (a collider is the usual one, so a
  // transform watched once allocates nothing), any more in a list of their own, made for the second.
  TransformWatcher* _watcher = nullptr;
  std::unique_ptr<std::vector<TransformWatcher*>> _moreWatchers;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale = Vector3::One();
  // The cached world pose. A stale transform has only stale descendants.
  mutable Vector3 _worldPosition{};
  mutable Quaternion _worldRotation{};
  mutable Vector3 _worldScale = Vector3::One();
  mutable bool _worldStale = true;
};

}  // namespace engine
