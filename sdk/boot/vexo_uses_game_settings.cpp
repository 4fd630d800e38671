#include "sdk/boot/vexo_uses_game_settings.hpp"

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

void VexoUsesGameSettings::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority, [] {
    VexoSingleton<VexoUsesGameSettings>::InstantiateSingleton(true);
    engine::Log::Info(kInitLine);
  });
}

void VexoUsesGameSettings::OnStart() {
  VexoSingleton::OnStart();
  // A file that does not fit its type throws here, naming the file and field; nothing is saved then.
  gameSettingsSo = engine::Resources::Load<VexoUserGameSettingsSo>(VexoUserGameSettingsSo::ResourceName);
  if (!gameSettingsSo) {
    engine::Log::Info(kNotLoadedLine);
    return;
  }
  InitSetup();
}

void VexoUsesGameSettings::InitSetup() {
  if (!gameSettingsSo) return;
  for (const auto& setup : gameSettingsSo->setups)
    if (setup) setup->InitSetup();
}

}  // namespace vexo
