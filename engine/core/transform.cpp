/*
 * Keeps the parent and child links of the scene tree and computes world poses from them on demand.
 * Only local values are stored for good: the world setters convert through the parent and end in
 * the local setters, which mark the subtree stale. A world read on a stale transform runs
 * UpdateWorld, which reads the parent's pose and so refreshes stale ancestors on the way. An
 * object stands either in its parent's child list or, as a root, in its scene's root list, and
 * reparenting moves it between the two before the World is told.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {
// Per axis, with 0 where the divisor is 0, so a flattened parent yields no infinities: (4, 3, 5)
// by (2, 0, 1) gives (2, 0, 5).
constexpr Vector3 SafeDivide(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

// The layout check sits in a member because the field is private. A field added ahead of the pose
// that shifts it fails the build; kTeardownBytes also sets how much World prefetches.
Transform::Transform(std::shared_ptr<detail::Life> life) : Component(std::move(life)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(Transform, _localPosition) == kTeardownBytes, "the pose starts where a teardown's fields end");
#pragma GCC diagnostic pop
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

Transform& Transform::GetChild(size_t index) const {
  if (index >= _children.size())
    throw std::out_of_range("child index " + std::to_string(index) + " out of range for " + Name());
  return *_children[index];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

// Looked for from the end: a tree is destroyed from its last child back, so that is one step.
void Transform::DetachFromParentList() {
  // Leaves _parent itself as it is; SetParent overwrites it afterwards.
  if (_parent == nullptr) return;
  auto& siblings = _parent->_children;
  if (auto it = std::find(siblings.rbegin(), siblings.rend(), this); it != siblings.rend()) siblings.erase(std::next(it).base());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // IsChildOf also counts the transform itself. A cycle would leave Root and the other walks up
  // the chain without an end.
  if (parent != nullptr && parent->IsChildOf(*this))
    throw std::invalid_argument("cannot parent " + Name() + " under itself or its descendant");
  World& w = World::Current();
  // Read before the links change, since afterwards these would be computed from the new parent.
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();
  GameObject& go = GetGameObject();
  int oldScene = go.GetScene().Handle();

  if (_parent != nullptr) {
    DetachFromParentList();
  } else if (SceneData* s = w.FindScene(oldScene)) {
    // Looked for from the end: an object is most often parented just after it was made (the last
    // root), so a scene of n objects builds in linear time.
    auto it = std::find(s->roots.rbegin(), s->roots.rend(), &go);
    if (it != s->roots.rend()) s->roots.erase(std::next(it).base());
  }
  // Set before MoveToScene, which adds an object without a parent to the target scene's roots.
  _parent = parent;
  if (parent != nullptr) {
    parent->_children.push_back(this);
    int newScene = parent->GetGameObject().GetScene().Handle();
    if (newScene != oldScene) w.MoveToScene(go, newScene);
  } else if (SceneData* s = w.FindScene(oldScene)) {
    // Unparenting keeps the object in the scene it was in, as its last root.
    s->roots.push_back(&go);
  }
  InvalidateTree();  // a new chain of ancestors; the old cache says nothing about it
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    SetLocalScale(parent != nullptr ? SafeDivide(worldScale, parent->LossyScale()) : worldScale);
  }
  // Comes last because it may switch the object active or inactive and run hooks, which then see
  // the finished links and pose.
  w.OnReparented(go, oldScene);
}

size_t Transform::GetSiblingIndex() const {
  if (_parent != nullptr) {
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<size_t>(it - _parent->_children.begin());
  }
  if (const SceneData* s = World::Current().FindScene(GetGameObject().GetScene().Handle())) {
    auto it = std::find(s->roots.begin(), s->roots.end(), &GetGameObject());
    return static_cast<size_t>(it - s->roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  auto move = [&](auto& list, auto* item) {
    std::erase(list, item);
    // Clamped after the removal, so the index counts places without the item: moving A to 2 in [A,
    // B, C] gives [B, C, A].
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
  };
  if (_parent != nullptr) move(_parent->_children, this);
  else if (SceneData* s = World::Current().FindScene(GetGameObject().GetScene().Handle())) move(s->roots, &GetGameObject());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

// Takes the first child of each name and never goes back to try a later namesake. An empty path
// gives nullptr, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t != nullptr) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->_children)
      if (c->Name() == part) {
        next = c;
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::AddWatcher(TransformWatcher& w) {
  if (_watcher == &w || (_moreWatchers && std::find(_moreWatchers->begin(), _moreWatchers->end(), &w) != _moreWatchers->end()))
    return;
  if (_watcher == nullptr) {
    _watcher = &w;
    return;
  }
  if (!_moreWatchers) _moreWatchers = std::make_unique<std::vector<TransformWatcher*>>();
  _moreWatchers->push_back(&w);
}

void Transform::RemoveWatcher(TransformWatcher& w) {
  if (_watcher != &w) {
    if (_moreWatchers) std::erase(*_moreWatchers, &w);
    return;
  }
  // The next one takes the first place, so they are told in the order they came.
  if (!_moreWatchers || _moreWatchers->empty()) {
    _watcher = nullptr;
  } else {
    _watcher = _moreWatchers->front();
    _moreWatchers->erase(_moreWatchers->begin());
  }
}

void Transform::InvalidateTree() {
  _worldStale = true;
  if (_watcher != nullptr) {
    _watcher->OnTransformChanged(*this);
    if (_moreWatchers)
      for (TransformWatcher* w : *_moreWatchers) w->OnTransformChanged(*this);
  }
  // Invalidate stops at a child already stale, whose descendants are stale too, so repeated moves
  // between reads cost little.
  for (Transform* c : _children) c->Invalidate();
}

void Transform::UpdateWorld() const {
  if (_parent == nullptr) {
    _worldPosition = _localPosition;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
  } else {
    // Scale, then rotation, then translation, all by the parent's world pose.
    _worldPosition = _parent->TransformPoint(_localPosition);
    _worldRotation = _parent->Rotation() * _localRotation;
    _worldScale = Vector3::Scale(_parent->LossyScale(), _localScale);
  }
  _worldStale = false;
}

Vector3 Transform::Position() const {
  if (_worldStale) UpdateWorld();
  return _worldPosition;
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
  if (_worldStale) UpdateWorld();
  return _worldRotation;
}

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(_parent != nullptr ? _parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
  if (_worldStale) UpdateWorld();
  return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order. An axis with zero scale cannot be recovered and comes
  // back as 0.
  return SafeDivide(Rotation().Inverse() * (world - Position()), LossyScale());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 forward = worldPoint - Position();
  // Compares squared length, so points nearer than about 1e-6 units give no direction and leave
  // the rotation alone.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

}  // namespace engine
