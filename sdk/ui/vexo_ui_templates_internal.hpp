#pragma once
// Builders shared by the SDK's stock UI templates (the main canvas and review window, the settings
// and exit windows). Not for use outside sdk/ui.
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"

namespace vexo::detail {

inline constexpr engine::Vector2 kReferenceSize{1080, 1920};  // a portrait phone, in canvas pixels

// Front to back: the splash (1000), the settings and exit windows (100, so "Exit the game?" is in
// front of any other window), the manager's main canvas with its windows (90), then the game's own
// canvases (its HUD, praise, level-complete and ad-offer canvases stay below 90). An open window is in
// front of the game, and its backdrop takes the taps meant for what lies behind it.
inline constexpr int kWindowSortingOrder = 100;
inline constexpr int kMainCanvasSortingOrder = 90;

// The scaler of a window canvas: laid out on the reference screen and scaled so that all of it fits
// on the screen, by width on a portrait phone and by height on a landscape screen.
inline void AddWindowScaler(engine::GameObject& root) {
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = kReferenceSize;
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
}

// A caption filling its parent; it does not catch the pointer, so a tap on it reaches the control.
inline void Caption(engine::GameObject& parent, const std::string& text) {
  auto& rect = engine::CreateUiChild(parent, "Text", {0, 0});
  rect.SetAnchors({0, 0}, {1, 1});
  auto& label = rect.GetGameObject().AddComponent<engine::Text>();
  label.SetText(text);
  label.raycastTarget = false;
}

// What a tappable control of the stock windows looks like: a filled rounded plate with a white caption,
// so that it reads as a button on the window's white panel. `go` carries the control's Image.
inline constexpr engine::Color kButtonColor{0.16f, 0.5f, 0.9f, 1};
inline void ButtonLook(engine::GameObject& go, const std::string& caption) {
  if (auto* image = go.GetComponent<engine::Image>()) {
    image->SetSprite(engine::Resources::Load<engine::Sprite>("UI/RoundedBox"));
    image->SetColor(kButtonColor);
  }
  Caption(go, caption);
  if (auto* label = go.GetTransform().Find("Text"))
    if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) text->SetColor({1, 1, 1, 1});
}

}  // namespace vexo::detail
