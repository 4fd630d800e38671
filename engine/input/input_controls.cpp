// Control paths and key names, and what each control reads in this frame.
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "engine/input/input.hpp"
#include "engine/input/input_actions_internal.hpp"

namespace engine::detail {

namespace {

// State kept between frames, since the mouse delta and the primary touch both depend on what the
// frame before held. RefreshControls updates it and ReadControl only reads it.
struct DeviceState {
  bool hasPrimary = false;
  // Means something only while hasPrimary is true: the end of a touch leaves the old id here.
  int primaryId = -1;
  bool touchHeld = false, touchDown = false, touchUp = false;
  Vector2 touchPosition{}, touchDelta{};
  Vector2 mousePosition{}, previousMouse{};
  bool mouseSeen = false;
  int frame = -1;
};

DeviceState& Devices() {
  static DeviceState state;
  return state;
}

Vector2 ToVector(PointerPosition p) { return {p.x, p.y}; }

}  // namespace

// Takes this frame's touches: the primary touch begins when a finger goes down with no other
// finger down, and ends with that finger.
void RefreshControls() {
  DeviceState& d = Devices();
  // Down, up and delta belong to one frame and are cleared first; touchHeld and touchPosition
  // carry over, so the last position can still be read after release.
  d.touchDown = d.touchUp = false;
  d.touchDelta = {};
  const int count = Input::TouchCount();
  if (d.hasPrimary) {
    const Touch* mine = nullptr;
    for (int i = 0; i < count; ++i)
      if (Input::GetTouch(i).fingerId == d.primaryId) mine = &Input::GetTouch(i);
    // A finger missing from the list counts as released even without an Ended phase, or touchHeld
    // would stay true. Its last position is then kept and the delta stays zero.
    if (mine == nullptr || mine->phase == TouchPhase::Ended) {
      d.hasPrimary = false;
      d.touchHeld = false;
      d.touchUp = true;
      if (mine != nullptr) {
        d.touchPosition = ToVector(mine->position);
        d.touchDelta = ToVector(mine->deltaPosition);
      }
    } else {
      d.touchPosition = ToVector(mine->position);
      d.touchDelta = ToVector(mine->deltaPosition);
    }
  } else if (count > 0 && !d.touchUp) {
    // One finger from an earlier frame blocks a new primary touch, so when the first of two
    // fingers lifts, the other does not take over. Of several that begin together, the first in
    // the list is taken.
    bool allNew = true;
    for (int i = 0; i < count; ++i)
      if (Input::GetTouch(i).phase != TouchPhase::Began) allNew = false;
    if (allNew) {
      const Touch& t = Input::GetTouch(0);
      d.hasPrimary = true;
      d.primaryId = t.fingerId;
      d.touchHeld = d.touchDown = true;
      d.touchPosition = ToVector(t.position);
    }
  }
  Vector2 mouse = ToVector(Input::MousePosition());
  // The first refresh compares the mouse with itself: first seen at (500, 300) it gives a delta of
  // zero, not a jump from the origin. A move to (510, 300) then gives (10, 0).
  d.previousMouse = d.mouseSeen ? d.mousePosition : mouse;
  d.mousePosition = mouse;
  d.mouseSeen = true;
}

// A held touch is dropped without a touchUp, and clearing mouseSeen makes the next mouse delta
// zero.
void ResetControls() { Devices() = DeviceState{}; }

// Presses fill the flags and value and leave vec zero; positions and deltas fill only vec. A
// control with source None reads as all zero.
ControlReading ReadControl(const InputControl& c) {
  const DeviceState& d = Devices();
  ControlReading r;
  switch (c.source) {
    case ControlSource::None: break;
    case ControlSource::Key:
      r.held = Input::GetKey(c.key);
      r.down = Input::GetKeyDown(c.key);
      r.up = Input::GetKeyUp(c.key);
      break;
    case ControlSource::AnyKey:
      // Starts at 1 to leave out KeyCode::None. The keys are merged, so letting go of A while B is
      // held gives both up and held.
      for (int k = 1; k < kKeyCodeLimit; ++k) {
        auto key = static_cast<KeyCode>(k);
        r.held = r.held || Input::GetKey(key);
        r.down = r.down || Input::GetKeyDown(key);
        r.up = r.up || Input::GetKeyUp(key);
      }
      break;
    case ControlSource::MouseButton:
      r.held = Input::GetMouseButton(0);
      r.down = Input::GetMouseButtonDown(0);
      r.up = Input::GetMouseButtonUp(0);
      break;
    case ControlSource::TouchPress:
      r.held = d.touchHeld;
      r.down = d.touchDown;
      r.up = d.touchUp;
      break;
    case ControlSource::MousePosition: r.vec = d.mousePosition; break;
    case ControlSource::MouseDelta: r.vec = d.mousePosition - d.previousMouse; break;
    case ControlSource::TouchPosition: r.vec = d.touchPosition; break;
    case ControlSource::TouchDelta: r.vec = d.touchDelta; break;
  }
  // In the frame a touch ends, the value is already 0 while up is true.
  r.value = r.held ? 1.0f : 0.0f;
  return r;
}

std::string LowerText(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

bool SameText(std::string_view a, std::string_view b) { return LowerText(a) == LowerText(b); }

std::string StripBraces(std::string_view id) {
  // Only a full pair is removed: "{AB-1}" becomes "ab-1", while "{ab" keeps its brace.
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') id = id.substr(1, id.size() - 2);
  return LowerText(id);
}

namespace {

// Expects lower-case text. Letters and digits need no table because their KeyCode values are their
// ASCII codes.
std::optional<KeyCode> KeyFromName(std::string name) {
  static const std::pair<const char*, KeyCode> kNames[] = {
      {"escape", KeyCode::Escape},       {"space", KeyCode::Space},           {"enter", KeyCode::Return},
      {"return", KeyCode::Return},       {"tab", KeyCode::Tab},               {"backspace", KeyCode::Backspace},
      {"delete", KeyCode::Delete},       {"uparrow", KeyCode::UpArrow},       {"downarrow", KeyCode::DownArrow},
      {"leftarrow", KeyCode::LeftArrow}, {"rightarrow", KeyCode::RightArrow}, {"leftshift", KeyCode::LeftShift},
      {"rightshift", KeyCode::RightShift}, {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
      {"leftalt", KeyCode::LeftAlt},     {"rightalt", KeyCode::RightAlt},
  };
  for (auto& [n, k] : kNames)
    if (name == n) return k;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<KeyCode>(name[0]);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<KeyCode>(name[0]);
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // "f5" gives F1 + 4, which is F5; "f0", "f13" and "f5x" are refused. A lone "f" was already
    // taken as the letter.
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return std::nullopt;
}

}  // namespace

InputControl ResolveControlPath(std::string_view path) {
  InputControl c;
  std::string p = LowerText(path);
  auto slash = p.find('/');
  // The order matters: once the front is known to be '<', the slash is at index 1 or later and
  // p[slash - 1] is valid.
  if (p.empty() || p.front() != '<' || slash == std::string::npos || p[slash - 1] != '>') return c;
  std::string device = p.substr(1, slash - 2);
  std::string control = p.substr(slash + 1);
  if (device == "keyboard") {
    if (control == "anykey") {
      c.source = ControlSource::AnyKey;
    } else if (control.size() == 4 && control.starts_with("#(") && control.back() == ')') {
      // The form "#(a)" names a key by its character, at index 2. Anything but a letter or digit
      // leaves the source None.
      if (auto k = KeyFromName(std::string(1, control[2]))) {
        c.source = ControlSource::Key;
        c.key = *k;
      }
    } else if (auto k = KeyFromName(control)) {
      c.source = ControlSource::Key;
      c.key = *k;
    }
    return c;
  }
  // Drops the 13 characters of the prefix, so "primarytouch/position" and plain "position" mean
  // the same control.
  if (device == "touchscreen" && control.starts_with("primarytouch/")) control = control.substr(13);
  bool touch = device == "touchscreen", mouse = device == "mouse" || device == "pointer";
  if (!touch && !mouse) return c;
  if (control == "press" || (mouse && control == "leftbutton"))
    c.source = touch ? ControlSource::TouchPress : ControlSource::MouseButton;
  else if (control == "position") c.source = touch ? ControlSource::TouchPosition : ControlSource::MousePosition;
  else if (control == "delta") c.source = touch ? ControlSource::TouchDelta : ControlSource::MouseDelta;
  return c;
}

}  // namespace engine::detail
