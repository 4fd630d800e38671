#pragma once
// The game template's sound manager, adapted to live as an SDK singleton under the singleton root. The
// loader's first-priority list creates it ("Sound Manager Init"); nothing in the SDK plays through it.
#include "platform/soundkit/sound_kit.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class TemplateSoundManager : public VexoSingleton<TemplateSoundManager> {
 public:
  platform::SoundKit& Kit() { return _kit; }

  // Registration stage: appends the creation to the loader's first-priority list.
  static void SubsystemRegistration();

 protected:
  void OnCreate() override {
    VexoSingleton::OnCreate();
    _kit.Load();
  }

 private:
  platform::SoundKit _kit;
};

// Registration stage: the retention detector loads its two texts in the first-priority list.
void RegisterRetentionDetector();

}  // namespace vexo
