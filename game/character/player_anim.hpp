#pragma once
// PlayerAnim: the character's animator states and its tools. States "Idle", "Run", "GunColor"
// (painting) and "Hits" (harvesting; its clip raises the animation event "HitPlayEvent" at each
// blow), the float "RunSpeed"; the paint gun with its spray, and the sickle.
// The gun's spray takes the flask's display colour over its particles' lifetime, fading to alpha 0.1.
// Needs an Animator on its object; the gun, spray and sickle are editor values. Main thread only.
#include <memory>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"
#include "game/player/player_data.hpp"

namespace game {

class PlayerAnim : public engine::Component {
 public:
  static constexpr std::string_view kIdle = "Idle";
  static constexpr std::string_view kRun = "Run";
  static constexpr std::string_view kGunColor = "GunColor";
  static constexpr std::string_view kHits = "Hits";
  static constexpr std::string_view kHitEvent = "HitPlayEvent";
  static int RunSpeed();  // the animator's id of "RunSpeed"

  // The animator states and parameter the character uses (clip lengths of the headless model).
  static std::shared_ptr<engine::AnimatorController> MakeController();

  // Keeps the data and fetches the animator (std::logic_error naming the object without one).
  void Init(std::shared_ptr<PlayerData> data);
  void PlayAnimation(std::string_view name, float transition);
  void EnableGun();
  void DisableGun();
  void EnableSickle();
  void DisableSickle();
  void SetRunSpeedNormalized(float movementDirectionInput);

  // Editor values.
  void SetGun(engine::GameObject* gun) { _gun = engine::Ref<engine::GameObject>(gun); }
  void SetParticleGun(engine::ParticleSystem* spray) { _particleGun = engine::Ref<engine::ParticleSystem>(spray); }
  void SetSickle(engine::GameObject* sickle) { _sickle = engine::Ref<engine::GameObject>(sickle); }
  engine::GameObject* Gun() const { return _gun.TryGet(); }
  engine::ParticleSystem* ParticleGun() const { return _particleGun.TryGet(); }
  engine::GameObject* Sickle() const { return _sickle.TryGet(); }
  engine::Animator& GetAnimator() const { return *_animator; }

 private:
  engine::Ref<engine::GameObject> _gun;
  engine::Ref<engine::ParticleSystem> _particleGun;
  engine::Ref<engine::GameObject> _sickle;
  engine::Ref<engine::Animator> _animator;
  std::shared_ptr<PlayerData> _playerData;
};

}  // namespace game
