#include "engine/input/input.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

struct ButtonState {
  bool held = false, down = false, up = false;
};

struct InputState {
  // Room for a frame's usual events and touches, taken once, so that play allocates nothing here
  // (the two event lists trade their room as each frame swaps them).
  static constexpr size_t kEventsAtOnce = 64;
  static constexpr size_t kTouchesAtOnce = 10;
  InputState() {
    touches.reserve(kTouchesAtOnce);
    pending.reserve(kEventsAtOnce);
    processing.reserve(kEventsAtOnce);
    waiting.reserve(kTouchesAtOnce);
  }
  std::array<ButtonState, kKeyCodeLimit> keys{};
  ButtonState mouse;
  PointerPosition mousePosition;
  std::vector<Touch> touches;
  std::vector<InputEvent> pending;
  std::vector<InputEvent> processing;  // this frame's events; kept so that a steady frame allocates nothing
  std::vector<int> waiting;  // NewFrame's pointers whose later events wait, so their order is kept
};

InputState& State() {
  static InputState state;
  return state;
}

const ButtonState* KeyState(KeyCode key) {
  int v = static_cast<int>(key);
  if (v <= 0 || v >= kKeyCodeLimit) return nullptr;
  return &State().keys[static_cast<size_t>(v)];
}

void Press(ButtonState& b) {
  if (b.held) return;  // a repeated press of a held key is no new press
  b.held = b.down = true;
}

void Release(ButtonState& b) {
  if (!b.held) return;
  b.held = false;
  b.up = true;
}

Touch* FindTouch(int id) {
  auto& touches = State().touches;
  auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  return it == touches.end() ? nullptr : &*it;
}

// Applies one pointer event; false when it must wait for the next frame (the pointer already
// began or ended this frame, and a second phase change would hide the first).
bool ApplyPointer(const InputEvent& e) {
  auto& s = State();
  Touch* touch = FindTouch(e.pointerId);
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (touch != nullptr && touch->phase == TouchPhase::Ended) return false;
      if (touch != nullptr) return ApplyPointer(InputEvent::PointerMove(e.position, e.pointerId));
      s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
      if (e.pointerId == 0) {
        s.mousePosition = e.position;
        Press(s.mouse);
      }
      return true;
    case InputEvent::Type::PointerMove:
      if (e.pointerId == 0) s.mousePosition = e.position;  // the mouse moves without a press too
      if (touch == nullptr || touch->phase == TouchPhase::Ended) return true;
      touch->deltaPosition.x += e.position.x - touch->position.x;
      touch->deltaPosition.y += e.position.y - touch->position.y;
      touch->position = e.position;
      if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      return true;
    case InputEvent::Type::PointerUp:
      if (touch == nullptr || touch->phase == TouchPhase::Ended) return true;
      if (touch->phase == TouchPhase::Began) return false;
      touch->deltaPosition.x += e.position.x - touch->position.x;
      touch->deltaPosition.y += e.position.y - touch->position.y;
      touch->position = e.position;
      touch->phase = TouchPhase::Ended;
      if (e.pointerId == 0) {
        s.mousePosition = e.position;
        Release(s.mouse);
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  const auto* k = KeyState(key);
  return k != nullptr && k->down;
}
bool Input::GetKey(KeyCode key) {
  const auto* k = KeyState(key);
  return k != nullptr && k->held;
}
bool Input::GetKeyUp(KeyCode key) {
  const auto* k = KeyState(key);
  return k != nullptr && k->up;
}

bool Input::AnyKeyDown() {
  const auto& s = State();
  return s.mouse.down ||
         std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& b) { return b.down; }) ||
         std::any_of(s.touches.begin(), s.touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

PointerPosition Input::MousePosition() { return State().mousePosition; }
bool Input::GetMouseButton(int button) { return button == 0 && State().mouse.held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().mouse.down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().mouse.up; }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

const Touch& Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw std::out_of_range(fmt::format("Input.GetTouch({}): there are {} touches", index, touches.size()));
  return touches[static_cast<size_t>(index)];
}

void Input::Inject(const InputEvent& event) {
  bool isKey = event.type == InputEvent::Type::KeyDown || event.type == InputEvent::Type::KeyUp;
  if (isKey && KeyState(event.key) == nullptr) {
    Log::Warning(
        fmt::format("Input: ignored an event for key code {}, which is no key", static_cast<int>(event.key)));
    return;
  }
  State().pending.push_back(event);
}

void Input::NewFrame() {
  auto& s = State();
  for (auto& k : s.keys) k.down = k.up = false;
  s.mouse.down = s.mouse.up = false;
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<InputEvent>& events = s.processing;
  events.clear();
  events.swap(s.pending);
  std::vector<int>& waiting = s.waiting;
  waiting.clear();
  for (const auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::KeyDown:
        Press(s.keys[static_cast<size_t>(e.key)]);
        break;
      case InputEvent::Type::KeyUp:
        Release(s.keys[static_cast<size_t>(e.key)]);
        break;
      default:
        if (std::find(waiting.begin(), waiting.end(), e.pointerId) != waiting.end() || !ApplyPointer(e)) {
          waiting.push_back(e.pointerId);
          s.pending.push_back(e);
        }
        break;
    }
  }
}

void Input::Reset() { State() = InputState{}; }

namespace {
// This frame's keys, pointer and touches and the events waiting go with the run.
const bool kForgottenWithTheRun = OnResetRunState([] { Input::Reset(); });
}  // namespace

}  // namespace engine
