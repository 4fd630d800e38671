#include "sdk/foundation/vexo_root_for_singletons.hpp"

namespace vexo {

void VexoRootForSingletons::Initialize() {
  if (_instance.IsAlive()) return;
  auto& root = engine::GameObject::Create(kName);
  _instance = &root.GetTransform();
  engine::DontDestroyOnLoad(root);
  _hasInstance = true;
}

}  // namespace vexo
