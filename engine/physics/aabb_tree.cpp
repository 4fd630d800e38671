/*
 * Keeps boxes in a binary tree whose inner boxes enclose their children, so that a search can skip
 * whole subtrees. Nodes live in one vector and link by index; freed slots form a list threaded
 * through their parent field. Insert and Move place a leaf beside a cheap sibling, then Refit
 * climbs to the root, rotating and recomputing on the way. RebuildNodes replaces everything with a
 * median-split tree and renumbers the nodes, so leaf indices obtained earlier must be looked up
 * again.
 */
#include "engine/physics/aabb_tree.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::detail {
namespace {

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Aabb Fatten(const Aabb& b) {
  const Vector3 m{AabbTree::kMargin, AabbTree::kMargin, AabbTree::kMargin};
  return {b.min - m, b.max + m};
}

}  // namespace

// Divides once per ray so that each box test only multiplies. An axis with no direction is flagged
// instead of divided by zero, and its inverse is not read.
RaySlab::RaySlab(Vector3 o, Vector3 d) : origin(o) {
  float inv[3];
  for (int i = 0; i < 3; ++i) {
    float di = Comp(d, i);
    parallel[i] = di == 0;
    inv[i] = parallel[i] ? 0 : 1 / di;
  }
  inverse = {inv[0], inv[1], inv[2]};
}

// Intersects the ray's intervals between each pair of box faces. The result is in units of the
// direction's length: from x = 0 with direction 2, a box from 4 to 6 gives 2 to 3, so it enters at
// 2. An origin inside gives 0, which is why a miss is -1.
float RaySlab::Enter(const Aabb& box, float maxDistance) const {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float o = Comp(origin, i), lo = Comp(box.min, i), hi = Comp(box.max, i);
    if (parallel[i]) {
      if (o < lo || o > hi) return -1;
      continue;
    }
    float inv = Comp(inverse, i);
    float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  return tmin;
}

// Growing the vector can move every node, so a NodeData reference taken before this call must not
// be used after it.
int AabbTree::Allocate() {
  if (_free == kNull) {
    _nodes.emplace_back();
    return static_cast<int>(_nodes.size()) - 1;
  }
  int i = _free;
  _free = Node(i).parent;
  Node(i) = NodeData{};
  return i;
}

void AabbTree::Free(int i) {
  NodeData& n = Node(i);
  n.parent = _free;
  n.child1 = n.child2 = kNull;
  // RebuildNodes recognises leaves by height 0; -1 keeps free slots out.
  n.height = -1;
  _free = i;
}

int AabbTree::Insert(const Aabb& bounds, int payload) {
  int leaf = Allocate();
  NodeData& n = Node(leaf);
  n.box = bounds;  // most shapes never move: their leaves stay tight
  n.payload = payload;
  n.height = 0;
  InsertLeaf(leaf);
  ++_leaves;
  ++_insertedSinceBuild;
  return leaf;
}

void AabbTree::Remove(int leaf) {
  RemoveLeaf(leaf);
  Free(leaf);
  --_leaves;
}

bool AabbTree::Move(int leaf, const Aabb& bounds) {
  // Rebuilt when the shape leaves its fat box, or when the box has become far too big for it.
  const Aabb& fat = Node(leaf).box;
  // A fattened box has one kMargin of slack per side, and travel inside it stretches a side to two
  // at most, so it is a shrinking shape that exceeds four.
  const Vector3 slack{4 * kMargin, 4 * kMargin, 4 * kMargin};
  if (fat.Contains(bounds) && Aabb{bounds.min - slack, bounds.max + slack}.Contains(fat)) return false;
  // The leaf is unlinked but not freed, so its index and payload survive the move.
  RemoveLeaf(leaf);
  Node(leaf).box = Fatten(bounds);
  InsertLeaf(leaf);
  return true;
}

void AabbTree::InsertLeaf(int leaf) {
  if (_root == kNull) {
    _root = leaf;
    Node(leaf).parent = kNull;
    return;
  }
  // The sibling: walk down while splitting a child is cheaper than pairing with this node.
  const Aabb box = Node(leaf).box;
  int index = _root;
  while (!Node(index).IsLeaf()) {
    const NodeData& n = Node(index);
    float area = n.box.Area();
    float combined = Aabb::Union(n.box, box).Area();
    float cost = 2 * combined;                   // a new parent of this node and the leaf
    float inheritance = 2 * (combined - area);   // what every deeper choice adds to this node
    // A leaf child would need a new parent of the full grown area, an inner child just grows: from
    // area 10 to 14 costs 14 for a leaf and 4 for an inner node, plus the inheritance.
    auto descendCost = [&](int child) {
      const Aabb& c = Node(child).box;
      float grown = Aabb::Union(box, c).Area();
      return (Node(child).IsLeaf() ? grown : grown - c.Area()) + inheritance;
    };
    float cost1 = descendCost(n.child1), cost2 = descendCost(n.child2);
    if (cost < cost1 && cost < cost2) break;
    index = cost1 < cost2 ? n.child1 : n.child2;
  }
  const int sibling = index;
  const int oldParent = Node(sibling).parent;
  const int newParent = Allocate();
  {
    NodeData& p = Node(newParent);
    p.parent = oldParent;
    p.box = Aabb::Union(box, Node(sibling).box);
    p.height = Node(sibling).height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
  }
  if (oldParent != kNull) {
    NodeData& op = Node(oldParent);
    (op.child1 == sibling ? op.child1 : op.child2) = newParent;
  } else {
    _root = newParent;
  }
  Node(sibling).parent = newParent;
  Node(leaf).parent = newParent;
  // The ancestors do not enclose the new leaf until this has run.
  Refit(newParent);
}

// An inner node has exactly two children, so the parent goes away with the leaf and the sibling
// takes its place. The leaf's own slot stays allocated: Remove frees it, Move links it in again.
void AabbTree::RemoveLeaf(int leaf) {
  if (leaf == _root) {
    _root = kNull;
    return;
  }
  const int parent = Node(leaf).parent;
  const int grand = Node(parent).parent;
  const int sibling = Node(parent).child1 == leaf ? Node(parent).child2 : Node(parent).child1;
  if (grand != kNull) {
    NodeData& g = Node(grand);
    (g.child1 == parent ? g.child1 : g.child2) = sibling;
    Node(sibling).parent = grand;
    Free(parent);
    Refit(grand);
  } else {
    _root = sibling;
    Node(sibling).parent = kNull;
    Free(parent);
  }
  Node(leaf).parent = kNull;
}

// Walks up from `from`, balancing each node and refitting its box and height.
void AabbTree::Refit(int from) {
  for (int index = from; index != kNull; index = Node(index).parent) {
    // After a rotation the climb must go on from the node that rose, or that node's own refit
    // would be skipped.
    index = Balance(index);
    NodeData& n = Node(index);
    const NodeData& c1 = Node(n.child1);
    const NodeData& c2 = Node(n.child2);
    n.height = 1 + std::max(c1.height, c2.height);
    n.box = Aabb::Union(c1.box, c2.box);
  }
}

// A left or right rotation when the children of `a` differ in height by more than one; returns the
// node now in a's place.
int AabbTree::Balance(int ia) {
  NodeData& A = Node(ia);
  if (A.IsLeaf()) return ia;
  const int ib = A.child1, ic = A.child2;
  const int balance = Node(ic).height - Node(ib).height;

  auto rotate = [&](int up, int other) {
    // `up` (a child of A) rises into A's place; A keeps `other` and takes one of up's children.
    NodeData& U = Node(up);
    // `up` is at least two levels high here, so it is an inner node and both grandchildren exist.
    const int f = U.child1, g = U.child2;
    U.child1 = ia;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent != kNull) {
      NodeData& p = Node(U.parent);
      (p.child1 == ia ? p.child1 : p.child2) = up;
    } else {
      _root = up;
    }
    // The taller grandchild stays near the top. With `other` at height 0 and grandchildren at 1
    // and 0, A drops to height 1 and `up` ends at 2, where A would have been 3.
    const int keep = Node(f).height > Node(g).height ? f : g;
    const int give = keep == f ? g : f;
    U.child2 = keep;
    if (A.child1 == up) A.child1 = give;
    else A.child2 = give;
    Node(give).parent = ia;
    // A comes first, because U's box and height are computed from A's new ones.
    A.box = Aabb::Union(Node(other).box, Node(give).box);
    A.height = 1 + std::max(Node(other).height, Node(give).height);
    U.box = Aabb::Union(A.box, Node(keep).box);
    U.height = 1 + std::max(A.height, Node(keep).height);
    return up;
  };
  if (balance > 1) return rotate(ic, ib);
  if (balance < -1) return rotate(ib, ic);
  return ia;
}

void AabbTree::RebuildNodes() {
  std::vector<NodeData> leaves;
  leaves.reserve(static_cast<size_t>(_leaves));
  for (const NodeData& n : _nodes)
    if (n.height == 0) leaves.push_back(n);
  std::vector<NodeData> out;
  // n leaves need n - 1 inner nodes, hence 2n - 1 in all.
  out.reserve(std::max(leaves.empty() ? 0 : leaves.size() * 2 - 1, _nodes.capacity()));  // the room stays
  _root = leaves.empty() ? kNull : Build(out, leaves.data(), static_cast<int>(leaves.size()), kNull);
  _nodes = std::move(out);
  _free = kNull;
  _insertedSinceBuild = 0;
}

// The subtree of leaves[0, count) into `out`, parent first; returns its index.
int AabbTree::Build(std::vector<NodeData>& out, NodeData* leaves, int count, int parent) {
  const int index = static_cast<int>(out.size());
  if (count == 1) {
    out.push_back(leaves[0]);
    out.back().parent = parent;
    return index;
  }
  // Reserves the parent's slot ahead of its children; it is filled in once their boxes and heights
  // are known.
  out.emplace_back();
  // min + max is twice the centre; halving would not change any comparison below.
  Aabb centres{leaves[0].box.min + leaves[0].box.max, leaves[0].box.min + leaves[0].box.max};
  for (int i = 1; i < count; ++i) {
    Vector3 c = leaves[i].box.min + leaves[i].box.max;
    centres = Aabb::Union(centres, {c, c});
  }
  Vector3 extent = centres.max - centres.min;
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  const int half = count / 2;
  // Splits at the median of the widest axis without a full sort. The halves depend on the count
  // alone (5 leaves give 2 and 3), so depth stays logarithmic even when all centres coincide.
  std::nth_element(leaves, leaves + half, leaves + count, [axis](const NodeData& a, const NodeData& b) {
    return Comp(a.box.min + a.box.max, axis) < Comp(b.box.min + b.box.max, axis);
  });
  const int c1 = Build(out, leaves, half, index);
  const int c2 = Build(out, leaves + half, count - half, index);
  // Fetched after the recursion, since appending to `out` may invalidate references into it.
  NodeData& n = out[static_cast<size_t>(index)];
  n.parent = parent;
  n.child1 = c1;
  n.child2 = c2;
  n.height = 1 + std::max(out[static_cast<size_t>(c1)].height, out[static_cast<size_t>(c2)].height);
  n.box = Aabb::Union(out[static_cast<size_t>(c1)].box, out[static_cast<size_t>(c2)].box);
  return index;
}

// Walks down from the root and throws std::logic_error at the first broken rule; the tree is not
// changed. An explicit stack keeps the walk's depth off the call stack.
void AabbTree::Validate() const {
  auto fail = [](const std::string& what) { throw std::logic_error("AabbTree: " + what); };
  int leaves = 0;
  if (_root != kNull && Node(_root).parent != kNull) fail("root has a parent");
  std::vector<int> stack;
  if (_root != kNull) stack.push_back(_root);
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    const NodeData& n = Node(i);
    if (n.IsLeaf()) {
      if (n.height != 0) fail("leaf height");
      ++leaves;
      continue;
    }
    const NodeData& c1 = Node(n.child1);
    const NodeData& c2 = Node(n.child2);
    if (c1.parent != i || c2.parent != i) fail("child's parent link");
    if (n.height != 1 + std::max(c1.height, c2.height)) fail("height");
    if (!n.box.Contains(c1.box) || !n.box.Contains(c2.box)) fail("bounds");
    stack.push_back(n.child1);
    stack.push_back(n.child2);
  }
  // Catches leaves that are still counted but can no longer be reached from the root.
  if (leaves != _leaves) fail("leaf count");
}

}  // namespace engine::detail
