/*
 * Creates a window from its template, hides it, and shows or hides it on request. Init comes
 * first, since ChangeState ignores a window that does not exist. The link to the created object
 * can go dead: once that object is destroyed, Init builds a new one.
 */
#include "sdk/ui/vexo_ui_window.hpp"

#include "platform/events/event_log.hpp"

#include <stdexcept>
#include <string>

namespace vexo {

void VexoUiWindow::Init(engine::Transform* parent) {
  if (_initWindow.IsAlive()) return;
  if (!prefabWindow) throw std::invalid_argument("VexoUiWindow '" + name + "': no window template (prefabWindow) is set");
  engine::GameObject& window = engine::Instantiate(prefabWindow->prefab, parent);
  _initWindow = &window;
  GetAllElements();
  window.SetActive(false);
}

void VexoUiWindow::GetAllElements() {
  engine::GameObject& window = *_initWindow;  // throws when the window does not exist
  // Filled aside and moved in at the end, so a repeated call replaces the old list instead of
  // adding to it.
  std::vector<engine::Ref<VexoUiElement>> elements;
  for (engine::Transform* child : window.GetTransform().Children())
    if (auto* element = child->GetGameObject().GetComponent<VexoUiElement>()) elements.emplace_back(element);
  _listVexoUiElements = std::move(elements);
}

void VexoUiWindow::ChangeState(bool state) {
  engine::GameObject* window = _initWindow.TryGet();
  if (window == nullptr) return;
  // Read before SetActive, which would make the two equal; hiding a hidden window therefore logs
  // nothing.
  const bool changed = window->ActiveSelf() != state;
  window->SetActive(state);
  if (changed) platform::EventLog::Write("ui", state ? "WindowShown" : "WindowHidden", {{"window", window->Name()}});
}

void VexoUiWindow::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  // A window without a template could never be created: the field must be there and name one.
  if (!r.Has("prefabWindow")) r.Fail("missing field 'prefabWindow'");
  r.Field("prefabWindow", prefabWindow);
  if (!prefabWindow) r.Member("prefabWindow").Fail("a window needs a template, got null");
}

}  // namespace vexo
