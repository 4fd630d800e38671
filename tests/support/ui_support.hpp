#pragma once
// Builders for tests that touch the UI: a root canvas scaled from the 1080 x 1920 reference, and boxes
// with an Image placed by screen rectangle. Header only; the test target links engine_ui.
#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::testing {

inline GameObject& MakeUiCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  auto& go = GameObject::Create(name);
  go.AddComponent<RectTransform>();
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  go.AddComponent<CanvasScaler>();
  return go;
}

// A box with an Image whose rectangle is `rect` in canvas units from the canvas's bottom-left corner
// (screen pixels on the reference screen).
inline GameObject& MakeUiBox(GameObject& parent, const std::string& name, ScreenRect rect) {
  auto& go = GameObject::Create(name);
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({rect.width, rect.height});
  rt.SetAnchoredPosition({rect.x, rect.y});
  go.AddComponent<Image>();
  return go;
}

// Lays the UI out now, as the frame's layout pass does.
inline void LayoutUiNow() { UiSystem::Current().Layout(); }

}  // namespace engine::testing
