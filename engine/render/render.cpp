/*
 * Finds the main camera and holds two pieces of process-wide state: the installed render backend
 * and the list of GUI labels. Each is a function-local static, created on first use, so it can be
 * reached even during static initialisation.
 */
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace engine {

Camera* Camera::Main() {
  World* world = World::TryCurrent();
  if (world == nullptr) return nullptr;
  // When several active cameras carry the main camera tag, the one created first wins.
  for (Component* c : world->ComponentsInCreationOrder()) {
    if (c == nullptr || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    if (auto* camera = dynamic_cast<Camera*>(c); camera != nullptr && camera->GetGameObject().CompareTag(kMainCameraTag))
      return camera;
  }
  return nullptr;
}

}  // namespace engine

#include "engine/render/render_backend.hpp"

namespace engine {
namespace {
// Returns a reference to the pointer so that Set can assign through it. The pointer does not own
// the backend.
IRenderBackend*& Installed() {
  static IRenderBackend* backend = nullptr;
  return backend;
}
}  // namespace

IRenderBackend* RenderBackend::Current() { return Installed(); }
void RenderBackend::Set(IRenderBackend* backend) { Installed() = backend; }

}  // namespace engine

#include "engine/render/gui.hpp"

namespace engine {

void Gui::Label(float x, float y, float width, float height, std::string text, int fontSize, Color color) {
  Labels().push_back(GuiLabel{x, y, width, height, std::move(text), fontSize, color});
}

std::vector<GuiLabel>& Gui::Labels() {
  static std::vector<GuiLabel> labels;
  return labels;
}

}  // namespace engine
