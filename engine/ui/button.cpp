/*
 * Raises the button's click event for the pointer or for code, both by way of Click, which tests
 * the state at that moment.
 */
#include "engine/ui/button.hpp"

#include "engine/ui/canvas_group.hpp"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Starts at the button's own object, so a CanvasGroup beside it counts too.
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    if (const auto* group = t->GetGameObject().GetComponent<CanvasGroup>();
        group != nullptr && group->Enabled() && !group->Interactable())
      return false;
  return true;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) { Click(); }

}  // namespace engine
