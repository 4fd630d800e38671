/*
 * Fills a settings row from its setting and ties the toggle's run-time listener to the row's
 * activation.
 */
#include "sdk/ui/vexo_element_user_setup.hpp"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "engine/log/log.hpp"

namespace vexo {

void VexoElementUserSetup::InitElement(std::shared_ptr<VexoUserGameSetup> setup) {
  if (!setup) throw std::invalid_argument("VexoElementUserSetup: InitElement needs a setting");
  nameSetup->SetText(setup->Name);
  toggle->SetStateToggle(setup->state);
  engine::Log::Info(fmt::format(kStateLine, setup->state ? "True" : "False"));
  // Moved only after the last read of setup; Listen then copies currentSetup into the listener.
  currentSetup = std::move(setup);
  Listen();
}

void VexoElementUserSetup::Listen() {
  toggle->handleState.AddListener([setup = currentSetup](bool state) { setup->SetState(state); });
}

void VexoElementUserSetup::OnActivated() {
  // Before InitElement there is no setting to write, so activation adds nothing.
  if (currentSetup) Listen();
}

void VexoElementUserSetup::OnDeactivated() {
  // TryGet covers a toggle destroyed before the row.
  if (VexoUiToggle* t = toggle.TryGet()) t->handleState.RemoveAllListeners();
}

}  // namespace vexo
