/*
 * Connects the paint components to scene data. RegisterPaintComponents ties field names to
 * setters, so loaded values pass the same checks as values set from code, and ReadJson builds the
 * curves that some of those fields take.
 */
#include "game/paint/paint_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "game/paint/explosion_flask.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/paint/flask_resource.hpp"

namespace game {

void ReadJson(const engine::JsonReader& r, AnimationCurve& curve) {
  std::vector<std::array<float, 2>> keys;
  // A curve is a list of time and value pairs: [[0, 1], [0.5, 2]] has the value 1 at time 0 and 2
  // at 0.5.
  r.Read(keys);
  std::vector<AnimationCurve::Key> out;
  for (const auto& k : keys) out.push_back({k[0], k[1]});
  try {
    // The new curve is built completely before the assignment, so rejected keys leave `curve` as
    // it was.
    curve = AnimationCurve(std::move(out));
  } catch (const std::invalid_argument& e) {
    r.Fail(e.what());
  }
}

void RegisterPaintComponents(engine::ComponentRegistry& r) {
  r.Register<FlaskController>("FlaskController")
      .Field("_paint", &FlaskController::SetPaintData)
      .Field("_rendererFlask", &FlaskController::SetRendererFlask)
      .Field("_flaskPrefab", &FlaskController::SetFlaskPrefab)
      .Field("_attachmentPointFlask", &FlaskController::SetAttachmentPointFlask)
      .Field("_scale", &FlaskController::SetScale);
  // The strings are the names looked up in the data; renaming one here means changing the data
  // too.
  r.Register<FlaskResource>("FlaskResource")
      .Field("_speedDrop", &FlaskResource::SetSpeedDrop)
      .Field("_posY", &FlaskResource::SetPosY)
      .Field("_scaleCurve", &FlaskResource::SetScaleCurve)
      .Field("_distance", &FlaskResource::SetDistance)
      .Field("_rendererFlask", &FlaskResource::SetRendererFlask)
      .Field("_prefabClouds", &FlaskResource::SetPrefabClouds)
      .Field("_explosion", &FlaskResource::SetExplosion);
  // The lists arrive as separate fields, so each uses the setter that keeps the other list, and
  // their order doesn't matter.
  r.Register<ExplosionFlask>("ExplosionFlask")
      .Field<std::vector<engine::ParticleSystem*>, ExplosionFlask>(
          "_particlesHighlight", [](ExplosionFlask& e, std::vector<engine::ParticleSystem*> v) { e.SetParticlesHighlight(v); })
      .Field<std::vector<engine::ParticleSystem*>, ExplosionFlask>(
          "_particlesDark", [](ExplosionFlask& e, std::vector<engine::ParticleSystem*> v) { e.SetParticlesDark(v); });
}

}  // namespace game
