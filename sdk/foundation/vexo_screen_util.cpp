#include "sdk/foundation/vexo_screen_util.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/log/log.hpp"
#include "engine/render/camera_rendering.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture_registry.hpp"
#include "sdk/foundation/vexo_coroutines.hpp"
#include "sdk/foundation/vexo_icon_manager.hpp"

namespace vexo {
namespace {

void NeedCallback(const VexoScreenUtil::Callback& callback) {
  if (!callback) throw std::invalid_argument("TakeScreenshot: no callback given");
}

}  // namespace

void VexoScreenUtil::TakeScreenshot(Callback callback) { TakeScreenshot(0, std::move(callback)); }

void VexoScreenUtil::TakeScreenshot(int maxSize, Callback callback) {
  NeedCallback(callback);
  VexoCoroutine::Start(Capture(maxSize, std::move(callback)));
}

engine::Routine VexoScreenUtil::Capture(int maxSize, Callback callback) {
  co_yield engine::WaitForEndOfFrame{};
  const int width = engine::Screen::Width(), height = engine::Screen::Height();
  auto capture = engine::TextureRegistry::Create(width, height, engine::TextureFormat::RGB24);
  engine::Graphics::ReadPixels(capture, engine::RectInt{0, 0, width, height}, 0, 0);
  const int larger = std::max(width, height);
  if (maxSize >= 1 && larger > maxSize) {
    auto scaled = VexoIconManager::ResizeTexture(capture, VexoIconManager::ImageFilterMode::Nearest,
                                                 static_cast<float>(maxSize) / static_cast<float>(larger));
    engine::TextureRegistry::Destroy(capture);
    capture = std::move(scaled);
  }
  callback(std::move(capture));
}

void VexoScreenUtil::TakeScreenshot(engine::Camera& camera, Callback callback) {
  NeedCallback(callback);
  auto& go = engine::GameObject::Create("QoScreenshot");
  auto& shot = go.AddComponent<CameraScreenshot>();
  shot.m_camera = &camera;
  shot.m_callback = std::move(callback);
  shot.resWidth = engine::Screen::Width();
  shot.resHeight = engine::Screen::Height();
}

void VexoScreenUtil::CameraScreenshot::OnLateFrameUpdate() {
  engine::Camera* camera = m_camera.TryGet();
  if (camera == nullptr) {
    engine::Log::Error("CameraScreenshot: the camera is gone, no screenshot taken");
    engine::Destroy(GetGameObject());
    return;
  }
  auto target = std::make_shared<engine::RenderTexture>(resWidth, resHeight, 24);
  std::shared_ptr<engine::RenderTexture> ownTarget = engine::CameraRendering::TargetTexture(*camera);
  engine::CameraRendering::SetTargetTexture(*camera, target);
  auto screenShot = engine::TextureRegistry::Create(resWidth, resHeight, engine::TextureFormat::RGB24);
  engine::CameraRendering::Render(*camera);
  engine::RenderTexture::SetActive(target);
  engine::Graphics::ReadPixels(screenShot, engine::RectInt{0, 0, resWidth, resHeight}, 0, 0);
  engine::CameraRendering::SetTargetTexture(*camera, ownTarget);
  engine::RenderTexture::SetActive(nullptr);
  target.reset();  // the render target is destroyed here
  m_callback(std::move(screenShot));
  engine::Destroy(GetGameObject());
}

}  // namespace vexo
