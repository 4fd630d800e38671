/*
 * Follows a button's clicks while the component is active and opens the cloud settings' link for
 * `type`. The subscribed button is kept apart from `button`, so deactivation detaches from that
 * one even if `button` has been reassigned since.
 */
#include "sdk/boot/vexo_http_open_button.hpp"

#include "engine/app/application.hpp"
#include "sdk/boot/vexo_game_settings_cloud.hpp"

namespace vexo {

void VexoHttpOpenButton::OnActivated() {
  engine::Ref<VexoHttpOpenButton> self(this);
  _listener = button->onClick.Subscribe([self] {
    if (VexoHttpOpenButton* b = self.TryGet()) b->OpenUrl();
  });
  _listened = button;
}

void VexoHttpOpenButton::OnDeactivated() {
  if (engine::Button* b = _listened.TryGet()) b->onClick.Unsubscribe(_listener);
  _listened = nullptr;
  _listener = 0;
}

void VexoHttpOpenButton::OpenUrl() {
  VexoGameSettingsCloud* cloud = VexoGameSettingsCloud::Instance();
  if (cloud == nullptr) return;
  engine::Application::OpenURL(cloud->GetUrl(type));
}

}  // namespace vexo
