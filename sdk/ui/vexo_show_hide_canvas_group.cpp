/*
 * Maps one shown flag onto three properties of the canvas group through Apply, while _shown
 * records the state that decides whether an unforced call changes anything.
 */
#include "sdk/ui/vexo_show_hide_canvas_group.hpp"

#include "engine/log/log.hpp"

namespace vexo {

void VexoShowHideCanvasGroup::OnCreate() {
  engine::Log::Info(kCreatedLine);
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  Apply(false);
  _shown = false;
}

void VexoShowHideCanvasGroup::Apply(bool shown) {
  engine::CanvasGroup& group = *_canvasGroup;
  group.SetInteractable(shown);
  group.SetBlocksRaycasts(shown);
  group.SetAlpha(shown ? 1.0f : 0.0f);
}

int VexoShowHideCanvasGroup::Show(bool force) {
  // A forced call skips the _shown test, so it writes the group again even when the flag already
  // matches.
  if (force) {
    Apply(true);
    _shown = true;
    return 0;
  }
  if (_shown) return 0;
  _shown = true;
  Apply(true);
  return showSpeed;
}

int VexoShowHideCanvasGroup::Hide(bool force) {
  if (force) {
    Apply(false);
    _shown = false;
    return 0;
  }
  if (!_shown) return 0;
  _shown = false;
  Apply(false);
  return hideSpeed;
}

}  // namespace vexo
