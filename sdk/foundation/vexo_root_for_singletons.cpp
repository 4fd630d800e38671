#include "sdk/foundation/vexo_root_for_singletons.hpp"

#include "engine/core/run_state.hpp"

namespace vexo {

void VexoRootForSingletons::Initialize() {
  if (_instance.IsAlive()) return;
  auto& root = engine::GameObject::Create(kName);
  _instance = &root.GetTransform();
  engine::DontDestroyOnLoad(root);
  _hasInstance = true;
}

// The root of a run's singletons goes with it.
const bool VexoRootForSingletons::kForgottenWithTheRun = engine::OnResetRunState([] {
  VexoRootForSingletons::_instance = nullptr;
  VexoRootForSingletons::_hasInstance = false;
});

}  // namespace vexo
