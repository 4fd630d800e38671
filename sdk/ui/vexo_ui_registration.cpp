#include "sdk/ui/vexo_ui_registration.hpp"

#include "engine/core/guard.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"

namespace vexo {

void RegisterUiManager() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority,
                                         [] { VexoSingleton<VexoUiManager>::InstantiateSingleton(true); });
  // Guarded: a bad canvas template throws, and start-up must go on without windows.
  VexoLoader::InitWindowsHook = [] {
    engine::Guarded([] {
      if (VexoUiManager* ui = VexoSingleton<VexoUiManager>::Instance()) ui->InitWindows();
    });
  };
}

}  // namespace vexo
