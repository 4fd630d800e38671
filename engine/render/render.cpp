#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace engine {

Camera* Camera::Main() {
  World* world = World::TryCurrent();
  if (world == nullptr) return nullptr;
  for (Component* c : world->ComponentsInCreationOrder()) {
    if (c == nullptr || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    if (auto* camera = dynamic_cast<Camera*>(c); camera != nullptr && camera->GetGameObject().CompareTag(kMainCameraTag))
      return camera;
  }
  return nullptr;
}

}  // namespace engine
