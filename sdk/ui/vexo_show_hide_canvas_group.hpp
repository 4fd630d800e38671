#pragma once
// Shows or hides the canvas group on its object at once: shown is interactable, blocking pointer ray
// casts and opaque; hidden is none of these and transparent. It starts hidden, whatever the group
// says. There is no fade: Show and Hide return the speed a caller may time its own transition by,
// 0 when nothing changed or the change was forced.
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"

namespace vexo {

class VexoShowHideCanvasGroup : public engine::Component {
 public:
  static constexpr const char* kCreatedLine = "VexoShowHideCanvasGroup: created";

  int showSpeed = 250;
  int hideSpeed = 250;

  // force: shown at once, 0. Otherwise already shown: 0, nothing changes; else shown, showSpeed.
  int Show(bool force);
  // force: hidden at once, 0. Otherwise shown: hidden, hideSpeed; else 0.
  int Hide(bool force);
  bool IsShown() const { return _shown; }

 protected:
  // Writes kCreatedLine to the engine log, takes the canvas group (engine::MissingReferenceError when
  // the object has none) and hides it.
  void OnCreate() override;

 private:
  void Apply(bool shown);

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _shown = false;
};

}  // namespace vexo
