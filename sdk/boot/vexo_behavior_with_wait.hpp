#pragma once
// A component whose enable and disable steps wait for the SDK: `VexoOnEnable` runs once the core state
// is LoadedAllSystems and the singleton T exists; `VexoOnDisable` once the core is loaded, when T
// exists. Both waits poll every 5 ms of scaled game time and give up when the component is switched
// the other way meanwhile. With the core loaded and T present, both run at once, inside the hook.
#include <chrono>

#include "engine/task/task.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

template <class T>
class VexoBehaviorWithWait : public engine::Component {
 protected:
  bool BehaviorDisabled = false;

  virtual void VexoOnEnable() = 0;
  virtual void VexoOnDisable() = 0;

  void OnActivated() override {
    BehaviorDisabled = false;
    EnableSteps().BindTo(*this).Forget();
  }
  void OnDeactivated() override {
    BehaviorDisabled = true;
    DisableSteps().BindTo(*this).Forget();
  }

 private:
  static constexpr auto kPoll = std::chrono::milliseconds(5);
  bool IsDisabled() const { return BehaviorDisabled || !Enabled(); }
  static bool CoreLoaded() { return VexoGameCore::State() == VexoGameCore::CoreState::LoadedAllSystems; }

  engine::Task<void> EnableSteps() {
    while (!CoreLoaded()) {
      co_await engine::Delay(kPoll);
      if (IsDisabled()) co_return;
    }
    while (true) {
      if (VexoSingleton<T>::HasInstance()) {
        if (!IsDisabled()) VexoOnEnable();
        co_return;
      }
      co_await engine::Delay(kPoll);
      if (IsDisabled()) co_return;
    }
  }

  engine::Task<void> DisableSteps() {
    while (!CoreLoaded()) {
      co_await engine::Delay(kPoll);
      if (!BehaviorDisabled) co_return;  // activated again meanwhile
    }
    if (VexoSingleton<T>::HasInstance()) VexoOnDisable();
  }
};

}  // namespace vexo
