#pragma once
// Zones in miniature on the factories' level (player, stack, flask, player data): an environment with
// a rescue object, zones built as a level file builds them (content first, editor values set, then the
// zone comes alive), paintable objects that only record their drop-in and can be painted on demand,
// tiles with a collider on the tile layer, and a buy window that opens a zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "game/player/uuid.hpp"
#include "game/zones/environment_controller.hpp"
#include "game/zones/tile.hpp"
#include "game/zones/window_buy_tile.hpp"
#include "game/zones/zone_controller.hpp"
#include "tests/game/factories/factories_fixture.hpp"

namespace game::testing {

inline constexpr int kTileLayer = 9;

// A paintable object that records each drop-in delay and is painted when the test says so.
class ProbeObject : public InteractionObject {
 public:
  void EnableObject(float delay) override { delays.push_back(delay); }
  void Finish() {
    _paints.clear();
    SetState(State::Production);
    Painted.Invoke();
  }
  std::vector<float> delays;
};

// Takes the camera lifts a paid window asks for.
class LiftProbe : public CachedBehaviour, public ISignal<CamLiftUp> {
 public:
  void ExecutionSignal(CamLiftUp arg) override { timers.push_back(arg.Timer); }
  std::vector<float> timers;
};

class ZonesFixture : public FactoriesFixture {
 protected:
  void SetUp() override {
    FactoriesFixture::SetUp();
    stack->SetFakeStack(MakeStackSlots(*player, 5));  // room for a price and one more
    auto& level = engine::GameObject::Create("Environment");
    environment = &level.AddComponent<EnvironmentController>();
    auto& rescueObject = engine::GameObject::Create("Rescue");
    rescue = &rescueObject.AddComponent<ProbeObject>();
    rescueObject.SetActive(false);  // hidden until the last zone has dissolved
    environment->SetRescueObject(rescue);
  }

  // A zone under the environment with `objects` paintable objects and `tiles` tiles, in that child
  // order; `extra` runs on the zone's object before it comes alive (more children, editor values).
  ZoneController& Zone(const std::string& name, bool start, int objects, int tiles = 1,
                       const std::function<void(engine::GameObject&)>& extra = {}) {
    auto& go = engine::GameObject::Create(name);
    go.SetActive(false);  // as a level file builds it: everything is set before the zone's creation
    go.GetTransform().SetParent(&environment->GetTransform());
    for (int i = 0; i < objects; ++i) {
      auto& child = engine::GameObject::Create(name + "Object" + std::to_string(i));
      child.GetTransform().SetParent(&go.GetTransform());
      child.AddComponent<ProbeObject>();
    }
    for (int i = 0; i < tiles; ++i) MakeTile(name + "Tile" + std::to_string(i), &go, {static_cast<float>(i) * 2, 0, 0});
    if (extra) extra(go);
    auto& zone = go.AddComponent<ZoneController>();
    zone.SetIsStartZone(start);
    go.SetActive(true);
    return zone;
  }

  // A 2 x 0.2 x 2 tile with its own renderer and a collider on the tile layer.
  Tile& MakeTile(const std::string& name, engine::GameObject* parent, engine::Vector3 at) {
    auto& go = engine::GameObject::Create(name);
    const bool wasActive = go.ActiveSelf();
    go.SetActive(false);
    if (parent != nullptr) go.GetTransform().SetParent(&parent->GetTransform());
    go.GetTransform().SetLocalPosition(at);
    go.SetLayer(kTileLayer);
    go.AddComponent<engine::BoxCollider>().size = {2, 0.2f, 2};
    auto& mesh = go.AddComponent<engine::MeshRenderer>();
    mesh.SetSharedMaterial(std::make_shared<engine::Material>("Ground"));
    auto& tile = go.AddComponent<Tile>();
    tile.SetRendererTile(&mesh);
    tile.SetSpeedAnim(4);
    go.SetActive(wasActive);
    return tile;
  }

  static ProbeObject& Object(ZoneController& zone, size_t i) { return static_cast<ProbeObject&>(*zone.Objects().at(i).TryGet()); }
  static float Fill(const Tile& tile, size_t renderer = 0) {
    return tile.Renderers().at(renderer).TryGet()->EffectiveFloat(0, "_Fill");
  }
  // What a paid buy window does to the zone it leads to.
  static void Open(ZoneController& zone) {
    zone.GetGameObject().SetActive(true);
    zone.EnabledObject();
  }
  // Runs frames until the zone has dissolved (at most `seconds`); the frames run.
  int StepUntilDissolved(ZoneController& zone, double seconds = 10) {
    int frames = 0;
    while (!zone.IsDissolved() && static_cast<double>(frames) * dt < seconds) {
      Step();
      ++frames;
    }
    return frames;
  }

  EnvironmentController* environment = nullptr;
  ProbeObject* rescue = nullptr;
};

}  // namespace game::testing
