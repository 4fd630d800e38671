/*
 * Opens one tab by rewriting the state of every tab in the list, so no earlier selection has to be
 * remembered.
 */
#include "sdk/ui/vexo_tab_bar.hpp"

#include "platform/events/event_log.hpp"

namespace vexo {

void Tab::EnabledTab(const std::shared_ptr<engine::Sprite>& imag) {
  button->SetSprite(imag);
  activationObject->GetGameObject().SetActive(true);
}

void Tab::DisableTab(const std::shared_ptr<engine::Sprite>& imag) {
  button->SetSprite(imag);
  activationObject->GetGameObject().SetActive(false);
}

void VexoTabBar::OpenTab(int id) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    // The sign is tested first because -1 cast to size_t would become a huge index.
    if (id >= 0 && static_cast<size_t>(id) == i) tabs[i].EnabledTab(enabledTab);
    else tabs[i].DisableTab(disableTab);
  }
  platform::EventLog::Write("ui", "TabOpened", {{"tab", id}});
}

}  // namespace vexo
