#pragma once
// A link button: while active, a click on `button` opens the link of `type` (remote value, or the
// settings asset's link) with the system's handler. Links go through Application::OpenURL, which
// opens only the allowed schemes, so a remote value cannot make the game open anything else.
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"

namespace vexo {

class VexoHttpOpenButton : public engine::Component {
 public:
  VexoGameSettingsSo::UrlType type = VexoGameSettingsSo::UrlType::Site;
  engine::Ref<engine::Button> button;  // set in the template

  // Opens GetUrl(type) of the cloud singleton; nothing while the application is closing.
  void OpenUrl();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  engine::Ref<engine::Button> _listened;
  engine::SubscriptionId _listener = 0;
};

}  // namespace vexo
