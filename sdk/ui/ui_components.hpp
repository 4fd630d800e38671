#pragma once
// The UI framework's components for scene and template files, with their editor fields (the table in
// docs/scene-files.md), and the methods of its settings assets that a control may call. Safe to call
// more than once.
//
// Records written in place:
//   VexoTab (a page of VexoTabBarNavigation): {"iconTab": "<sprite>", "nameTab": "Home",
//     "window": "<template of the page's window>" or null}; each page gets a window asset of its own.
//   VexoTabBar (a plain tab switch): {"enabledTab": "<sprite>", "disableTab": "<sprite>",
//     "tabs": [{"button": "<id of an Image>", "activationObject": "<id>"}, ...]}.
#include "engine/scene/component_registry.hpp"
#include "sdk/ui/vexo_tab_bar.hpp"
#include "sdk/ui/vexo_tab_ui.hpp"

namespace vexo {

void RegisterUiComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace vexo

namespace engine {

template <>
struct FieldCodec<vexo::VexoTab> {
  using Parsed = vexo::VexoTab;
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static vexo::VexoTab Resolve(const Parsed& p, const BuildContext&) { return p; }
};

template <>
struct FieldCodec<vexo::Tab> {
  struct Parsed {
    FieldCodec<Ref<Image>>::Parsed button;
    FieldCodec<Ref<Transform>>::Parsed activationObject;
  };
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static vexo::Tab Resolve(const Parsed& p, const BuildContext& b);
};

template <>
struct FieldCodec<vexo::VexoTabBar> {
  struct Parsed {
    std::shared_ptr<Sprite> enabledTab, disableTab;
    std::vector<FieldCodec<vexo::Tab>::Parsed> tabs;
  };
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static vexo::VexoTabBar Resolve(const Parsed& p, const BuildContext& b);
};

}  // namespace engine
