#pragma once
// A headless animation state machine: named states with clip lengths, float parameters, Play and
// CrossFade driven by code, normalized time advancing in scaled game time, and animation events.
//   auto controller = std::make_shared<AnimatorController>();
//   controller->AddState({.name = "Idle", .length = 1})
//             .AddState({.name = "Hits", .length = 0.6f, .events = {{.functionName = "HitPlayEvent", .time = 0.3f}}})
//             .AddFloat("RunSpeed");
//   animator.SetController(controller);
//   animator.CrossFade("Hits", 0.1f);
// Nothing is skinned or drawn; the states, times and events are what code and tests read.
// Animators advance once per frame after OnFrameUpdate and before OnLateFrameUpdate, in creation
// order. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

struct AnimationEvent {
  std::string functionName;  // what receivers switch on, e.g. "HitPlayEvent"
  float time = 0;            // seconds into the clip
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  std::string stateName;  // the state's name (set as the state is added to its controller)
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1; must be above 0
  bool loop = true;  // a state that does not loop holds its last pose; its normalized time goes past 1
  float speed = 1;
  std::string speedParameter;  // a float parameter that multiplies `speed`; "" for none
  std::vector<AnimationEvent> events;
};

// The states and parameters that animators share. The first state added is the default one.
class AnimatorController {
 public:
  // Throws std::invalid_argument for an empty or repeated name or a length not above 0.
  AnimatorController& AddState(AnimatorState state);
  // Throws std::invalid_argument for an empty or repeated name.
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  // Throws std::invalid_argument for a state that does not exist.
  AnimatorController& SetDefaultState(std::string_view name);

  const AnimatorState* FindState(std::string_view name) const;
  const std::vector<AnimatorState>& States() const { return _states; }
  struct FloatParameter {
    std::string name;
    int id;
    float defaultValue;
  };
  const std::vector<FloatParameter>& Floats() const { return _floats; }
  int DefaultStateIndex() const { return _default; }

 private:
  std::vector<AnimatorState> _states;
  std::vector<FloatParameter> _floats;
  int _default = 0;
};

// A component on the animator's object that hears its animation events.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;

  // A stable identifier of a parameter or state name (the same text gives the same number).
  static int StringToHash(std::string_view name);

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Off: deactivating the object or disabling the animator returns it to its default state and
  // parameter values.
  bool keepStateOnDisable = false;

  // Starts in the controller's default state at time 0 with default parameter values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

  // Parameters by name or by StringToHash id. An unknown parameter is reported as a warning (and
  // reads as 0).
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;

  // Switches at once to the state from its start, ending any cross-fade; nothing when the state is
  // already current and no cross-fade runs. An unknown state is reported as a warning.
  void Play(std::string_view state);
  // The same, but always switches, at a normalized time (0 = start, 1 = one clip length in).
  void Play(std::string_view state, float normalizedTime);
  // Fades from the current state to `state` over `seconds` of animator time; the current state stays
  // current until the fade ends. 0 seconds switches at once. Nothing when `state` is already current
  // (without a fade) or already the fade's target. A new cross-fade during a fade replaces its target.
  void CrossFade(std::string_view state, float seconds);

  const std::string& CurrentStateName() const;  // "" without a controller
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  float NormalizedTime() const;                  // of the current state
  bool IsInTransition() const { return _next >= 0; }
  const std::string& NextStateName() const;      // the fade's target, "" when none
  float TransitionProgress() const;              // 0..1 during a fade, 0 otherwise

  // Advances by `seconds` of animator time (× speed) and raises the events passed on the way.
  // The frame loop calls it with the frame's (scaled or unscaled) delta time.
  void Update(float seconds);

  // Also hears every event, after the receivers on the object. Returns an id for Unsubscribe.
  uint64_t SubscribeEvent(std::function<void(const AnimationEvent&)> handler);
  void UnsubscribeEvent(uint64_t id);

  uint64_t CreationOrder() const { return _order; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  int FindStateIndex(std::string_view name, const char* caller) const;
  int FindFloat(int id) const;
  void Rebind();
  void SwitchTo(int state, float timeSeconds);
  float StateRate(int state) const;
  void CollectEvents(int state, float from, float to, std::vector<const AnimationEvent*>& out) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<float> _floats;
  int _current = -1;
  float _time = 0;  // seconds into the current state's clip
  int _next = -1;
  float _nextTime = 0;
  float _fadeDuration = 0;
  float _fadeElapsed = 0;
  struct Handler {
    uint64_t id;
    std::shared_ptr<std::function<void(const AnimationEvent&)>> fn;
  };
  std::vector<Handler> _handlers;
  uint64_t _nextHandlerId = 1;
  struct Scratch;
  std::vector<const AnimationEvent*> _scratchRaised;
  std::vector<Ref<Component>> _scratchReceivers;
  std::vector<Handler> _scratchHandlers;
  uint64_t _order;
};

}  // namespace engine
