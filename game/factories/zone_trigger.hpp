#pragma once
// ZoneTrigger: the stand-still pad. Its window grows while the player is inside; every `_delay`
// seconds of physics time, while the player is inside and does not touch the joystick, it runs the
// subclass's ActionStayTrigger. The cooldown counts down on every physics step the player spends
// inside (also while moving) and is never reset on entry or exit.
// Set-up: the editor values (SetLayerMask, SetPlayerData, SetWindow, SetRatioScale, SetDelay,
// SetEnterZoneClip) before the component is added to an active object, or SetWindow later (it then
// takes the window's scale at once). The pad needs a trigger collider on its object. Main thread only.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/player/player_data.hpp"

namespace game {

class ZoneTrigger : public CachedBehaviour, public ITickLate {
 public:
  static constexpr float kWindowEaseRate = 5;  // per second

  void TickLate() override;

  // Editor values.
  void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }
  void SetPlayerData(std::shared_ptr<PlayerData> data) { _playerData = std::move(data); }
  void SetWindow(engine::Transform* window);
  void SetRatioScale(float ratio) { _ratioScale = ratio; }
  void SetDelay(float seconds);  // at least 0, else std::invalid_argument
  void SetEnterZoneClip(std::shared_ptr<engine::AudioClip> clip) { _enterZoneClip = std::move(clip); }

  float Cooldown() const { return _cooldown; }
  engine::Vector3 DefaultScale() const { return _defaultScale; }
  engine::Vector3 TargetScale() const { return _targetScale; }
  engine::SpriteRenderer* SpriteWindow() const;
  const std::shared_ptr<PlayerData>& Data() const { return _playerData; }

 protected:
  void OnCreate() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerStaying(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;
  virtual void ActionStayTrigger() = 0;

  // The scale the window eases towards (a pad that hides itself sets zero).
  void SetTargetScale(engine::Vector3 scale) { _targetScale = scale; }

  // The shared player data; std::logic_error naming the pad when it is not set.
  PlayerData& RequireData() const;

 private:
  bool InMask(const engine::Collider& other) const;
  void TakeWindow();

  engine::LayerMask _layerMask = engine::LayerMask::Everything();
  std::shared_ptr<PlayerData> _playerData;
  engine::Ref<engine::Transform> _window;
  float _ratioScale = 1.2f;
  float _delay = 0.1f;
  std::shared_ptr<engine::AudioClip> _enterZoneClip;
  engine::Ref<engine::SpriteRenderer> _spriteWindow;
  engine::Vector3 _defaultScale = engine::Vector3::One();
  engine::Vector3 _targetScale = engine::Vector3::One();
  float _cooldown = 0;
  bool _createdPad = false;
};

}  // namespace game
