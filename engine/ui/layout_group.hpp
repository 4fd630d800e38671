#pragma once
// Automatic layout: groups that place their children in a row, a column or a grid, and a fitter that
// sizes an object to its content. The layout pass (engine/ui/ui_system.hpp) runs them once per frame,
// parents before children.
//
// A group lays out its direct children that carry a RectTransform, are active in the hierarchy and
// are not marked `LayoutElement::ignoreLayout`, in sibling order. It drives their anchors (to its
// top-left corner), position and, where it controls it, size; the child's pivot is kept. Sizes are in
// the group's units (canvas pixels).
//
// A child's preferred size: its LayoutElement's preferred width / height where set (>= 0), else the
// preferred size of its own layout group, else its current size.
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Where the children stand inside the group when they do not fill it.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;  // the groups above leave this object where it is
  float preferredWidth = -1;  // < 0: not set
  float preferredHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size that holds every child at its preferred size, padding included.
  virtual Vector2 PreferredSize() const = 0;
  // Places the children inside the group's current rectangle.
  virtual void ArrangeChildren() = 0;

  // The children this group lays out, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  // Sets a child's rectangle: `position` from the group's top-left corner (x right, y down).
  static void SetChildRect(RectTransform& child, Vector2 position, Vector2 size);
  Vector2 AlignmentFraction() const;  // x: 0 left .. 1 right; y: 0 top .. 1 bottom
};

// A row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;                    // between neighbours
  bool childControlWidth = false;       // set children's width (to preferred, or expanded)
  bool childControlHeight = false;
  bool childForceExpandWidth = false;   // share the free space along the width
  bool childForceExpandHeight = false;

  Vector2 PreferredSize() const override;
  void ArrangeChildren() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : _axis(axis) {}

 private:
  int _axis;  // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Cells of one size, filled left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  Constraint constraint = Constraint::Flexible;  // Flexible: as many columns as the width holds
  int constraintCount = 2;                       // columns or rows, at least 1

  Vector2 PreferredSize() const override;
  void ArrangeChildren() override;

  // Columns and rows for `count` children in the group's current width.
  void GridShape(size_t count, int& columns, int& rows) const;
};

// Sizes its own object to the preferred size of its content (its layout group) along the fitted axes.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
};

// The preferred size of a UI object, as groups see it.
Vector2 PreferredSizeOf(const RectTransform& rect);

}  // namespace engine
