#pragma once
// Builders shared by the SDK's stock UI templates (the main canvas and review window, the settings
// and exit windows). Not for use outside sdk/ui.
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"

namespace vexo::detail {

inline constexpr engine::Vector2 kReferenceSize{1080, 1920};  // a portrait phone, in canvas pixels

// A UI child of `parent`, centred on it at `position` (canvas pixels from the parent's centre).
inline engine::RectTransform& UiChild(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                      engine::Vector2 size) {
  auto& go = engine::GameObject::Create(name);
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// A caption filling its parent; it does not catch the pointer, so a tap on it reaches the control.
inline void Caption(engine::GameObject& parent, const std::string& text) {
  auto& rect = UiChild(parent, "Text", {0, 0}, {0, 0});
  rect.SetAnchors({0, 0}, {1, 1});
  auto& label = rect.GetGameObject().AddComponent<engine::Text>();
  label.SetText(text);
  label.raycastTarget = false;
}

// Keeps a template in the resource store under its name.
inline void RegisterTemplate(engine::Prefab prefab) {
  std::string name = prefab.name;
  engine::Resources::Register(std::move(name), std::make_shared<engine::PrefabAsset>(std::move(prefab)));
}

}  // namespace vexo::detail
