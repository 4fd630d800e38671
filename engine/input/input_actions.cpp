/*
 * Turns a JSON description of input actions into objects that watch keys, mouse and touch, and
 * calls their subscribers as the readings change. Loading resolves binding paths to controls; a
 * path with no match is logged and binds to nothing, while malformed fields throw
 * InputActionError. Enabling an action puts it in one shared list and asks the current world for
 * the service that hooks the input phase. An update refreshes the device state first, then goes
 * through a snapshot of that list, where each action still enabled reads its controls and fires
 * started, performed and canceled. Callbacks may disable or destroy actions midway, so the loops
 * check a shared life flag before going on.
 */
#include "engine/input/input_actions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/guard.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace engine {

// ---------------------------------------------------------------------------------------------
// [SECTION] controls and their per-frame state

enum class Source { None, Key, AnyKey, MouseButton, MousePosition, MouseDelta, TouchPress, TouchPosition, TouchDelta };

namespace detail {
// One resolved control. The key field has a meaning only when source is Key. Source::None reads as
// released and zero, which is also the state of a composite part that no binding has filled.
struct InputControl {
  Source source = Source::None;
  KeyCode key = KeyCode::None;
  // These four sources fill Reading::vec; the button sources fill held, down and up. Loading uses
  // the answer to fix the value kind of an action and to turn away a position or delta offered as
  // a composite part.
  bool IsVector() const {
    return source == Source::MousePosition || source == Source::MouseDelta || source == Source::TouchPosition ||
           source == Source::TouchDelta;
  }
};

// The reading side of one binding: either control or parts is used, as composite says. The order
// of parts is relied on in two places, the part names matched in FromJson and the subtraction in
// Process, so both must change together.
struct InputBound {
  bool composite = false;
  InputControl control;   // a single control
  InputControl parts[4];  // composite: up, down, left, right
  Vector2 last{};       // the value read at the previous update (pass-through change detection)
  // The button counterpart of last. A composite leaves it at 0, since it reports through its
  // vector alone.
  float lastFloat = 0;
};
}  // namespace detail

using detail::InputBound;
using detail::InputControl;

namespace {

// One control's state for this frame. For vector sources only vec is filled, and value, held, down
// and up stay at their defaults.
struct Reading {
  float value = 0;
  bool held = false, down = false, up = false;
  Vector2 vec{};
};

// Touch and mouse state carried from one update to the next. primaryId counts only while
// hasPrimary is set. touchHeld lasts across frames, while touchDown, touchUp and touchDelta are
// cleared at the start of a refresh. touchPosition keeps its last value after the finger lifts.
struct DeviceState {
  bool hasPrimary = false;
  int primaryId = -1;
  bool touchHeld = false, touchDown = false, touchUp = false;
  Vector2 touchPosition{}, touchDelta{};
  Vector2 mousePosition{}, previousMouse{};
  bool mouseSeen = false;
  int frame = -1;
};

// A function-local static is built on first use, so the state can be reached whatever order the
// static initializers run in.
DeviceState& Devices() {
  static DeviceState state;
  return state;
}

Vector2 ToVector(PointerPosition p) { return {p.x, p.y}; }

// Takes this frame's touches: the primary touch begins when a finger goes down with no other
// finger down, and ends with that finger.
void RefreshDevices() {
  // Has to run before the controls are read, and once per frame: a call clears the touch edges and
  // moves the mouse baseline, so after a second call in the same frame the mouse delta would be
  // zero.
  DeviceState& d = Devices();
  d.touchDown = d.touchUp = false;
  d.touchDelta = {};
  const int count = Input::TouchCount();
  if (d.hasPrimary) {
    const Touch* mine = nullptr;
    for (int i = 0; i < count; ++i)
      if (Input::GetTouch(i).fingerId == d.primaryId) mine = &Input::GetTouch(i);
    // A primary finger that is no longer listed counts as lifted, just like one whose phase is
    // Ended. Without the null case touchHeld would stay set for good; the position then keeps its
    // last known value.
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
    // If the primary finger lifts while another stays down, that other one is not in its Began
    // phase, so it is not promoted. A new primary is chosen only in a frame where all listed
    // touches have just begun; the first in the list is taken, with a delta of zero.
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
  // The first refresh has no earlier position, so the current one is used and the delta is zero
  // instead of a jump from the origin. With x at 100 and then 130, the deltas are 0 and 30.
  d.previousMouse = d.mouseSeen ? d.mousePosition : mouse;
  d.mousePosition = mouse;
  d.mouseSeen = true;
}

// Keys and mouse buttons are asked from Input directly, while touch and pointer vectors come from
// the state stored by RefreshDevices. Reading changes nothing, so several actions can read the
// same control in one frame and see the same result.
Reading Read(const InputControl& c) {
  const DeviceState& d = Devices();
  Reading r;
  switch (c.source) {
    case Source::None: break;
    case Source::Key:
      r.held = Input::GetKey(c.key);
      r.down = Input::GetKeyDown(c.key);
      r.up = Input::GetKeyUp(c.key);
      break;
    case Source::AnyKey:
      // The edges of the keys are combined with or, so pressing a second key while the first is
      // held gives held and down together. Process then sees no new press, because its own _held
      // was already true.
      for (int k = 1; k < kKeyCodeLimit; ++k) {
        auto key = static_cast<KeyCode>(k);
        r.held = r.held || Input::GetKey(key);
        r.down = r.down || Input::GetKeyDown(key);
        r.up = r.up || Input::GetKeyUp(key);
      }
      break;
    case Source::MouseButton:
      r.held = Input::GetMouseButton(0);
      r.down = Input::GetMouseButtonDown(0);
      r.up = Input::GetMouseButtonUp(0);
      break;
    case Source::TouchPress:
      r.held = d.touchHeld;
      r.down = d.touchDown;
      r.up = d.touchUp;
      break;
    case Source::MousePosition: r.vec = d.mousePosition; break;
    case Source::MouseDelta: r.vec = d.mousePosition - d.previousMouse; break;
    case Source::TouchPosition: r.vec = d.touchPosition; break;
    case Source::TouchDelta: r.vec = d.touchDelta; break;
  }
  // Vector sources never set held, so their value is 0 here. Process takes the strength of a
  // vector action from the length of vec.
  r.value = r.held ? 1.0f : 0.0f;
  return r;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

bool SameText(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// Returns a view into the caller's text, so the result is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Makes ids comparable whether or not they are written with braces: "{AB-12}" and "ab-12" both
// become "ab-12". Only one outer pair is removed, and a lone brace stays as it is.
std::string StripBraces(std::string_view id) {
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') id = id.substr(1, id.size() - 2);
  return Lower(id);
}

// Expects a name that is already lowercase, as ResolvePath passes it; "Space" would find nothing.
// Returns nullopt for an unknown name, which leaves the binding without a control.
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
  // Letters and digits are cast straight from their character, which relies on KeyCode giving
  // those keys their character codes.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<KeyCode>(name[0]);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<KeyCode>(name[0]);
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The whole rest of the name must be a number from 1 to 12, so "f13" and "f1x" are refused.
    // "f5" becomes F1 + 5 - 1, which relies on the function keys being consecutive in KeyCode. A
    // plain "f" was already taken as a letter above.
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return std::nullopt;
}

// The control of a path, or Source::None when it names nothing this engine has.
InputControl ResolvePath(std::string_view path) {
  InputControl c;
  std::string p = Lower(path);
  auto slash = p.find('/');
  // The checks run in this order so that p[slash - 1] stays in range: the text starts with '<', so
  // a slash found here is at index 1 or later.
  if (p.empty() || p.front() != '<' || slash == std::string::npos || p[slash - 1] != '>') return c;
  // For "<keyboard>/space" the slash is at 10, so 8 characters from index 1 give "keyboard" and
  // the rest after the slash gives "space".
  std::string device = p.substr(1, slash - 2);
  std::string control = p.substr(slash + 1);
  if (device == "keyboard") {
    if (control == "anykey") {
      c.source = Source::AnyKey;
    } else if (control.size() == 4 && control.starts_with("#(") && control.back() == ')') {
      if (auto k = KeyFromName(std::string(1, control[2]))) {
        c.source = Source::Key;
        c.key = *k;
      }
    } else if (auto k = KeyFromName(control)) {
      c.source = Source::Key;
      c.key = *k;
    }
    return c;
  }
  // Drops the 13 characters of "primarytouch/", so "<touchscreen>/primarytouch/position" and
  // "<touchscreen>/position" give the same control. Only the primary touch is tracked, so both
  // mean that finger.
  if (device == "touchscreen" && control.starts_with("primarytouch/")) control = control.substr(13);
  bool touch = device == "touchscreen", mouse = device == "mouse" || device == "pointer";
  if (!touch && !mouse) return c;
  // "press" works for touch and mouse alike, while "leftbutton" exists only for the mouse. Another
  // control name, for example a scroll wheel, leaves the source at None and the caller logs it.
  if (control == "press" || (mouse && control == "leftbutton")) c.source = touch ? Source::TouchPress : Source::MouseButton;
  else if (control == "position") c.source = touch ? Source::TouchPosition : Source::MousePosition;
  else if (control == "delta") c.source = touch ? Source::TouchDelta : Source::MouseDelta;
  return c;
}

// ---- JSON reading with errors that say where ----

class Reader {
 public:
  // Reads typed fields and puts the asset label and the place in the file into each error. A field
  // that is absent and one that is null are treated alike: an error if required, else the
  // fallback.
  explicit Reader(std::string asset) : _asset(std::move(asset)) {}
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw InputActionError(fmt::format("input actions '{}': {}{}", _asset, where.empty() ? "" : where + ": ", problem));
  }
  // Only a missing or null field gives the fallback; an empty string in the file is returned as it
  // is. Callers nest two calls to support an older field name, and since arguments are evaluated
  // first, a wrong type in the older field fails even when the newer one is present.
  std::string Str(const nlohmann::json& o, const char* field, const std::string& where, bool required,
                  std::string fallback = {}) const {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) {
      if (required) Fail(where, fmt::format("field '{}' is missing", field));
      return fallback;
    }
    if (!it->is_string()) Fail(where, fmt::format("field '{}': expected a string, got {}", field, it->type_name()));
    return it->get<std::string>();
  }
  bool Bool(const nlohmann::json& o, const char* field, const std::string& where, bool fallback) const {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) Fail(where, fmt::format("field '{}': expected true or false, got {}", field, it->type_name()));
    return it->get<bool>();
  }
  // Returns null for an absent optional array, and does not return null when required is true,
  // because Fail throws. The pointer leads into the document passed in, which has to outlive it.
  const nlohmann::json* Array(const nlohmann::json& o, const char* field, const std::string& where, bool required) const {
    auto it = o.find(field);
    if (it == o.end() || it->is_null()) {
      if (required) Fail(where, fmt::format("field '{}' is missing", field));
      return nullptr;
    }
    if (!it->is_array()) Fail(where, fmt::format("field '{}': expected an array, got {}", field, it->type_name()));
    return &*it;
  }
  // Called on a value before its fields are read. A field search on something that is no object
  // finds nothing, so without this check a wrong type would be reported as a missing field or pass
  // unnoticed.
  void Object(const nlohmann::json& o, const std::string& where) const {
    if (!o.is_object()) Fail(where, fmt::format("expected an object, got {}", o.type_name()));
  }
  const std::string& AssetName() const { return _asset; }

 private:
  std::string _asset;
};

// One parsed entry. The name keeps its spelling and is compared without regard to case later;
// parameter names are stored in lowercase, so lookups must use lowercase literals such as
// "presspoint".
struct Interaction {
  std::string name;
  std::vector<std::pair<std::string, float>> params;
};

// "Press(behavior=2),Hold" -> [{Press, {behavior: 2}}, {Hold}]
std::vector<Interaction> ParseInteractions(std::string_view text, const Reader& r, const std::string& where) {
  std::vector<Interaction> out;
  // i is the read position in text and moves forward on each round. In "Press(behavior=2),Hold"
  // the name ends at 5, the closing parenthesis is at 16, the comma at 17 is stepped over, and the
  // next round starts at 18 with Hold.
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  while (true) {
    skipSpace();
    if (i >= text.size()) break;
    Interaction it;
    size_t start = i;
    while (i < text.size() && text[i] != '(' && text[i] != ',' && text[i] != ';') ++i;
    it.name = std::string(text.substr(start, i - start));
    while (!it.name.empty() && std::isspace(static_cast<unsigned char>(it.name.back()))) it.name.pop_back();
    if (it.name.empty()) r.Fail(where, fmt::format("field 'interactions': no interaction name in \"{}\"", text));
    if (i < text.size() && text[i] == '(') {
      size_t close = text.find(')', i);
      if (close == std::string_view::npos)
        r.Fail(where, fmt::format("field 'interactions': missing ')' in \"{}\"", text));
      // Hand-edited files: spaces around names and values, and a comma after the last parameter.
      std::string_view params = text.substr(i + 1, close - i - 1);
      size_t p = 0;
      // The bound includes params.size() so that a comma at the very end leads to one more round
      // with an empty piece, which ends the loop quietly. "a=1," is accepted this way, while
      // "a=1,,b=2" has an empty piece before the last and fails.
      while (p <= params.size()) {
        size_t comma = params.find(',', p);
        std::string_view one = Trim(params.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p));
        const bool last = comma == std::string_view::npos;
        if (one.empty()) {
          if (last) break;  // "()" or a comma after the last parameter
          r.Fail(where, fmt::format("field 'interactions': an empty parameter in \"{}\"", text));
        }
        auto eq = one.find('=');
        float value = 0;
        std::string_view name = eq == std::string_view::npos ? one : Trim(one.substr(0, eq));
        std::string valueText = eq == std::string_view::npos ? "" : std::string(Trim(one.substr(eq + 1)));
        auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        // Parsing must use up the whole value text, so "2x" is refused although it starts with a
        // number. An empty value fails through ec.
        if (name.empty() || eq == std::string_view::npos || ec != std::errc() ||
            end != valueText.data() + valueText.size())
          r.Fail(where, fmt::format("field 'interactions': parameter \"{}\" is not name=number", one));
        it.params.emplace_back(Lower(name), value);
        if (last) break;
        p = comma + 1;
      }
      i = close + 1;
    }
    out.push_back(std::move(it));
    skipSpace();
    // After an entry only a separator or the end may follow, so "Press(behavior=2)Hold" fails at
    // 'H'. A separator at the very end is accepted, because the next round finds no more text and
    // stops.
    if (i < text.size()) {
      if (text[i] != ',' && text[i] != ';')
        r.Fail(where, fmt::format("field 'interactions': unexpected '{}' in \"{}\"", text[i], text));
      ++i;
    }
  }
  return out;
}

// Has no return after the last test, because Fail is marked noreturn and throws for an unknown
// name.
InputActionType ParseType(const std::string& s, const Reader& r, const std::string& where) {
  if (SameText(s, "Value")) return InputActionType::Value;
  if (SameText(s, "Button")) return InputActionType::Button;
  if (SameText(s, "PassThrough")) return InputActionType::PassThrough;
  r.Fail(where, fmt::format("field 'type': expected Value, Button or PassThrough, got '{}'", s));
}

// ---- the enabled actions ----

struct Registered {
  // The raw pointer may be used only after life has been locked and read as true; the action does
  // not belong to this entry.
  InputAction* action;
  std::weak_ptr<bool> life;
};

// One list shared by all assets, in the order of enabling, which is also the order in which
// actions are processed. An action is in it at most once, since Enable does nothing on an action
// that is already enabled.
std::vector<Registered>& EnabledActions() {
  static std::vector<Registered> list;
  return list;
}

// Runs InputSystem::Update in the world's input phase, after the devices took the frame's state.
class InputActionUpdater final : public IWorldService {
 public:
  // The hook lives as long as this service: the destructor removes it from the same world by its
  // id, so the world must still be usable at that point.
  explicit InputActionUpdater(World& world) : _world(world) {
    _hook = world.AddPhaseHook(FramePhase::Input, [] { InputSystem::Update(); });
  }
  ~InputActionUpdater() override { _world.RemovePhaseHook(_hook); }

 private:
  World& _world;
  World::HookId _hook;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] actions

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

InputAction::~InputAction() {
  *_life = false;
  std::erase_if(EnabledActions(), [this](const Registered& r) { return r.action == this; });
}

// Looks the bindings up by index in the map and returns copies. A composite appears here as one
// binding; its parts are kept in the map's list but not in _bindingIndices.
std::vector<InputBinding> InputAction::Bindings() const {
  std::vector<InputBinding> out;
  for (size_t i : _bindingIndices) out.push_back(_map.Bindings()[i]);
  return out;
}

std::string InputAction::FullName() const { return _map.Name() + "/" + _name; }

void InputAction::CheckRead(ValueKind wanted) const {
  // The kind stays None until a binding resolves to a control, so an action bound to nothing
  // passes this check for either type instead of throwing.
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

// Does nothing when already enabled, which keeps a held press and its phase intact. Otherwise it
// starts from Waiting with cleared values and takes a baseline from the single controls.
void InputAction::Enable() {
  if (_enabled) return;
  _enabled = true;
  _phase = InputActionPhase::Waiting;
  ResetState();
  // Baseline: what the controls read now does not count as a change.
  bool held = false;
  for (auto& b : _bound) {
    if (b->composite) continue;
    Reading r = Read(b->control);
    b->last = r.vec;
    b->lastFloat = r.value;
    held = held || r.held;
    // A pass-through vector action compares against _vectorValue as well as against the binding's
    // last value. Taking it from the first binding makes the pointer position at this moment the
    // action's current value without firing performed.
    if (_kind == ValueKind::Vector2 && _type == InputActionType::PassThrough && b.get() == _bound.front().get())
      _vectorValue = r.vec;
  }
  if (held && !_initialStateCheck) _waitForRelease = true;
  EnabledActions().push_back({this, _life});
  // Asks for the updater service, whose constructor hooks InputSystem::Update into the world's
  // input phase. Without a current world the action is only put in the list.
  if (World* w = World::TryCurrent()) w->GetService<InputActionUpdater>();
}

// An action in Started or Performed gets a closing canceled callback with zero values, so a
// subscriber that began something on started is told to end it. An action that is waiting goes to
// Disabled silently.
void InputAction::Disable() {
  if (!_enabled) return;
  bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
  std::erase_if(EnabledActions(), [this](const Registered& r) { return r.action == this; });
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
  auto snapshot = list._entries;
  CallbackContext ctx{*this, phase, f, v};
  for (auto& e : snapshot) {
    auto alive = life.lock();
    if (!alive || !*alive) return;
    // Looks in the live list, not the copy, so that an earlier callback in this round can
    // unsubscribe a later one and have it take effect at once.
    bool still = std::any_of(list._entries.begin(), list._entries.end(), [&](const auto& x) { return x.id == e.id; });
    if (still) Guarded([&] { (*e.fn)(ctx); });
  }
}

// Runs one frame of the action: it merges its bindings into one reading, compares that with the
// stored state, and fires the phases that result. The stored state is updated before the callbacks
// run, so they read this frame's values.
void InputAction::Process() {
  _pressedThisFrame = _releasedThisFrame = _performedThisFrame = false;
  // 1. read the bound controls
  float value = 0;
  Vector2 vec{};
  bool held = false, anyDown = false, changed = false;
  float bestMagnitude = -1;
  bool passThroughPicked = false;
  for (auto& b : _bound) {
    Reading r;
    if (b->composite) {
      Reading parts[4];
      for (int i = 0; i < 4; ++i) parts[i] = Read(b->parts[i]);
      // Opposite keys cancel out: left and right together give x = 0. The indices follow the slot
      // order of InputBound::parts.
      r.vec = {parts[3].value - parts[2].value, parts[0].value - parts[1].value};
      // A diagonal is scaled back to length 1, so up and right give about (0.707, 0.707) instead
      // of (1, 1) and diagonal input is not stronger. The test for both axes also keeps a zero
      // vector away from the division.
      if (r.vec.x != 0 && r.vec.y != 0) r.vec = r.vec * (1.0f / r.vec.Magnitude());
      for (auto& p : parts) anyDown = anyDown || p.down;
    } else {
      r = Read(b->control);
      held = held || r.held;
      anyDown = anyDown || r.down;
      value = std::max(value, r.value);
    }
    bool thisChanged = _kind == ValueKind::Vector2 ? !(r.vec == b->last) : r.value != b->lastFloat || r.down || r.up;
    changed = changed || thisChanged;
    if (_kind == ValueKind::Vector2) {
      if (_type == InputActionType::PassThrough) {
        // For pass-through the first binding that changed this frame supplies the value, even if
        // another reads a larger one. When none changed, the previous value is kept further down.
        if (thisChanged && !passThroughPicked) {
          vec = r.vec;
          passThroughPicked = true;
        }
      } else if (r.vec.Magnitude() > bestMagnitude) {
        bestMagnitude = r.vec.Magnitude();
        vec = r.vec;
      }
    }
    // Updated in each pass, also when the method returns early below, so that a change is always
    // measured against the frame just before.
    b->last = r.vec;
    b->lastFloat = r.value;
  }
  if (_kind == ValueKind::Vector2) {
    if (_type == InputActionType::PassThrough && !passThroughPicked) vec = _vectorValue;
    // Vector actions have no held flag of their own, so they count as held once the length reaches
    // _pressPoint. This replaces whatever the loop gathered in held and value.
    held = vec.Magnitude() >= _pressPoint;
    value = vec.Magnitude();
  }
  if (_waitForRelease) {
    if (held) return;  // a press from before the action was enabled
    _waitForRelease = false;
    anyDown = false;
  }

  // 2. new state
  const bool wasHeld = _held;
  const float oldValue = _kind == ValueKind::Vector2 ? _vectorValue.Magnitude() : _floatValue;
  const bool valueChanged = _kind == ValueKind::Vector2 ? !(vec == _vectorValue) : value != _floatValue;
  // anyDown catches a tap that is already over when the frame is read. If something else on the
  // action is held, a further key going down is no new press.
  _pressedThisFrame = !wasHeld && (held || anyDown);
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
    // The bounds check in at() throws if a change to the switch below ever pushes a fourth phase.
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
      if (_releasedThisFrame)
        toFire.push_back(_behavior == PressBehavior::PressOnly ? InputActionPhase::Canceled : InputActionPhase::Performed);
      break;
    case InputActionType::Value: {
      bool nowActuated = (_kind == ValueKind::Vector2 ? vec.Magnitude() : value) > 0;
      bool wasActuated = oldValue > 0;
      // Value actions follow zero and non-zero: 0 to 1 fires started and performed, a change
      // between two non-zero values fires performed alone, and a return to zero fires canceled. An
      // unchanged non-zero value fires nothing.
      if (nowActuated && !wasActuated) {
        toFire.push_back(InputActionPhase::Started);
        toFire.push_back(InputActionPhase::Performed);
      } else if (nowActuated && valueChanged) {
        toFire.push_back(InputActionPhase::Performed);
      } else if (!nowActuated && (wasActuated || _pressedThisFrame)) {
        // In a tap within one frame the value is 0 before and after, so started and performed are
        // added here to keep canceled from arriving without them.
        if (_pressedThisFrame && !wasActuated) {  // pressed and released within one frame
          toFire.push_back(InputActionPhase::Started);
          toFire.push_back(InputActionPhase::Performed);
        }
        toFire.push_back(InputActionPhase::Canceled);
      }
      break;
    }
    case InputActionType::PassThrough:
      if (changed && (valueChanged || _pressedThisFrame || _releasedThisFrame)) toFire.push_back(InputActionPhase::Performed);
      break;
  }
  // Worked out before the callbacks run. A release ends the cycle, and so does a Value action at
  // zero even when its press point was never reached and no release was recorded.
  bool endsWaiting = _releasedThisFrame || (_type == InputActionType::Value && !(value > 0) && !(vec.Magnitude() > 0));
  std::weak_ptr<bool> life = _life;
  for (auto phase : toFire) {
    if (phase == InputActionPhase::Performed) _performedThisFrame = true;
    _phase = phase;
    bool cancel = phase == InputActionPhase::Canceled;
    // A canceled callback gets zero for both values; the other phases get the values stored above.
    Fire(phase, cancel ? 0 : _floatValue, cancel ? Vector2{} : _vectorValue);
    auto alive = life.lock();
    // If a callback destroyed or disabled the action, the remaining phases are dropped. After
    // destruction no member may be read, so the flag is tested through the local weak pointer and
    // before _enabled.
    if (!alive || !*alive || !_enabled) return;
  }
  if (endsWaiting && _type != InputActionType::PassThrough) _phase = InputActionPhase::Waiting;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] maps and assets

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : _asset(asset), _name(std::move(name)), _id(std::move(id)) {}

// Comparison ignores case for names and ids alike. The result belongs to the map and is null when
// nothing matches, unless throwIfNotFound asks for an exception.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto& a : _actions)
    if (SameText(a->Name(), nameOrId)) return a.get();
  std::string id = StripBraces(nameOrId);
  for (auto& a : _actions)
    if (!a->Id().empty() && StripBraces(a->Id()) == id) return a.get();
  if (throwIfNotFound)
    throw std::invalid_argument(fmt::format("no action '{}' in action map '{}'", nameOrId, _name));
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : _actions) a->Enable();
}
void InputActionMap::Disable() {
  for (auto& a : _actions) a->Disable();
}
bool InputActionMap::Enabled() const {
  return std::any_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->Enabled(); });
}

InputActionAsset::~InputActionAsset() {
  // The entries are removed for the whole asset before its first action is destroyed, so the
  // shared list holds no pointer into it while the maps are torn down.
  for (auto& m : _maps)
    for (auto& a : m->_actions) std::erase_if(EnabledActions(), [&](const Registered& r) { return r.action == a.get(); });
}

// Returns the first match, since loading does not refuse two schemes of the same name, and -1 when
// there is none.
int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < _schemes.size(); ++i)
    if (SameText(_schemes[i].name, name)) return static_cast<int>(i);
  return -1;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto& m : _maps)
    if (SameText(m->Name(), nameOrId)) return m.get();
  std::string id = StripBraces(nameOrId);
  for (auto& m : _maps)
    if (!m->Id().empty() && StripBraces(m->Id()) == id) return m.get();
  if (throwIfNotFound) throw std::invalid_argument(fmt::format("no action map '{}' in input actions '{}'", nameOrId, _name));
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  // Both halves may be a name or an id, since each goes through its own lookup. The inner lookups
  // do not throw, so a miss in either half is reported once, with the full text the caller gave.
  if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
    if (auto* m = FindActionMap(nameOrId.substr(0, slash)))
      if (auto* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
  } else {
    for (auto& m : _maps)
      if (auto* a = m->FindAction(nameOrId)) return a;
  }
  if (throwIfNotFound) throw std::invalid_argument(fmt::format("no action '{}' in input actions '{}'", nameOrId, _name));
  return nullptr;
}

void InputActionAsset::Enable() {
  for (auto& m : _maps) m->Enable();
}
void InputActionAsset::Disable() {
  for (auto& m : _maps) m->Disable();
}
bool InputActionAsset::Enabled() const {
  return std::any_of(_maps.begin(), _maps.end(), [](const auto& m) { return m->Enabled(); });
}

// Builds the whole asset or throws; a failure midway releases the partly built asset, and nothing
// is enabled here. The catch block belongs to the function itself, so the locals are gone there
// and its message uses sourceName instead of label.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string_view sourceName) try {
  // Holds the document for the whole load. The references and array pointers taken below lead into
  // it, so it must not be changed or moved while they are in use.
  nlohmann::json root;
  std::string label = sourceName.empty() ? "<text>" : std::string(sourceName);
  try {
    root = ParseJsonText(json);
  } catch (const JsonTextError& e) {
    throw InputActionError(fmt::format("input actions '{}': not valid JSON: {}", label, e.what()));
  }
  // A first reader is needed because the asset's own name, once read, may become the label. Errors
  // found later then carry that name instead of "<text>".
  Reader pre(label);
  pre.Object(root, "");
  auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset());
  asset->_name = pre.Str(root, "name", "", false);
  if (sourceName.empty() && !asset->_name.empty()) label = asset->_name;
  Reader r(label);

  const nlohmann::json& maps = *r.Array(root, "maps", "", true);
  for (size_t mi = 0; mi < maps.size(); ++mi) {
    const auto& jm = maps[mi];
    std::string mw = fmt::format("maps[{}]", mi);
    r.Object(jm, mw);
    std::string mapName = r.Str(jm, "name", mw, true);
    // The place text grows as names become known, so later errors read like "maps[0] 'Player':
    // actions[2] 'Jump'".
    mw += " '" + mapName + "'";
    if (mapName.empty()) r.Fail(mw, "field 'name' is empty");
    // Goes through FindActionMap, so names that differ only in case clash, and so does a name
    // equal to the id of an earlier map. The map being read is added to the asset only at the end,
    // so it cannot clash with itself.
    if (asset->FindActionMap(mapName) != nullptr) r.Fail(mw, "a map of that name comes earlier");
    auto map = std::make_unique<InputActionMap>(*asset, mapName, r.Str(jm, "id", mw, false));

    struct PendingInteraction {
      std::vector<Interaction> list;
      std::string where;
    };
    // Runs parallel to map->_actions: entry n belongs to action n. Each action must add exactly
    // one entry here, even an empty one, or the interactions below would land on the wrong action.
    std::vector<PendingInteraction> actionInteractions;
    if (const auto* actions = r.Array(jm, "actions", mw, false)) {
      for (size_t ai = 0; ai < actions->size(); ++ai) {
        const auto& ja = (*actions)[ai];
        std::string aw = fmt::format("{}: actions[{}]", mw, ai);
        r.Object(ja, aw);
        std::string name = r.Str(ja, "name", aw, true);
        aw += " '" + name + "'";
        if (name.empty()) r.Fail(aw, "field 'name' is empty");
        if (map->FindAction(name) != nullptr) r.Fail(aw, "an action of that name comes earlier in the map");
        // The older file form has no "type": "passThrough" and the expected control ("expectedControlLayout"
        // there) say what the action is.
        std::string expected = r.Str(ja, "expectedControlType", aw, false, r.Str(ja, "expectedControlLayout", aw, false));
        std::string typeName = r.Str(ja, "type", aw, false);
        if (typeName.empty())
          typeName = r.Bool(ja, "passThrough", aw, false) ? "PassThrough" : SameText(expected, "Button") ? "Button" : "Value";
        auto type = ParseType(typeName, r, aw);
        // Value actions take notice of a control already held when they are enabled; Button and
        // PassThrough do so only if the file asks for it.
        bool initial = r.Bool(ja, "initialStateCheck", aw, type == InputActionType::Value);
        auto action = std::make_unique<InputAction>(*map, name, r.Str(ja, "id", aw, false), type, expected, initial);
        // "modifiers" is the older form's name for interactions.
        actionInteractions.push_back(
            {ParseInteractions(r.Str(ja, "interactions", aw, false, r.Str(ja, "modifiers", aw, false)), r, aw), aw});
        if (!r.Str(ja, "processors", aw, false).empty())
          Log::Warning(fmt::format("input actions '{}': {}: processors are not supported and are ignored", label, aw));
        map->_actions.push_back(std::move(action));
      }
    }

    if (const auto* bindings = r.Array(jm, "bindings", mw, false)) {
      // Two variables because a composite can be valid in the file yet bind to nothing. Then
      // inComposite is true and composite is null, and its parts are accepted but skipped without
      // one warning each.
      bool inComposite = false;                 // the bindings after a composite are its parts
      InputBound* composite = nullptr;  // the supported 2D composite that parts attach to
      for (size_t bi = 0; bi < bindings->size(); ++bi) {
        const auto& jb = (*bindings)[bi];
        std::string bw = fmt::format("{}: bindings[{}]", mw, bi);
        r.Object(jb, bw);
        InputBinding b;
        b.name = r.Str(jb, "name", bw, false);
        b.id = r.Str(jb, "id", bw, false);
        b.path = r.Str(jb, "path", bw, true);
        bw += " '" + b.path + "'";
        b.interactions = r.Str(jb, "interactions", bw, false, r.Str(jb, "modifiers", bw, false));
        b.processors = r.Str(jb, "processors", bw, false);
        if (!b.processors.empty())
          Log::Warning(fmt::format("input actions '{}': {}: processors ('{}') are not supported and are ignored", label, bw,
                                   b.processors));
        b.groups = r.Str(jb, "groups", bw, false);
        b.action = r.Str(jb, "action", bw, false);
        b.isComposite = r.Bool(jb, "isComposite", bw, false);
        b.isPartOfComposite = r.Bool(jb, "isPartOfComposite", bw, false);
        if (b.isComposite && b.isPartOfComposite) r.Fail(bw, "a binding cannot be a composite and a part of one");
        auto bindingInteractions = ParseInteractions(b.interactions, r, bw);
        // An index is kept instead of a pointer because the vector may reallocate as more bindings
        // are added.
        size_t index = map->_bindings.size();
        map->_bindings.push_back(b);

        // An action named by a binding must exist in this map, also when the binding is a
        // composite part. Parts attach to the composite itself, though, so their own action goes
        // no further than this check.
        InputAction* action = b.action.empty() ? nullptr : map->FindAction(b.action);
        if (!b.action.empty() && action == nullptr)
          r.Fail(bw, fmt::format("field 'action': the map has no action '{}'", b.action));
        if (b.isPartOfComposite) {
          if (!inComposite) r.Fail(bw, "a composite part must follow its composite binding");
          if (composite == nullptr) continue;  // part of a composite that binds to nothing
          static const char* kParts[] = {"up", "down", "left", "right"};
          // Stays -1 for a name that is none of the four directions. A later part for the same
          // direction replaces the earlier one, as there is one slot for each.
          int slot = -1;
          for (int i = 0; i < 4; ++i)
            if (SameText(b.name, kParts[i])) slot = i;
          auto control = ResolvePath(b.path);
          if (slot < 0) {
            Log::Warning(fmt::format("input actions '{}': {}: '{}' is no part of a 2D vector; ignored", label, bw, b.name));
          } else if (control.source == Source::None || control.IsVector()) {
            Log::Warning(fmt::format("input actions '{}': {}: no button of this engine has this path; it binds to nothing",
                                     label, bw));
          } else {
            composite->parts[slot] = control;
          }
          continue;
        }
        // Ends the previous composite before anything can skip this binding. Otherwise parts that
        // follow an unsupported composite would be attached to the one before it.
        composite = nullptr;
        inComposite = b.isComposite;
        if (action == nullptr) {
          Log::Warning(fmt::format("input actions '{}': {}: the binding has no action", label, bw));
          continue;
        }
        action->_bindingIndices.push_back(index);
        if (!bindingInteractions.empty()) {  // interactions act on the whole action
          // Finds the action's position by address to reach its entry in the parallel list. This
          // happens before the path is resolved, so interactions count even when the binding
          // itself ends up bound to nothing.
          auto at = std::find_if(map->_actions.begin(), map->_actions.end(), [&](const auto& a) { return a.get() == action; });
          auto& list = actionInteractions[static_cast<size_t>(at - map->_actions.begin())].list;
          list.insert(list.end(), bindingInteractions.begin(), bindingInteractions.end());
        }
        auto bound = std::make_unique<InputBound>();
        InputAction::ValueKind kind;
        if (b.isComposite) {
          // Cuts off the parameters, so "2DVector(mode=1)" becomes "2dvector". Without a
          // parenthesis find returns npos and the whole path is used.
          std::string type = Lower(b.path.substr(0, b.path.find('(')));
          if (type != "2dvector" && type != "dpad") {
            Log::Warning(fmt::format("input actions '{}': {}: composite '{}' is not supported; it binds to nothing", label,
                                     bw, b.path));
            continue;
          }
          // Only the default mode (digital, normalized) is read; any other parameter is named.
          if (auto open = b.path.find('('); open != std::string::npos) {
            // The path has the same form as an interaction, so the same parser serves:
            // "2DVector(mode=1)" gives the parameter mode with value 1, the one that passes
            // without a warning.
            for (const auto& composed : ParseInteractions(b.path, r, bw))
              for (const auto& [key, value] : composed.params)
                if (!(key == "mode" && value == 1))
                  Log::Warning(fmt::format("input actions '{}': {}: composite parameter '{}={}' is not supported and is "
                                           "ignored; the vector reads as digital, normalized",
                                           label, bw, key, value));
          }
          bound->composite = true;
          kind = InputAction::ValueKind::Vector2;
        } else {
          bound->control = ResolvePath(b.path);
          if (bound->control.source == Source::None) {
            Log::Warning(fmt::format("input actions '{}': {}: no control of this engine has this path; it binds to nothing",
                                     label, bw));
            continue;
          }
          kind = bound->control.IsVector() ? InputAction::ValueKind::Vector2 : InputAction::ValueKind::Float;
        }
        // The first binding that resolves decides whether the action reads buttons or vectors, and
        // later ones of the other kind are left out. Process relies on this, as it handles one
        // kind per action.
        if (action->_kind != InputAction::ValueKind::None && action->_kind != kind) {
          Log::Warning(fmt::format("input actions '{}': {}: action '{}' already reads {} values; this binding is ignored",
                                   label, bw, action->Name(),
                                   action->_kind == InputAction::ValueKind::Float ? "button" : "vector"));
          continue;
        }
        action->_kind = kind;
        action->_bound.push_back(std::move(bound));
        // The pointer stays good while _bound grows, because the vector moves the owning pointers
        // and not the objects. The parts that follow fill its slots through it.
        if (action->_bound.back()->composite) composite = action->_bound.back().get();
      }
    }

    // interactions, per action (from the action, else from its bindings)
    for (size_t ai = 0; ai < map->_actions.size(); ++ai) {
      auto& action = *map->_actions[ai];
      // The action's own interactions come first in the list and those of its bindings after them,
      // so when several Press entries set the same parameter the last one stands.
      for (const auto& it : actionInteractions[ai].list) {
        if (!SameText(it.name, "Press")) {
          Log::Warning(fmt::format("input actions '{}': {}: interaction '{}' is not supported and is ignored", label,
                                   actionInteractions[ai].where, it.name));
          continue;
        }
        for (const auto& [key, value] : it.params) {
          if (key == "behavior") {
            // The number is cast to PressBehavior, so it must be exactly one of the three; 1.5 is
            // refused here instead of being cut to 1.
            if (value != 0 && value != 1 && value != 2)
              r.Fail(actionInteractions[ai].where, fmt::format("field 'interactions': Press behavior {} is not 0, 1 or 2", value));
            action._behavior = static_cast<InputAction::PressBehavior>(static_cast<int>(value));
          } else if (key == "presspoint") {
            // Only vector actions compare against the press point; a button is held whenever its
            // control is.
            action._pressPoint = value;
          }
        }
      }
    }
    // Moves only the owning pointer. The map stays at its address, so the references its actions
    // hold to it remain valid.
    asset->_maps.push_back(std::move(map));
  }

  if (const auto* schemes = r.Array(root, "controlSchemes", "", false)) {
    for (size_t si = 0; si < schemes->size(); ++si) {
      const auto& js = (*schemes)[si];
      std::string sw = fmt::format("controlSchemes[{}]", si);
      r.Object(js, sw);
      InputControlScheme scheme;
      scheme.name = r.Str(js, "name", sw, true);
      sw += " '" + scheme.name + "'";
      scheme.bindingGroup = r.Str(js, "bindingGroup", sw, false);
      if (const auto* devices = r.Array(js, "devices", sw, false))
        for (size_t di = 0; di < devices->size(); ++di) {
          std::string dw = fmt::format("{}: devices[{}]", sw, di);
          r.Object((*devices)[di], dw);
          // Device entries are stored as read, and the loader does not compare their paths with
          // the controls it knows.
          scheme.devices.push_back({r.Str((*devices)[di], "devicePath", dw, true),
                                    r.Bool((*devices)[di], "isOptional", dw, false), r.Bool((*devices)[di], "isOR", dw, false)});
        }
      asset->_schemes.push_back(std::move(scheme));
    }
  }
  return asset;
} catch (const nlohmann::json::exception& e) {
  // The walk checks each value's type first; whatever the library still refuses keeps the promise.
  throw InputActionError(fmt::format("input actions '{}': {}", sourceName.empty() ? "<text>" : sourceName,
                                     WithoutJsonExceptionId(e.what())));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the per-frame update

void InputSystem::Reset() { Devices() = DeviceState{}; }

// Refreshes the devices once, then processes the enabled actions in the order they were enabled.
// An action enabled by a callback during this run is not in the snapshot and has its first turn in
// the next update.
void InputSystem::Update() {
  RefreshDevices();
  // A copy, as actions may be enabled or disabled by the callbacks; the buffer is kept so that a
  // steady frame allocates nothing (a nested update, should one happen, gets its own).
  static std::vector<Registered> buffer;
  // Marks the shared buffer as taken. A nested call must not refill the vector that the outer loop
  // is walking, so it uses its own local one.
  static bool busy = false;
  std::vector<Registered> own;
  std::vector<Registered>& snapshot = busy ? own : buffer;
  const bool outer = !busy;
  busy = true;
  snapshot.assign(EnabledActions().begin(), EnabledActions().end());
  struct Done {
    std::vector<Registered>& list;
    bool outer;
    // Runs on each way out, also by an exception, so busy cannot stay set. clear drops the weak
    // references but keeps the capacity, which is what lets the next frame reuse the memory. Only
    // the outer call resets busy.
    ~Done() {
      list.clear();
      if (outer) busy = false;
    }
  } done{snapshot, outer};
  for (auto& r : snapshot) {
    auto alive = r.life.lock();
    // An earlier action's callback may have destroyed or disabled this one since the snapshot was
    // taken. The flag is tested first because r.action may be followed only while the action
    // exists.
    if (!alive || !*alive || !r.action->Enabled()) continue;
    r.action->Process();
  }
}

namespace {
// The devices' state goes with the run.
const bool kForgottenWithTheRun = OnResetRunState([] { InputSystem::Reset(); });
}  // namespace

}  // namespace engine
