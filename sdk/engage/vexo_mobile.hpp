#pragma once
// The mobile start-up hook: its registration appends one action to the loader's first-priority
// systems; the action only makes two information log calls (which write nothing).
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

class VexoMobile {
 public:
  static constexpr const char* SystemName = "VexoMobile";

  // The earliest start-up hook.
  static void SubsystemRegistration();
  // The action it appends (the same object every time).
  static const VexoLoader::Action& Action();

  VexoMobile() = delete;
};

}  // namespace vexo
