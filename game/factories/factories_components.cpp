/*
 * Connects scene-file fields to setters. The flask codec works in two steps: Parse turns JSON into
 * plain values plus a still unresolved renderer, and Resolve builds the real flask once a
 * BuildContext is there to look the renderer up. The registration function then lists each
 * component's fields, with the fields common to both factories and those common to the three pads
 * added by shared templates.
 */
#include "game/factories/factories_components.hpp"

#include "game/factories/factory_grow_in.hpp"
#include "game/factories/factory_mixed.hpp"
#include "game/factories/factory_pads.hpp"
#include "game/factories/factory_production.hpp"
#include "game/factories/factory_work_smoke.hpp"

namespace engine {

// A key that is left out keeps the default from Parsed: {"Count": 4} gives a green flask holding 4
// of 10. An unknown key is reported through Fail instead of being ignored, so a misspelt name
// shows up.
FieldCodec<game::FactoryBase::ColorFlask>::Parsed FieldCodec<game::FactoryBase::ColorFlask>::Parse(const JsonReader& r,
                                                                                                  const ParseContext& c) {
  if (!r.Value().is_object()) r.FailExpected("object");
  Parsed p;
  for (auto it = r.Value().begin(); it != r.Value().end(); ++it) {
    JsonReader f = r.Member(it.key());
    if (it.key() == "ColorType") p.color = FieldCodec<game::ColorType>::Parse(f, c);
    else if (it.key() == "FlaskRenderer") p.renderer = FieldCodec<Ref<Renderer>>::Parse(f, c);
    else if (it.key() == "MaxPaint") f.Read(p.maxPaint);
    else if (it.key() == "Count") f.Read(p.count);
    else f.Fail("unknown field (ColorType, FlaskRenderer, MaxPaint, Count)");
  }
  return p;
}

game::FactoryBase::ColorFlask FieldCodec<game::FactoryBase::ColorFlask>::Resolve(const Parsed& p, const BuildContext& b) {
  game::FactoryBase::ColorFlask flask;
  flask.ColorType = p.color;
  flask.FlaskRenderer = FieldCodec<Ref<Renderer>>::Resolve(p.renderer, b);
  flask.MaxPaint = p.maxPaint;
  // MaxPaint has to be assigned first, because SetCount clamps to the capacity of that moment.
  // With MaxPaint 20 and Count 15, the opposite order would clamp the count to the default
  // capacity of 10.
  flask.SetCount(p.count);
  return flask;
}

}  // namespace engine

namespace game {

namespace {
// T is the concrete factory, so the inherited setters are registered against the type being built.
// The fields given as lambdas spell out their value type, which cannot be deduced from a lambda.
template <class T>
void AddFactoryFields(engine::ComponentType& t) {
  // `_feedbacksSpawn` names a FactoryGrowIn, but the factory stores the adapter from Feedback().
  // Without a grow-in the effect is null and PlaySpawn does nothing, so the scale stays at the 0
  // set by EnableCommon until other code changes it.
  t.Field("_playerData", &T::SetPlayerData)
      .Field("_consumption", &T::SetConsumption)
      .Field("_deltaRecyclingCycle", &T::SetDeltaRecyclingCycle)
      .Field("_timeRecycling", &T::SetTimeRecycling)
      .Field("_speedRefillPlayer", &T::SetSpeedRefillPlayer)
      .template Field<FactoryGrowIn*, T>("_feedbacksSpawn",
                                         [](T& f, FactoryGrowIn* g) { f.SetFeedbacksSpawn(g ? g->Feedback() : nullptr); })
      .template Field<engine::ParticleSystem*, T>("_feedbacksWork",
                                                  [](T& f, engine::ParticleSystem* smoke) {
                                                    // The scene gives a particle system while the
                                                    // factory expects an IFactoryFeedback, hence the
                                                    // wrapper, which the factory holds. A null stays
                                                    // null, which SetWorking checks for.
                                                    f.SetFeedbacksWork(smoke ? std::make_shared<FactoryWorkSmoke>(*smoke) : nullptr);
                                                  })
      .Field("_objectsEnableAfterSpawn", &T::SetObjectsEnableAfterSpawn)
      .Field("_refillFlaskClip", &T::SetRefillFlaskClip);
}
}  // namespace

// The strings are the keys used in scene files: a setter can be renamed freely, but changing a
// string breaks the scenes that use it.
void RegisterFactoriesComponents(engine::ComponentRegistry& r) {
  auto& production = r.Register<FactoryProduction>("FactoryProduction");
  AddFactoryFields<FactoryProduction>(production);
  production.Field("_resourceInput", &FactoryProduction::SetResourceInput)
      .Field("_colorOutput", &FactoryProduction::SetColorOutput)
      .Field("_maxResource", &FactoryProduction::SetMaxResource)
      .Field("_tmpCounter", &FactoryProduction::SetTmpCounter);

  auto& mixed = r.Register<FactoryMixed>("FactoryMixed");
  AddFactoryFields<FactoryMixed>(mixed);
  // Splits the array for the two-argument setter. Order matters: paint of the first colour goes to
  // the first store and its text, the second colour to the other.
  mixed.Field<std::array<ColorType, 2>, FactoryMixed>("_inputColorType",
                                                      [](FactoryMixed& f, std::array<ColorType, 2> c) { f.SetInputColorType(c[0], c[1]); })
      .Field("_colorOutput", &FactoryMixed::SetColorOutput)
      .Field<engine::Text*, FactoryMixed>("_tmpPaintFirst", [](FactoryMixed& f, engine::Text* t) { f.SetTmpPaintFirst(t); })
      .Field<engine::Text*, FactoryMixed>("_tmpPaintSecond", [](FactoryMixed& f, engine::Text* t) { f.SetTmpPaintSecond(t); });

  auto& take = r.Register<GetFactoryPaint>("GetFactoryPaint");
  AddZoneTriggerFields<GetFactoryPaint>(take);
  take.Field("_colorType", &GetFactoryPaint::SetColorType).Field("_circleBar", &GetFactoryPaint::SetCircleBar);

  auto& pour = r.Register<SetFactoryPaint>("SetFactoryPaint");
  AddZoneTriggerFields<SetFactoryPaint>(pour);
  pour.Field("_setPaintClip", &SetFactoryPaint::SetSetPaintClip).Field("_speedSetPaint", &SetFactoryPaint::SetSpeedSetPaint);

  auto& feed = r.Register<SetFactoryResource>("SetFactoryResource");
  AddZoneTriggerFields<SetFactoryResource>(feed);
  feed.Field("_targetInputResource", &SetFactoryResource::SetTargetInputResource)
      .Field("_setResorceClip", &SetFactoryResource::SetSetResorceClip);

  // `_targetScale` writes the same member that OnCreate fills from the object's scale, so
  // whichever runs later decides the final size.
  r.Register<FactoryGrowIn>("FactoryGrowIn")
      .Field("_duration", &FactoryGrowIn::SetDuration)
      .Field("_targetScale", &FactoryGrowIn::SetTargetScale);
}

}  // namespace game
