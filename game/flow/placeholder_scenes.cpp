/*
 * Fills a scene with the least the level flow needs; both builders ignore the scene argument and
 * create their objects through GameObject::Create.
 */
#include "game/flow/placeholder_scenes.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

void BuildLoaderScene(engine::Scene) {
  auto& camera = engine::GameObject::Create("LoaderCamera").AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(engine::Color{0, 0, 0, 1});
}

void BuildEmptyLevelScene(engine::Scene) { engine::GameObject::Create("Level"); }

}  // namespace game
