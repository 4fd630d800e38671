/*
 * Binds scene-file names to component types and their fields: a field is either written straight
 * to a member, such as startWidth, or passed through a setter, as materials and positions are.
 */
#include "game/core/core_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "game/core/line_renderer.hpp"
#include "game/core/particle_controller.hpp"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& r) {
  r.Register<ParticleController>("ParticleController");
  r.Register<LineRenderer>("LineRenderer")
      .Field("materials", &engine::Renderer::SetSharedMaterials)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("positions", &LineRenderer::SetPositions);
}

}  // namespace game
