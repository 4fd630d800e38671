/*
 * Measures UI content from the inside out and places it from the outside in. PreferredSizeOf asks
 * an object's own group, which for rows and columns asks PreferredSizeOf of each child in turn;
 * ArrangeChildren instead starts from the group's current Size, so a parent has to be arranged
 * before the groups inside it. Positions are worked out from the top-left corner with y down, and
 * SetChildRect turns them into anchors and an upward y.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Padding along an axis: leading (left or top) and total.
float PadStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PadTotal(const RectOffset& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

}  // namespace

// The LayoutElement overrides each axis by itself, and zero counts as set: a group preferring 300
// x 80 beside an element with width 200 and height -1 gives 200 x 80.
Vector2 PreferredSizeOf(const RectTransform& rect) {
  Vector2 size = rect.Size();
  const auto* group = rect.GetComponent<LayoutGroup>();
  if (group != nullptr && group->Enabled()) size = group->PreferredSize();
  if (const auto* element = rect.GetComponent<LayoutElement>(); element != nullptr && element->Enabled()) {
    if (element->preferredWidth >= 0) size.x = element->preferredWidth;
    if (element->preferredHeight >= 0) size.y = element->preferredHeight;
  }
  return size;
}

// [SECTION] LayoutGroup

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : GetTransform().Children()) {
    GameObject& go = child->GetGameObject();
    if (!go.ActiveInHierarchy()) continue;
    auto* rect = go.GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    if (const auto* element = go.GetComponent<LayoutElement>(); element != nullptr && element->Enabled() &&
                                                                element->ignoreLayout)
      continue;
    out.push_back(rect);
  }
  return out;
}

// With both anchors on one point the span is zero, so the size delta is the whole size. Anchored y
// points up, hence the minus sign, and 1 - pivot.y measures from the top edge to the pivot:
// position (10, 20), size (100, 50) and a centred pivot give (60, -45).
void LayoutGroup::SetChildRect(RectTransform& child, Vector2 position, Vector2 size) {
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(size);
  const Vector2 pivot = child.Pivot();
  child.SetAnchoredPosition({position.x + size.x * pivot.x, -(position.y + size.y * (1 - pivot.y))});
}

// Depends on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so x is 2
// * 0.5 = 1 and y is 1 * 0.5 = 0.5.
Vector2 LayoutGroup::AlignmentFraction() const {
  const int index = static_cast<int>(childAlignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

// [SECTION] rows and columns

namespace {

struct AxisFlags {
  bool control[2];
  bool expand[2];
};

Vector2 ChildSize(RectTransform& child, const AxisFlags& f) {
  const Vector2 preferred = PreferredSizeOf(child);
  const Vector2 current = child.Size();
  return {f.control[0] ? preferred.x : current.x, f.control[1] ? preferred.y : current.y};
}

}  // namespace

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  const AxisFlags flags{{childControlWidth, childControlHeight}, {childForceExpandWidth, childForceExpandHeight}};
  const int main = _axis, cross = 1 - _axis;
  const auto children = LayoutChildren();
  float along = 0, across = 0;
  for (RectTransform* child : children) {
    const Vector2 s = ChildSize(*child, flags);
    along += Get(s, main);
    across = std::max(across, Get(s, cross));
  }
  // Without the guard, the unsigned size() - 1 would wrap around for an empty group, whose
  // preferred size is just its padding.
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  Vector2 out;
  Set(out, main, along + PadTotal(padding, main));
  Set(out, cross, across + PadTotal(padding, cross));
  return out;
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
  auto* self = GetComponent<RectTransform>();
  if (self == nullptr) return;
  const AxisFlags flags{{childControlWidth, childControlHeight}, {childForceExpandWidth, childForceExpandHeight}};
  const int main = _axis, cross = 1 - _axis;
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Vector2 own = self->Size();
  const float innerMain = Get(own, main) - PadTotal(padding, main);
  const float innerCross = Get(own, cross) - PadTotal(padding, cross);
  const Vector2 align = AlignmentFraction();

  std::vector<Vector2> sizes;
  sizes.reserve(children.size());
  float content = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* child : children) {
    sizes.push_back(ChildSize(*child, flags));
    content += Get(sizes.back(), main);
  }
  // Negative when the children overflow; nothing is shared out then, and the alignment decides
  // which side sticks out (centred content overflows evenly at both ends). With 400 inside,
  // children of 100 and 60 and spacing 10, content is 170, free is 230 and each share is 115.
  const float free = innerMain - content;
  const bool expand = flags.expand[main] && free > 0;
  const float share = expand ? free / static_cast<float>(children.size()) : 0;
  float position = PadStart(padding, main) + (expand ? 0 : free * Get(align, main));

  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 size = sizes[i];
    float slotOffset = 0;
    if (expand) {
      // A controlled child grows by its share; otherwise it keeps its size and is aligned inside
      // the widened slot.
      if (flags.control[main]) Set(size, main, Get(size, main) + share);
      else slotOffset = share * Get(align, main);
    }
    if (flags.control[cross] && flags.expand[cross]) Set(size, cross, innerCross);
    Vector2 at;
    Set(at, main, position + slotOffset);
    Set(at, cross, PadStart(padding, cross) + (innerCross - Get(size, cross)) * Get(align, cross));
    SetChildRect(*children[i], at, size);
    // Uses the original size, because `size` may already include the share. In the example above
    // the second child starts 100 + 115 + 10 = 225 past the padding.
    position += Get(sizes[i], main) + (expand ? share : 0) + spacing;
  }
}

// [SECTION] grid

void GridLayoutGroup::GridShape(size_t count, int& columns, int& rows) const {
  const int n = static_cast<int>(count);
  // A count of zero or less acts as 1, so the divisions below have a valid divisor.
  const int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = n == 0 ? 0 : (n + fixed - 1) / fixed;
    return;
  } else {
    const auto* self = GetComponent<RectTransform>();
    const float width = (self == nullptr ? 0 : self->Size().x) - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // N columns have only N - 1 gaps, so one gap is added before dividing: width 320, cell 100 and
    // gap 10 give 330 / 110 = 3. The small addend keeps float rounding from losing a column that
    // fits exactly.
    columns = step > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step))) : 1;
  }
  rows = n == 0 ? 0 : (n + columns - 1) / columns;
}

Vector2 GridLayoutGroup::PreferredSize() const {
  const size_t n = LayoutChildren().size();
  int columns = 0, rows = 0;
  GridShape(n, columns, rows);
  // Columns that would stay empty take no width: 2 children with 5 fixed columns measure as 2.
  if (n > 0 && constraint != Constraint::FixedRowCount) columns = std::min(columns, static_cast<int>(n));
  auto extent = [](int cells, float cell, float gap) {
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
  };
  return {extent(columns, cellSize.x, spacing.x) + padding.left + padding.right,
          extent(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::ArrangeChildren() {
  auto* self = GetComponent<RectTransform>();
  if (self == nullptr) return;
  const auto children = LayoutChildren();
  if (children.empty()) return;
  int columns = 1, rows = 1;
  GridShape(children.size(), columns, rows);
  // The block is aligned by the columns in use, while cells still wrap at the full `columns`, so a
  // short last row starts at the block's left edge.
  const int used = std::min(columns, static_cast<int>(children.size()));
  const Vector2 content{static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x,
                        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  const Vector2 own = self->Size();
  const Vector2 inner{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
  const Vector2 align = AlignmentFraction();
  const Vector2 origin{padding.left + (inner.x - content.x) * align.x, padding.top + (inner.y - content.y) * align.y};
  for (size_t i = 0; i < children.size(); ++i) {
    const auto column = static_cast<float>(static_cast<int>(i) % columns);
    const auto row = static_cast<float>(static_cast<int>(i) / columns);
    SetChildRect(*children[i],
                 {origin.x + column * (cellSize.x + spacing.x), origin.y + row * (cellSize.y + spacing.y)}, cellSize);
  }
}

// [SECTION] content size fitter

void ContentSizeFitter::Fit() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
  const Vector2 preferred = PreferredSizeOf(*rect);
  const Vector2 span = rect->Size() - rect->SizeDelta();  // the part of the size that the anchors give
  Vector2 size = rect->SizeDelta();
  // Only what the anchors do not already give is stored: a preferred width of 420 over a span of
  // 300 leaves 120.
  if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x - span.x;
  if (verticalFit == FitMode::PreferredSize) size.y = preferred.y - span.y;
  rect->SetSizeDelta(size);
}

}  // namespace engine
