#pragma once
// FeedbackPlayer: a small sequence of feedback effects on an object: scale, move and text-fade steps,
// each with a delay and a duration in scaled game time, played together from the moment Play is
// called. Ended is raised once the last step has finished (a scene binds it, for example to return a
// pooled text to its pool).
//
//   player.AddStep({.kind = FeedbackStep::Kind::Move, .to = {0, 2, 0}, .duration = 0.8f});
//   player.AddStep({.kind = FeedbackStep::Kind::Fade, .from = {1}, .to = {0}, .delay = 0.4f, .duration = 0.4f});
//   player.Ended.Subscribe([&] { PoolManager::SetPool(go); });
//   player.Initialization();  // takes the object's rest pose (done by the first Play too)
//   player.PlayFeedbacks();
//
// Steps act on the player's own object (its Transform and the Text on it). Until the first step of a
// kind (the one with the least delay) begins, the object holds that step's `from`; once several steps
// of a kind have begun, the later in the list wins. The sequence lasts until its latest step ends
// (delay + duration). Play restarts a running sequence from its rest pose; Stop ends it where it
// stands, without Ended. Main thread only.
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"

namespace game {

struct FeedbackStep {
  enum class Kind {
    Scale,  // local scale from `from` to `to`
    Move,   // local position from rest + `from` to rest + `to`
    Fade,   // the Text's alpha from `from.x` to `to.x`
  };
  Kind kind = Kind::Scale;
  engine::Vector3 from{};
  engine::Vector3 to{};
  float delay = 0;     // seconds after Play
  float duration = 0;  // seconds; 0 jumps to `to`

  // {"kind": "Scale" | "Move" | "Fade", "from": [x, y, z], "to": [x, y, z], "delay": s, "duration": s}
  void Read(const engine::JsonReader& r);
};

class FeedbackPlayer : public CachedBehaviour, public ITick {
 public:
  engine::Event<> Ended;

  void AddStep(const FeedbackStep& step) { _steps.push_back(step); }
  void SetSteps(std::vector<FeedbackStep> steps) { _steps = std::move(steps); }
  const std::vector<FeedbackStep>& Steps() const { return _steps; }

  // Takes the object's rest pose (local position and scale) that Move and replays start from.
  void Initialization();
  void PlayFeedbacks();
  void StopFeedbacks();
  bool IsPlaying() const { return _playing; }
  float TotalDuration() const;

  void Tick() override;

 protected:
  void OnDeactivated() override;

 private:
  void Apply(float elapsed);

  std::vector<FeedbackStep> _steps;
  bool _initialized = false;
  bool _playing = false;
  float _elapsed = 0;
  engine::Vector3 _restPosition{};
  engine::Vector3 _restScale = engine::Vector3::One();
};

}  // namespace game
