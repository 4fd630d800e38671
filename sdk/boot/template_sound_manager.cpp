/*
 * Queues start-up work on the loader's first-priority list; neither function does that work
 * itself.
 */
#include "sdk/boot/template_sound_manager.hpp"

#include "engine/log/log.hpp"
#include "sdk/analytics/vexo_retention_detector.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

void TemplateSoundManager::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority, [] {
    VexoSingleton<TemplateSoundManager>::InstantiateSingleton(true);
    engine::Log::Info("Sound Manager Init");
  });
}

// LoadLocal is static and takes no arguments, so its address serves as the action without a
// lambda.
void RegisterRetentionDetector() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority, &VexoRetentionDetector::LoadLocal);
}

}  // namespace vexo
