#pragma once
// The persistent root "[Vexo] Singletons" under which the SDK and the game keep their singletons.
#include "engine/core/world.hpp"

namespace vexo {

class VexoRootForSingletons {
 public:
  // The root's transform; nullptr until created (or once it is gone).
  static engine::Transform* Instance() { return _instance.TryGet(); }
  // Set when the root is created; never cleared.
  static bool HasInstance() { return _hasInstance; }
  // Creates the root when no live root exists, and keeps it across scene loads.
  static void Initialize();

  static constexpr const char* kName = "[Vexo] Singletons";

 private:
  static inline engine::Ref<engine::Transform> _instance;
  static inline bool _hasInstance = false;
  static const bool kForgottenWithTheRun;  // the root goes with engine::ResetRunState
};

}  // namespace vexo
