// An input action: its callbacks, enabling and disabling, and the phase machine that turns what its
// controls read each frame into started / performed / canceled.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/guard.hpp"
#include "engine/input/input_actions_internal.hpp"

namespace engine {

using detail::ControlReading;
using detail::EnabledActions;
using detail::ReadControl;

// Ids only count up, so an id kept after Unsubscribe does not remove a later subscriber. The
// callback sits behind a shared pointer so that the copy of the list made in Fire shares it and
// keeps it alive.
uint64_t InputAction::Callbacks::Subscribe(Callback callback) {
  uint64_t id = _next++;
  _entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
  return id;
}

void InputAction::Callbacks::Unsubscribe(uint64_t id) {
  std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType, bool initialStateCheck)
    : _map(map),
      _name(std::move(name)),
      _id(std::move(id)),
      _expectedControlType(std::move(expectedControlType)),
      _type(type),
      _initialStateCheck(initialStateCheck) {}

// Fire holds a lock on the life flag while a callback runs, so dropping this reference alone would
// leave the flag reading true. Clearing it first lets Fire see, when that callback returns, that
// the action is gone.
InputAction::~InputAction() {
  *_life = false;
  detail::ForgetEnabledAction(this);
}

std::vector<InputBinding> InputAction::Bindings() const {
  std::vector<InputBinding> out;
  for (size_t i : _bindingIndices) out.push_back(_map.Bindings()[i]);
  return out;
}

std::string InputAction::FullName() const { return _map.Name() + "/" + _name; }

void InputAction::CheckRead(ValueKind wanted) const {
  if (_kind == ValueKind::None || _kind == wanted) return;
  throw std::logic_error(fmt::format("InputAction '{}' has {} values; ReadValue<{}> cannot read them", FullName(),
                                     _kind == ValueKind::Float ? "float" : "Vector2",
                                     wanted == ValueKind::Float ? "float" : "Vector2"));
}

void InputAction::ResetState() {
  _floatValue = 0;
  _vectorValue = {};
  _held = _waitForRelease = false;
  _pressedThisFrame = _releasedThisFrame = _performedThisFrame = false;
}

void InputAction::Enable() {
  if (_enabled) return;
  _enabled = true;
  _phase = InputActionPhase::Waiting;
  ResetState();
  // Baseline: what the controls read now does not count as a change.
  bool held = false;
  for (auto& b : _bound) {
    if (b->composite) continue;
    ControlReading r = ReadControl(b->control);
    b->last = r.vec;
    b->lastFloat = r.value;
    held = held || r.held;
    if (_kind == ValueKind::Vector2 && _type == InputActionType::PassThrough && b.get() == _bound.front().get())
      _vectorValue = r.vec;
  }
  // With _initialStateCheck off, a key that is already down is ignored until it is let go. With it
  // on, _held is still false here, so the first Process sees a new press and a Value action fires
  // started and performed.
  if (held && !_initialStateCheck) _waitForRelease = true;
  EnabledActions().push_back({this, _life});
  detail::FollowCurrentWorld();
}

void InputAction::Disable() {
  if (!_enabled) return;
  bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
  // Unregistering and resetting come before the canceled callbacks, so those find the action
  // already out of the list with its values at zero. _enabled is cleared only after them, which
  // makes a nested Enable call return at once.
  detail::ForgetEnabledAction(this);
  ResetState();
  if (inProgress) {
    _phase = InputActionPhase::Canceled;
    Fire(InputActionPhase::Canceled, 0, {});
    if (!*_life) return;
  }
  _enabled = false;
  _phase = InputActionPhase::Disabled;
}

void InputAction::Fire(InputActionPhase phase, float f, Vector2 v) {
  Callbacks& list = phase == InputActionPhase::Started     ? started
                    : phase == InputActionPhase::Performed ? performed
                                                           : canceled;
  std::weak_ptr<bool> life = _life;
  // Callbacks may subscribe or unsubscribe while this runs. Looping over a copy keeps the
  // iteration valid: a callback added now waits for the next Fire, and one removed by an earlier
  // callback fails the id search below and is skipped.
  auto snapshot = list._entries;
  CallbackContext ctx{*this, phase, f, v};
  for (auto& e : snapshot) {
    auto alive = life.lock();
    if (!alive || !*alive) return;
    bool still = std::any_of(list._entries.begin(), list._entries.end(), [&](const auto& x) { return x.id == e.id; });
    if (still) Guarded([&] { (*e.fn)(ctx); });
  }
}

void InputAction::Process() {
  _pressedThisFrame = _releasedThisFrame = _performedThisFrame = false;
  // 1. read the bound controls
  float value = 0;
  Vector2 vec{};
  bool held = false, anyDown = false, changed = false;
  // Starting below zero lets the first binding win even when it reads zero. The comparison is
  // strict, so of two equally strong bindings the earlier one is kept.
  float bestMagnitude = -1;
  bool passThroughPicked = false;
  for (auto& b : _bound) {
    ControlReading r;
    if (b->composite) {
      ControlReading parts[4];
      for (int i = 0; i < 4; ++i) parts[i] = ReadControl(b->parts[i]);
      r.vec = {parts[3].value - parts[2].value, parts[0].value - parts[1].value};
      if (r.vec.x != 0 && r.vec.y != 0) r.vec = r.vec * (1.0f / r.vec.Magnitude());
      for (auto& p : parts) anyDown = anyDown || p.down;
    } else {
      r = ReadControl(b->control);
      held = held || r.held;
      anyDown = anyDown || r.down;
      value = std::max(value, r.value);
    }
    // A tap that starts and ends within one frame reads 0 before and after, so the value alone
    // would miss it; down and up make it count as a change.
    bool thisChanged = _kind == ValueKind::Vector2 ? !(r.vec == b->last) : r.value != b->lastFloat || r.down || r.up;
    changed = changed || thisChanged;
    if (_kind == ValueKind::Vector2) {
      if (_type == InputActionType::PassThrough) {
        if (thisChanged && !passThroughPicked) {
          vec = r.vec;
          passThroughPicked = true;
        }
      } else if (r.vec.Magnitude() > bestMagnitude) {
        bestMagnitude = r.vec.Magnitude();
        vec = r.vec;
      }
    }
    b->last = r.vec;
    b->lastFloat = r.value;
  }
  if (_kind == ValueKind::Vector2) {
    if (_type == InputActionType::PassThrough && !passThroughPicked) vec = _vectorValue;
    held = vec.Magnitude() >= _pressPoint;
    value = vec.Magnitude();
  }
  // While the old press lasts, Process leaves here with _held still false. On the frame of release
  // anyDown is dropped too, so letting go of that key produces neither a press nor a release.
  if (_waitForRelease) {
    if (held) return;  // a press from before the action was enabled
    _waitForRelease = false;
    anyDown = false;
  }

  // 2. new state
  const bool wasHeld = _held;
  const float oldValue = _kind == ValueKind::Vector2 ? _vectorValue.Magnitude() : _floatValue;
  const bool valueChanged = _kind == ValueKind::Vector2 ? !(vec == _vectorValue) : value != _floatValue;
  _pressedThisFrame = !wasHeld && (held || anyDown);
  // A tap inside one frame has wasHeld false, held false and anyDown true. It is therefore pressed
  // and released in the same frame, and both flags are set.
  _releasedThisFrame = (wasHeld || _pressedThisFrame) && !held;
  _held = held;
  _floatValue = _kind == ValueKind::Float ? value : 0;
  _vectorValue = _kind == ValueKind::Vector2 ? vec : Vector2{};

  // 3. callbacks, in order; each may disable or destroy this action
  // At most three phases a frame (started, performed, canceled); a fixed list keeps the frame free of
  // heap allocations.
  struct Phases {
    std::array<InputActionPhase, 3> items{};
    size_t count = 0;
    void push_back(InputActionPhase p) { items.at(count++) = p; }
    const InputActionPhase* begin() const { return items.data(); }
    const InputActionPhase* end() const { return items.data() + count; }
  } toFire;
  switch (_type) {
    case InputActionType::Button:
      if (_pressedThisFrame) {
        toFire.push_back(InputActionPhase::Started);
        if (_behavior != PressBehavior::ReleaseOnly) toFire.push_back(InputActionPhase::Performed);
      }
      // The press behavior decides what a release sends. A full tap gives started, performed,
      // canceled for PressOnly, started, performed for ReleaseOnly, and started, performed,
      // performed for the remaining behavior.
      if (_releasedThisFrame)
        toFire.push_back(_behavior == PressBehavior::PressOnly ? InputActionPhase::Canceled : InputActionPhase::Performed);
      break;
    case InputActionType::Value: {
      bool nowActuated = (_kind == ValueKind::Vector2 ? vec.Magnitude() : value) > 0;
      bool wasActuated = oldValue > 0;
      if (nowActuated && !wasActuated) {
        toFire.push_back(InputActionPhase::Started);
        toFire.push_back(InputActionPhase::Performed);
      } else if (nowActuated && valueChanged) {
        toFire.push_back(InputActionPhase::Performed);
      } else if (!nowActuated && (wasActuated || _pressedThisFrame)) {
        if (_pressedThisFrame && !wasActuated) {  // pressed and released within one frame
          toFire.push_back(InputActionPhase::Started);
          toFire.push_back(InputActionPhase::Performed);
        }
        toFire.push_back(InputActionPhase::Canceled);
      }
      break;
    }
    case InputActionType::PassThrough:
      // A raw change in one binding is not enough: the action's combined value or its pressed
      // state must change too. With two keys bound and one held, pressing the second changes
      // neither, so nothing fires.
      if (changed && (valueChanged || _pressedThisFrame || _releasedThisFrame)) toFire.push_back(InputActionPhase::Performed);
      break;
  }
  bool endsWaiting = _releasedThisFrame || (_type == InputActionType::Value && !(value > 0) && !(vec.Magnitude() > 0));
  std::weak_ptr<bool> life = _life;
  for (auto phase : toFire) {
    if (phase == InputActionPhase::Performed) _performedThisFrame = true;
    _phase = phase;
    bool cancel = phase == InputActionPhase::Canceled;
    Fire(phase, cancel ? 0 : _floatValue, cancel ? Vector2{} : _vectorValue);
    auto alive = life.lock();
    if (!alive || !*alive || !_enabled) return;
  }
  // A pass-through action stays in Performed after it has fired, so Disable later counts it as in
  // progress and fires canceled.
  if (endsWaiting && _type != InputActionType::PassThrough) _phase = InputActionPhase::Waiting;
}

}  // namespace engine
