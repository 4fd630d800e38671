/*
 * Hands the loader one action that makes its two log calls when run; a function-local static keeps
 * the reference valid after Action returns.
 */
#include "sdk/engage/vexo_mobile.hpp"

#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

const VexoLoader::Action& VexoMobile::Action() {
  static const VexoLoader::Action action = [] {
    VexoLog::Log(SystemName, "Init");
    VexoLog::Log(SystemName, "Init done");
  };
  return action;
}

void VexoMobile::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority, Action());
}

}  // namespace vexo
