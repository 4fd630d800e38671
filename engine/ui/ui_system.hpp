#pragma once
// The UI of a world: the layout pass, the draw list and the pointer event system.
//
// Made with the first Canvas of a world (Canvas::OnCreate). Once per frame, at the start of the
// render phase (FramePhase::UiLayout, after late update and before anything draws), the layout pass
// walks every root canvas: it sizes the canvas to the screen, applies content size fitters and layout
// groups, brings every RectTransform in line with its anchors, and records the draw list. The renderer
// draws the draw list of that frame; the event system hit-tests the next frame's pointer events against
// the same rectangles, which are what was on the screen when the finger came down.
//
// Draw order (back to front): root canvases by sortingOrder, ties by creation; within a canvas the
// hierarchy in pre-order (a parent before its children, later siblings in front). Only objects active in
// the hierarchy and carrying a RectTransform are listed; a disabled nested Canvas hides its subtree.
// Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class PointerInputModule;

struct UiDrawItem {
  Ref<RectTransform> rect;
  Ref<Canvas> canvas;      // the root canvas it draws in
  ScreenRect screenRect;   // screen pixels, origin bottom-left, as laid out this frame
  float alpha = 1;         // the product of the enclosing canvas groups' alpha
  bool interactable = true;    // every enclosing canvas group is interactable
  bool blocksRaycasts = true;  // every enclosing canvas group blocks ray casts
  int depth = 0;               // depth below its root canvas (0: the canvas itself)
};

class UiSystem final : public IWorldService {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The world's UI system, made on first use.
  static UiSystem& Current() { return World::Current().GetService<UiSystem>(); }

  // The layout pass; the frame loop runs it once per frame. Tests may call it to lay out at once.
  void Layout();
  // Back to front, as of the last layout pass.
  const std::vector<UiDrawItem>& DrawList() const { return _drawList; }
  // Frame count of the last layout pass (0: none yet).
  uint64_t LayoutFrame() const { return _layoutFrame; }

  // The draw-list entry of a RectTransform, or null when it was not laid out in the last pass.
  const UiDrawItem* Find(const RectTransform& rect) const;

  uint64_t RegisterCanvas(Canvas& canvas);

  PointerInputModule& Pointers() { return *_pointers; }

 private:
  void Visit(Transform& t, Canvas& root, UiDrawItem state);

  World& _world;
  std::vector<Ref<Canvas>> _canvases;
  uint64_t _nextCanvasIndex = 1;
  std::vector<UiDrawItem> _drawList;
  std::vector<Canvas*> _roots;
  uint64_t _layoutFrame = 0;
  World::HookId _layoutHook = 0;
  World::HookId _eventHook = 0;
  std::unique_ptr<PointerInputModule> _pointers;
};

}  // namespace engine
