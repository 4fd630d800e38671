#pragma once
// FactoryBase: a paint factory. While it works (the subclass's Tick decides) every output flask
// gains `_deltaRecyclingCycle` paint over `_timeRecycling` seconds and each completed cycle uses
// `_consumption` of the input; the take pad draws `_speedRefillPlayer` per action through GetPaint.
// FactoryProduction (resources in) and FactoryMixed (two paints in) derive from it.
// The zone activates the factory and calls EnableObject; the spawn effect (or whoever brings the
// factory into view) calls EnableObjectFactory. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/player/paint_data.hpp"
#include "game/player/player_data.hpp"

namespace game {

// An effect a factory plays (the spawn and work effects); set in the editor.
class IFactoryFeedback {
 public:
  virtual ~IFactoryFeedback() = default;
  virtual void PlayFeedbacks() = 0;
  virtual void StopFeedbacks() = 0;
};

class FactoryBase : public CachedBehaviour {
 public:
  // One output flask of a factory.
  struct ColorFlask {
    game::ColorType ColorType = game::ColorType::Green;
    engine::Ref<engine::Renderer> FlaskRenderer;
    float MaxPaint = 10;
    float Count() const { return _count; }
    void SetCount(float value);  // clamped to 0..MaxPaint (NaN gives 0)
    float Fill() const;          // Count / MaxPaint in 0..1; 0 when MaxPaint is 0

   private:
    float _count = 0;
  };

  virtual void EnableObject() = 0;
  // A transfer to the player: the amount handed out, 0 when none can be.
  virtual float GetPaint(ColorType colorType) = 0;
  virtual void LoopCompleted() = 0;
  virtual void UpdateTextCount() = 0;
  virtual void RefillStorage() = 0;
  // Shows the objects hidden during the spawn and the counter text.
  void EnableObjectFactory();

  // Editor values.
  void SetPlayerData(std::shared_ptr<PlayerData> data) { _playerData = std::move(data); }
  void SetConsumption(int consumption);            // at least 1
  void SetDeltaRecyclingCycle(float paint);        // at least 0
  void SetTimeRecycling(float seconds);            // above 0
  void SetSpeedRefillPlayer(float paint);          // at least 0.1
  void SetFeedbacksSpawn(std::shared_ptr<IFactoryFeedback> f) { _feedbacksSpawn = std::move(f); }
  void SetFeedbacksWork(std::shared_ptr<IFactoryFeedback> f) { _feedbacksWork = std::move(f); }
  IFactoryFeedback* FeedbacksWork() const { return _feedbacksWork.get(); }
  void SetObjectsEnableAfterSpawn(std::vector<engine::GameObject*> objects);
  void SetRefillFlaskClip(std::shared_ptr<engine::AudioClip> clip) { _refillFlaskClip = std::move(clip); }

  int Consumption() const { return _consumption; }
  float RatioRefill() const { return _ratioRefill; }
  float Timer() const { return _timer; }
  bool IsWorkFactory() const { return _isWorkFactory; }
  float SpeedRefillPlayer() const { return _speedRefillPlayer; }

 protected:
  PlayerData& RequireData() const;
  // The shared part of EnableObject: new block, scale 0, objects hidden, "_FirstColor" of each
  // output, the refill rate and the cycle timer; the spawn effect plays last (by the caller).
  void EnableCommon(std::vector<ColorFlask>& outputs);
  void WriteFill(ColorFlask& flask);
  void WriteColor(ColorFlask& flask, engine::Color color);
  void RefillFlask(ColorFlask& flask);
  // Sets the work effect going or stops it.
  void SetWorking(bool working);
  // One working frame: RefillStorage, the timer, LoopCompleted when it runs out.
  void WorkStep();
  // Step 6 of a transfer on one output.
  float Transfer(ColorFlask& flask);
  void PlaySpawn();

  std::shared_ptr<PlayerData> _playerData;
  int _consumption = 1;
  float _deltaRecyclingCycle = 1;
  float _timeRecycling = 1;
  float _speedRefillPlayer = 1;
  std::shared_ptr<IFactoryFeedback> _feedbacksSpawn;
  std::shared_ptr<IFactoryFeedback> _feedbacksWork;
  std::vector<engine::Ref<engine::GameObject>> _objectsEnableAfterSpawn;
  std::shared_ptr<engine::AudioClip> _refillFlaskClip;
  float _ratioRefill = 0;
  bool _isWorkFactory = false;
  engine::MaterialPropertyBlock _propertyBlock;
  float _timer = 0;
};

}  // namespace game
