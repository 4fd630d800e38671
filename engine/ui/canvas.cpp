/*
 * Works out how many screen pixels a canvas unit covers and whether a canvas heads its own tree.
 * ScaleFactor hands the current screen size to the CanvasScaler on the same object.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.hpp"

namespace engine {

float Canvas::ScaleFactor() const {
  const auto* scaler = GetComponent<CanvasScaler>();
  if (scaler == nullptr || !scaler->Enabled()) return 1;
  return scaler->ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

bool Canvas::IsRootCanvas() const {
  if (!Enabled()) return false;
  // Disabled canvases above are passed over, so disabling an outer canvas can make an inner one a
  // root.
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
    if (auto* canvas = t->GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) return false;
  return true;
}

void Canvas::OnCreate() {
  UiSystem& ui = World::Current().GetService<UiSystem>();
  _creationIndex = ui.RegisterCanvas(*this);
}

float CanvasScaler::ScaleFor(float width, float height) const {
  constexpr float kMin = 1e-4f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMin);
  // Without a usable reference size the ratios below would divide by zero or go negative.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::max(std::min(width / referenceResolution.x, height / referenceResolution.y), kMin);
  // A mix in log space, so that a screen twice as wide and half as high keeps the scale at 1 for 0.5.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Reference 1080 x 1920 on a 2160 x 1920 screen: the logs are 1 and 0, a match of 0.5 mixes them
  // to 0.5, and the scale is about 1.41.
  const float logWidth = std::log2(width / referenceResolution.x);
  const float logHeight = std::log2(height / referenceResolution.y);
  return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kMin);
}

}  // namespace engine
