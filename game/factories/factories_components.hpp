#pragma once
// Scene-file types of game/factories: the two factories, their pads and the grow-in effect; the
// fields every stand-still pad shares (for ZoneTrigger subclasses registered elsewhere).
#include "engine/scene/component_registry.hpp"
#include "engine/scene/engine_components.hpp"
#include "game/factories/factory_base.hpp"
#include "game/factories/zone_trigger.hpp"

namespace engine {
// A factory's output flask: {"ColorType": "Red", "FlaskRenderer": "<id>", "MaxPaint": 10, "Count": 0}.
template <>
struct FieldCodec<game::FactoryBase::ColorFlask> {
  struct Parsed {
    game::ColorType color = game::ColorType::Green;
    FieldCodec<Ref<Renderer>>::Parsed renderer;
    float maxPaint = 10, count = 0;
  };
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static game::FactoryBase::ColorFlask Resolve(const Parsed& p, const BuildContext& b);
};
}  // namespace engine

namespace game {

// `_layerMask`, `_playerData`, `_window`, `_ratioScale`, `_delay`, `_enterZoneClip`.
template <class T>
void AddZoneTriggerFields(engine::ComponentType& t) {
  t.Field("_layerMask", &T::SetLayerMask)
      .Field("_playerData", &T::SetPlayerData)
      .Field("_window", &T::SetWindow)
      .Field("_ratioScale", &T::SetRatioScale)
      .Field("_delay", &T::SetDelay)
      .Field("_enterZoneClip", &T::SetEnterZoneClip);
}

void RegisterFactoriesComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
