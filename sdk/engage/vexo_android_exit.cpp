/*
 * Polls the key every frame and quits on the frame it goes down, not while it is held.
 */
#include "sdk/engage/vexo_android_exit.hpp"

#include "engine/app/application.hpp"
#include "engine/input/input.hpp"

namespace vexo {

void VexoAndroidExit::OnFrameUpdate() {
  if (engine::Application::Platform() == engine::RuntimePlatform::Android &&
      engine::Input::GetKeyDown(engine::KeyCode::Escape))
    engine::Application::Quit();
}

}  // namespace vexo
