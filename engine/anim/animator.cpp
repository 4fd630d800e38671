/*
 * Plays named states of a shared controller on a component and raises the animation events that
 * its clock passes. A controller is built by chained Add calls that throw on bad input, while an
 * animator asked for an unknown state or parameter logs a warning and carries on. Activation
 * enters the animator in the world's AnimatorSystem, whose UpdateEnd hook calls Update on it each
 * frame. Update first moves the clocks and any fade, collecting events on the way, and then
 * delivers them to sibling components and subscribed handlers. That code may destroy the animator
 * or swap its controller, so Update checks for both as it goes.
 */
#include "engine/anim/animator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// CurrentStateName and NextStateName return references, so the "no state" answer needs a string
// that outlives the call.
const std::string kNoName;
constexpr int kMaxEventsPerUpdate = 256;  // a tiny looping clip under a long frame

// Advances every live, active animator once per frame (a world service).
class AnimatorSystem final : public IWorldService {
 public:
  explicit AnimatorSystem(World& world) : _world(world) {
    _hook = world.AddPhaseHook(FramePhase::UpdateEnd, [this] { UpdateAll(); });
  }
  // The hook's lambda holds this system's address, so it must be gone before the system is.
  ~AnimatorSystem() override { _world.RemovePhaseHook(_hook); }

  // Keeps the list sorted by creation order, so animators update in that order however often they
  // are disabled and enabled. With orders 1, 4 and 7 listed, 5 goes in before 7. Adding one twice
  // does nothing.
  void Add(Animator& a) {
    if (std::find(_animators.begin(), _animators.end(), &a) != _animators.end()) return;
    auto at = std::lower_bound(_animators.begin(), _animators.end(), a.CreationOrder(),
                               [](const Animator* x, uint64_t o) { return x->CreationOrder() < o; });
    _animators.insert(at, &a);
  }
  void Remove(Animator& a) { std::erase(_animators, &a); }

 private:
  void UpdateAll() {
    const TimeState& t = _world.Time();
    // A snapshot, since an update may add or destroy animators; kept between frames for its capacity.
    _snapshot.assign(_animators.begin(), _animators.end());
    // An animator disabled earlier in this pass is still in the snapshot, hence the second check.
    // One added during the pass waits for the next frame.
    for (auto& ref : _snapshot)
      if (Animator* a = ref.TryGet(); a != nullptr && a->IsActiveAndEnabled())
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }

  World& _world;
  World::HookId _hook = 0;
  std::vector<Animator*> _animators;
  std::vector<Ref<Animator>> _snapshot;
};

uint64_t NextAnimatorOrder() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace

// ---- controller ----

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  if (state.name.empty()) throw std::invalid_argument("AnimatorController.AddState: a state needs a name");
  if (FindState(state.name) != nullptr)
    throw std::invalid_argument(fmt::format("AnimatorController.AddState: state '{}' exists already", state.name));
  // Written as a negation so that NaN is refused too. NormalizedTime and CollectEvents divide by
  // the length and rely on this check.
  if (!(state.length > 0))
    throw std::invalid_argument(
        fmt::format("AnimatorController.AddState: state '{}' has length {}; it must be above 0", state.name, state.length));
  for (AnimationEvent& e : state.events) e.stateName = state.name;  // raised as they stand, never copied
  _states.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  if (name.empty()) throw std::invalid_argument("AnimatorController.AddFloat: a parameter needs a name");
  for (auto& f : _floats)
    if (f.name == name)
      throw std::invalid_argument(fmt::format("AnimatorController.AddFloat: parameter '{}' exists already", name));
  // The id has to be taken before the name is moved away in the next statement.
  int id = Animator::StringToHash(name);
  _floats.push_back({std::move(name), id, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) {
      _default = static_cast<int>(i);
      return *this;
    }
  throw std::invalid_argument(fmt::format("AnimatorController.SetDefaultState: no state '{}'", name));
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (auto& s : _states)
    if (s.name == name) return &s;
  return nullptr;
}

// ---- animator ----

Animator::Animator() : _order(NextAnimatorOrder()) {}

// The system lists plain pointers, so an animator must leave the list before its memory goes.
// World and system may both be absent by then, and removing an unlisted animator has no effect.
Animator::~Animator() {
  if (World* w = World::TryCurrent())
    if (auto* system = w->TryGetService<AnimatorSystem>()) system->Remove(*this);
}

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // Without the cast, a negative char would be sign-extended and flip the upper 24 bits as well.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  Rebind();
}

// Returns to the default state at time 0, drops any fade and resets every parameter to its
// default. Event subscriptions stay. Without a controller or states, _current remains -1 and
// Update does nothing.
void Animator::Rebind() {
  _floats.clear();
  _current = _next = -1;
  _time = _nextTime = _fadeElapsed = _fadeDuration = 0;
  if (!_controller) return;
  // _floats runs parallel to the controller's parameter list, which is why an index from FindFloat
  // fits both. This holds as long as the controller gains no parameter after the bind.
  for (auto& f : _controller->Floats()) _floats.push_back(f.defaultValue);
  if (!_controller->States().empty()) _current = _controller->DefaultStateIndex();
}

int Animator::FindFloat(int id) const {
  if (!_controller) return -1;
  const auto& floats = _controller->Floats();
  for (size_t i = 0; i < floats.size(); ++i)
    if (floats[i].id == id) return static_cast<int>(i);
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = FindFloat(StringToHash(name));
  if (i < 0) {
    Log::Warning(fmt::format("Animator on '{}': parameter '{}' does not exist", Name(), name));
    return;
  }
  _floats[static_cast<size_t>(i)] = value;
}

void Animator::SetFloat(int id, float value) {
  int i = FindFloat(id);
  if (i < 0) {
    Log::Warning(fmt::format("Animator on '{}': no parameter has id {}", Name(), id));
    return;
  }
  _floats[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  int i = FindFloat(StringToHash(name));
  if (i < 0) {
    Log::Warning(fmt::format("Animator on '{}': parameter '{}' does not exist", Name(), name));
    return 0;
  }
  return _floats[static_cast<size_t>(i)];
}

float Animator::GetFloat(int id) const {
  int i = FindFloat(id);
  if (i < 0) {
    Log::Warning(fmt::format("Animator on '{}': no parameter has id {}", Name(), id));
    return 0;
  }
  return _floats[static_cast<size_t>(i)];
}

int Animator::FindStateIndex(std::string_view name, const char* caller) const {
  if (!_controller) {
    Log::Warning(fmt::format("Animator.{} on '{}': the animator has no controller", caller, Name()));
    return -1;
  }
  const auto& states = _controller->States();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  Log::Warning(fmt::format("Animator.{} on '{}': state '{}' could not be found", caller, Name(), name));
  return -1;
}

void Animator::SwitchTo(int state, float timeSeconds) {
  _current = state;
  _time = timeSeconds;
  _next = -1;
  _nextTime = _fadeElapsed = _fadeDuration = 0;
}

void Animator::Play(std::string_view state) {
  int i = FindStateIndex(state, "Play");
  // Repeating Play for the state already playing does not restart it, so it can be called every
  // frame. During a fade it does restart the current state and drops the fade.
  if (i < 0 || (i == _current && _next < 0)) return;
  SwitchTo(i, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  int i = FindStateIndex(state, "Play");
  if (i < 0) return;
  // Restarts even the current state. With a length of 2 s, 0.5 starts at 1 s, and events before
  // that point are not raised because Update collects from _time on.
  SwitchTo(i, normalizedTime * _controller->States()[static_cast<size_t>(i)].length);
}

void Animator::CrossFade(std::string_view state, float seconds) {
  int i = FindStateIndex(state, "CrossFade");
  if (i < 0) return;
  if (_next < 0 && i == _current) return;
  if (_next >= 0 && i == _next) return;
  // Without a positive duration, or with nothing to fade from, the switch is immediate.
  // TransitionProgress can thus divide by _fadeDuration whenever _next is set.
  if (!(seconds > 0) || _current < 0) {
    SwitchTo(i, 0);
    return;
  }
  // During a fade from A to B, a call for C drops B and starts a new fade from A.
  _next = i;
  _nextTime = 0;
  _fadeDuration = seconds;
  _fadeElapsed = 0;
}

const std::string& Animator::CurrentStateName() const {
  return _current < 0 ? kNoName : _controller->States()[static_cast<size_t>(_current)].name;
}

const std::string& Animator::NextStateName() const {
  return _next < 0 ? kNoName : _controller->States()[static_cast<size_t>(_next)].name;
}

float Animator::NormalizedTime() const {
  if (_current < 0) return 0;
  // Counts cycles and is not limited to 1, since Update lets _time run on: 1.25 s into a 0.5 s
  // clip gives 2.5.
  return _time / _controller->States()[static_cast<size_t>(_current)].length;
}

float Animator::TransitionProgress() const {
  if (_next < 0) return 0;
  return std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
}

float Animator::StateRate(int state) const {
  const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
  float rate = s.speed;
  if (!s.speedParameter.empty()) {
    int f = FindFloat(StringToHash(s.speedParameter));
    // A speed parameter the controller lacks counts as 1, leaving the state's own speed.
    rate *= f < 0 ? 1.0f : _floats[static_cast<size_t>(f)];
  }
  return rate;
}

// Events whose time lies in [from, to) of the clip's timeline (every cycle of a looping clip).
void Animator::CollectEvents(int state, float from, float to, std::vector<const AnimationEvent*>& out) const {
  // The range is empty when time stands still or runs backwards, so reverse playback raises no
  // events.
  if (!(to > from)) return;
  const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
  for (const auto& e : s.events) {
    float t = std::clamp(e.time, 0.0f, s.length);
    auto add = [&] { out.push_back(&e); };
    if (!s.loop) {
      if (t >= from && t < to) add();
      continue;
    }
    // cycles k with from <= k × length + t < to
    float k = std::ceil((from - t) / s.length);
    // For a 1 s clip with an event at 0.25, going from 0.9 to 2.3 starts at k = ceil(0.65) = 1 and
    // raises it at 1.25 and 2.25. An event exactly at `to` is left for the next update, which
    // starts there. The cap applies to each event separately.
    for (int n = 0; n < kMaxEventsPerUpdate; ++n, k += 1) {
      float at = k * s.length + t;
      if (at >= to) break;
      // Rounding in the division can give a cycle just before `from`, whose event the previous
      // update has already raised.
      if (at >= from) add();
    }
  }
}

// The lists an update fills, lent to it by its animator so that their room is kept from one update to
// the next; an update inside a handler of another borrows empty ones. Given back unless the handlers
// destroyed the animator.
struct Animator::Scratch {
  Animator& owner;
  Ref<Animator> self;
  std::vector<const AnimationEvent*> raised;
  std::vector<Ref<Component>> receivers;
  std::vector<Handler> handlers;
  explicit Scratch(Animator& a)
      : owner(a),
        self(&a),
        raised(std::move(a._scratchRaised)),
        receivers(std::move(a._scratchReceivers)),
        handlers(std::move(a._scratchHandlers)) {
    // The destructor hands this list back still filled, so it is emptied here.
    raised.clear();
  }
  ~Scratch() {
    // `owner` is a plain reference and must not be touched once the animator is destroyed.
    if (!self.IsAlive()) return;
    receivers.clear();
    // Drops the shares in the handler functions, so that an unsubscribed one is not kept alive
    // until the next update.
    handlers.clear();
    owner._scratchRaised = std::move(raised);
    owner._scratchReceivers = std::move(receivers);
    owner._scratchHandlers = std::move(handlers);
  }
};

void Animator::Update(float seconds) {
  // A negative speed passes and plays backwards; a zero, negative or NaN `seconds` does not.
  if (_current < 0 || !(seconds > 0) || speed == 0) return;
  const float dt = seconds * speed;
  // A handler may set another controller while `raised` still points into this one's states.
  const std::shared_ptr<const AnimatorController> controller = _controller;  // holds the events raised
  Scratch scratch(*this);
  std::vector<const AnimationEvent*>& raised = scratch.raised;
  float from = _time;
  _time += dt * StateRate(_current);
  CollectEvents(_current, from, _time, raised);
  if (_next >= 0) {
    from = _nextTime;
    _nextTime += dt * StateRate(_next);
    CollectEvents(_next, from, _nextTime, raised);
    // The absolute value lets a fade finish during reverse playback too.
    _fadeElapsed += std::fabs(dt);
    // a fade of 0.1 s ends on the fifth 0.02 s frame, whatever the rounding of the sum
    if (_fadeElapsed + 1e-5f * std::max(1.0f, _fadeDuration) >= _fadeDuration) SwitchTo(_next, _nextTime);
  }
  if (raised.empty()) return;

  const Ref<Animator>& self = scratch.self;
  for (const AnimationEvent* event : raised) {
    const AnimationEvent& e = *event;
    std::vector<Ref<Component>>& receivers = scratch.receivers;
    // Gathered anew for each event, so a component added by one event's code receives the next.
    // The list is complete before the first call because a receiver may change the object's
    // components.
    receivers.clear();
    for (const auto& c : GetGameObject().Components())
      if (dynamic_cast<IAnimationEventReceiver*>(c.get()) != nullptr) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      if (!self.IsAlive()) return;
      Component* c = r.TryGet();
      if (c == nullptr || !c->IsActiveAndEnabled()) continue;
      Guarded([&] { dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e); });
    }
    if (!self.IsAlive()) return;
    std::vector<Handler>& handlers = scratch.handlers;
    // The copies share the function objects, so a handler that unsubscribes itself does not
    // destroy the function it is running in.
    handlers.assign(_handlers.begin(), _handlers.end());
    for (auto& h : handlers) {
      if (!self.IsAlive()) return;
      // A handler removed by an earlier one for this same event is no longer called.
      bool subscribed = std::any_of(_handlers.begin(), _handlers.end(), [&](const Handler& x) { return x.id == h.id; });
      if (subscribed) Guarded([&] { (*h.fn)(e); });
    }
    if (!self.IsAlive()) return;
  }
}

uint64_t Animator::SubscribeEvent(std::function<void(const AnimationEvent&)> handler) {
  uint64_t id = _nextHandlerId++;
  _handlers.push_back({id, std::make_shared<std::function<void(const AnimationEvent&)>>(std::move(handler))});
  return id;
}

void Animator::UnsubscribeEvent(uint64_t id) {
  std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

void Animator::OnActivated() { World::Current().GetService<AnimatorSystem>().Add(*this); }

void Animator::OnDeactivated() {
  if (auto* system = World::Current().TryGetService<AnimatorSystem>()) system->Remove(*this);
  // Unless the state is kept, enabling the animator again starts from the default state with
  // default parameters.
  if (!keepStateOnDisable) Rebind();
}

}  // namespace engine
