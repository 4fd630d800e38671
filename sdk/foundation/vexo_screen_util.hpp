#pragma once
// Screenshots of the screen and of a camera, delivered to a callback that owns the texture.
// Main thread. Headless, the screen shows engine::Screen's clear colour and a camera renders its
// clear (see engine/render/camera_rendering.hpp).
#include <functional>
#include <memory>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/routine/routine.hpp"

namespace vexo {

class VexoScreenUtil {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  // = TakeScreenshot(0, callback).
  static void TakeScreenshot(Callback callback);
  // At the end of this frame reads the whole screen into a new RGB24 texture; when maxSize is 1 or
  // more and the larger screen side exceeds it, the capture is scaled (nearest pixel) by
  // maxSize / larger side; then calls the callback. Runs as a timed sequence on the SDK's host
  // (VexoCoroutine::Start). An empty callback throws std::invalid_argument at once.
  static void TakeScreenshot(int maxSize, Callback callback);
  // Creates the object "QoScreenshot" whose CameraScreenshot renders the camera into a screen-sized
  // texture after this frame's updates. An empty callback throws std::invalid_argument at once.
  static void TakeScreenshot(engine::Camera& camera, Callback callback);

  // Renders its camera into a new resWidth x resHeight RGB24 texture in its after-frame update, hands
  // it to the callback and destroys its object. While the callback throws, it tries again each frame.
  // The camera's own target texture is put back afterwards. When the camera is gone it logs an error
  // and destroys its object.
  class CameraScreenshot : public engine::Component {
   protected:
    void OnLateFrameUpdate() override;

   private:
    friend class VexoScreenUtil;
    Callback m_callback;
    engine::Ref<engine::Camera> m_camera;
    int resHeight = 0;
    int resWidth = 0;
  };

 private:
  static engine::Routine Capture(int maxSize, Callback callback);
};

}  // namespace vexo
