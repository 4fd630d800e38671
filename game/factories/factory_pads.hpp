#pragma once
// The pads of a factory, each a child of its factory's object:
//   GetFactoryPaint     hands the factory's output of one colour to the player's flask;
//   SetFactoryPaint     pours the player's flask into a mixed factory;
//   SetFactoryResource  hands carried items of the factory's kind to a production factory.
// Each finds its factory on the parent object at its first frame; without one it writes an error
// line once and its actions do nothing. Main thread only.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "game/factories/factory_base.hpp"
#include "game/factories/factory_mixed.hpp"
#include "game/factories/factory_production.hpp"
#include "game/factories/zone_trigger.hpp"

namespace game {

class GetFactoryPaint : public ZoneTrigger, public ITick {
 public:
  static constexpr float kRingSeconds = 2;

  void Tick() override;
  void SetColorType(ColorType color) { _colorType = color; }
  ColorType GetColorType() const { return _colorType; }
  void SetCircleBar(engine::SpriteRenderer* ring) { _circleBar = engine::Ref<engine::SpriteRenderer>(ring); }
  engine::SpriteRenderer* CircleBar() const { return _circleBar.TryGet(); }
  FactoryBase* Factory() const { return _factory.TryGet(); }
  float RingTimer() const { return _timer; }

 protected:
  void OnStart() override;
  void ActionStayTrigger() override;

 private:
  ColorType _colorType = ColorType::Green;
  engine::Ref<engine::SpriteRenderer> _circleBar;
  engine::Ref<FactoryBase> _factory;
  float _timer = 0;
};

class SetFactoryPaint : public ZoneTrigger {
 public:
  void SetSetPaintClip(std::shared_ptr<engine::AudioClip> clip) { _setPaintClip = std::move(clip); }
  void SetSpeedSetPaint(float paintPerSecond);  // at least 1
  FactoryMixed* Factory() const { return _factory.TryGet(); }

 protected:
  void OnStart() override;
  void ActionStayTrigger() override;

 private:
  std::shared_ptr<engine::AudioClip> _setPaintClip;
  float _speedSetPaint = 2;
  engine::Ref<FactoryMixed> _factory;
};

class SetFactoryResource : public ZoneTrigger {
 public:
  void SetTargetInputResource(engine::Transform* target) { _targetInputResource = engine::Ref<engine::Transform>(target); }
  void SetSetResorceClip(std::shared_ptr<engine::AudioClip> clip) { _setResorceClip = std::move(clip); }
  FactoryProduction* Factory() const { return _factory.TryGet(); }

 protected:
  void OnStart() override;
  void ActionStayTrigger() override;

 private:
  engine::Ref<engine::Transform> _targetInputResource;
  std::shared_ptr<engine::AudioClip> _setResorceClip;
  engine::Ref<FactoryProduction> _factory;
};

}  // namespace game
