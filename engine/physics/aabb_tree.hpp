#pragma once
// The broadphase of the physics: a dynamic bounding-volume tree over axis-aligned boxes (physics
// internals). A leaf starts with its shape's own box, since most shapes never move; a shape that
// leaves its leaf's box is taken out and inserted again with a box fattened by a margin around it,
// so a shape that goes on moving a little stays in its leaf. (Two leaves are paired when their
// boxes touch: a moving shape and a still one are then paired within the margin of each other, as
// they were when every leaf had half that margin.) Inner
// nodes bound their two children; insertion picks the sibling by the least growth of surface area,
// and rotations keep the tree balanced.
//   int leaf = tree.Insert(bounds, proxyIndex);
//   tree.Move(leaf, newBounds);
//   tree.Query(box, [&](int payload) { ...; return true; });   // false stops the walk
// Queries report leaves whose fat box touches the query; callers run the exact test.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine::detail {

struct Aabb {
  Vector3 min{}, max{};

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  bool Contains(const Aabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
           o.max.z <= max.z;
  }
  static Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
  }
  // Half the surface area: the cost measure of the tree.
  float Area() const {
    Vector3 d = max - min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

// A ray prepared for slab tests against boxes.
struct RaySlab {
  RaySlab(Vector3 origin, Vector3 unitDirection);
  // The distance at which the ray enters `box` if that is within [0, maxDistance]; -1 otherwise.
  float Enter(const Aabb& box, float maxDistance) const;

  Vector3 origin, inverse;
  bool parallel[3];
};

class AabbTree {
 public:
  static constexpr int kNull = -1;
  static constexpr float kMargin = 0.2f;  // how far a moved shape may go on before its leaf is rebuilt

  // A leaf for `bounds` as they are; returns its id.
  int Insert(const Aabb& bounds, int payload);
  void Remove(int leaf);
  // New bounds of a leaf's shape; returns true when the leaf was rebuilt (the bounds left its box),
  // its box then fattened by the margin.
  bool Move(int leaf, const Aabb& bounds);
  const Aabb& FatBounds(int leaf) const { return _nodes[static_cast<size_t>(leaf)].box; }
  // True when most leaves came in one by one since the tree was last built whole (a scene load):
  // Rebuild then makes a far tighter tree than the insertions did.
  bool WantsRebuild() const { return _leaves >= 64 && _insertedSinceBuild * 2 > _leaves; }
  // Builds the tree again top-down (splitting at the median of the longest axis), its nodes laid
  // out depth first. Leaf ids change: moved(payload, newLeaf) is called for every leaf.
  template <class Fn>
  void Rebuild(Fn&& moved) {
    RebuildNodes();
    for (size_t i = 0; i < _nodes.size(); ++i)
      if (_nodes[i].height == 0) moved(_nodes[i].payload, static_cast<int>(i));
  }
  // Room for this many nodes (a leaf takes two), kept through rebuilds.
  void Reserve(size_t nodes) { _nodes.reserve(nodes); }
  int LeafCount() const { return _leaves; }
  // Height of the root (0 for one leaf, -1 when empty).
  int Height() const { return _root == kNull ? -1 : Node(_root).height; }
  // Checks parent links, heights and bounds; throws std::logic_error when broken (tests).
  void Validate() const;

  // fn(payload) -> bool for every leaf whose fat box overlaps `box`; false stops the walk.
  template <class Fn>
  void Query(const Aabb& box, Fn&& fn) const {
    if (_root == kNull) return;
    Stack stack;
    stack.Push(_root);
    while (!stack.Empty()) {
      const NodeData& n = Node(stack.Pop());
      if (!n.box.Overlaps(box)) continue;
      if (n.IsLeaf()) {
        if (!fn(n.payload)) return;
      } else {
        stack.Push(n.child1);
        stack.Push(n.child2);
      }
    }
  }

  // fn(payload, maxDistance) -> float for every leaf whose fat box the ray enters within the current
  // maximum distance, nearer subtrees first; fn returns the new maximum (a hit shortens the ray; a
  // negative value stops the walk).
  template <class Fn>
  void Raycast(const RaySlab& ray, float maxDistance, Fn&& fn) const {
    if (_root == kNull || ray.Enter(Node(_root).box, maxDistance) < 0) return;
    Stack stack;
    stack.Push(_root);
    while (!stack.Empty()) {
      const NodeData& n = Node(stack.Pop());
      if (n.IsLeaf()) {
        // Entered when pushed, but the ray may have been shortened since.
        if (ray.Enter(n.box, maxDistance) < 0) continue;
        maxDistance = fn(n.payload, maxDistance);
        if (maxDistance < 0) return;
        continue;
      }
      float t1 = ray.Enter(Node(n.child1).box, maxDistance);
      float t2 = ray.Enter(Node(n.child2).box, maxDistance);
      int near = n.child1, far = n.child2;
      if (t2 >= 0 && (t1 < 0 || t2 < t1)) {
        std::swap(near, far);
        std::swap(t1, t2);
      }
      if (t2 >= 0) stack.Push(far);
      if (t1 >= 0) stack.Push(near);
    }
  }

 private:
  struct NodeData {
    Aabb box;
    int parent = kNull;
    int child1 = kNull, child2 = kNull;
    int height = 0;  // leaves 0; -1 while on the free list
    int payload = 0;
    bool IsLeaf() const { return child1 == kNull; }
  };
  // A walk's stack: inline for any balanced tree of realistic size, on the heap beyond that.
  class Stack {
   public:
    void Push(int v) {
      if (_n < kInline) _inline[_n] = v;
      else _more.push_back(v);
      ++_n;
    }
    int Pop() {
      --_n;
      if (_n < kInline) return _inline[_n];
      int v = _more.back();
      _more.pop_back();
      return v;
    }
    bool Empty() const { return _n == 0; }

   private:
    static constexpr int kInline = 64;
    int _inline[kInline];
    std::vector<int> _more;
    int _n = 0;
  };

  const NodeData& Node(int i) const { return _nodes[static_cast<size_t>(i)]; }
  NodeData& Node(int i) { return _nodes[static_cast<size_t>(i)]; }
  int Allocate();
  void Free(int i);
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  int Balance(int a);
  void Refit(int from);
  void RebuildNodes();
  int Build(std::vector<NodeData>& out, NodeData* leaves, int count, int parent);

  std::vector<NodeData> _nodes;
  int _root = kNull;
  int _free = kNull;
  int _leaves = 0;
  int _insertedSinceBuild = 0;
};

}  // namespace engine::detail
