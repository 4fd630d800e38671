/*
 * Holds input events with the frame each is due and passes them to Input::Inject as the frame
 * count reaches them. A script is built in code through At, KeyPress and Tap, or from text:
 * ReadFile hands the file's text to Parse, which splits a line into words, has ParseLine check
 * them and adds the event through the same calls. The first bad line ends parsing with an error
 * and no script. NewFrame moves an index through the list and removes nothing, so Rewind can play
 * the events again.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/bounded_file.hpp"
#include "engine/json/quoted_token.hpp"

namespace engine {

InputScript& InputScript::At(int frame, InputEvent event) {
  // The search ends behind entries of the same frame: with frames 10, 10 and 30 waiting and
  // nothing played, a new event for frame 10 goes to index 2, after the two added before it.
  auto it = std::upper_bound(_entries.begin(), _entries.end(), frame,
                             [](int f, const Entry& e) { return f < e.frame; });
  // An event added for a frame that was already played would be skipped; it goes out next call.
  if (std::distance(_entries.begin(), it) < static_cast<std::ptrdiff_t>(_next))
    it = _entries.begin() + static_cast<std::ptrdiff_t>(_next);
  _entries.insert(it, {frame, event});
  return *this;
}

// Needs a frame below the largest int, as frame + 1 would overflow.
InputScript& InputScript::KeyPress(int frame, KeyCode key) {
  At(frame, InputEvent::KeyDown(key));
  return At(frame + 1, InputEvent::KeyUp(key));
}

InputScript& InputScript::Tap(int frame, PointerPosition position, int pointerId) {
  At(frame, InputEvent::PointerDown(position, pointerId));
  return At(frame + 1, InputEvent::PointerUp(position, pointerId));
}

namespace {

// The words are views into the line and live only as long as its text. A carriage return counts as
// space, so CRLF line ends parse too.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Succeeds only when the number fills the text: "12x" fails, though out then already holds 12. A
// number too large for T fails as well.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseCoordinate(std::string_view text, float& out) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars accepts "nan" and "inf". NaN has to be refused here, because comparisons with it
  // are false and it would pass ParseLine's screen bounds.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Takes the names of KeyCodeName plus "back", so the digit 1 is "alpha1" and "enter" is unknown,
// unlike in control paths.
std::optional<KeyCode> KeyByName(std::string_view name) {
  if (EqualsIgnoringCase(name, "back")) return KeyCode::Escape;
  if (auto exact = ParseKeyCode(name)) return exact;
  for (int v = 1; v < kKeyCodeLimit; ++v) {
    std::string_view known = KeyCodeName(static_cast<KeyCode>(v));
    if (!known.empty() && EqualsIgnoringCase(known, name)) return static_cast<KeyCode>(v);
  }
  return std::nullopt;
}

// Why `words` is not an event, or empty when it is one (then `frame` and `event` are set).
std::string ParseLine(const std::vector<std::string_view>& words, int width, int height, int& frame,
                      InputEvent& event) {
  // A key press is released a frame later: the last frame a run can count is left free for that.
  if (!ParseWhole(words[0], frame) || frame < 0 || frame == std::numeric_limits<int>::max())
    return "the frame " + QuotedToken(words[0]) + " is not a whole number from 0 to " +
           std::to_string(std::numeric_limits<int>::max() - 1);
  if (words.size() < 2) return "an event (down, move, up or key) must follow the frame";
  std::string_view kind = words[1];
  if (kind == "key") {
    if (words.size() != 3) return "key needs exactly one key name";
    auto key = KeyByName(words[2]);
    if (!key) return "unknown key " + QuotedToken(words[2]);
    event = InputEvent::KeyDown(*key);
    return {};
  }
  InputEvent::Type type;
  if (kind == "down") type = InputEvent::Type::PointerDown;
  else if (kind == "move") type = InputEvent::Type::PointerMove;
  else if (kind == "up") type = InputEvent::Type::PointerUp;
  else return "unknown event " + QuotedToken(kind) + " (expected down, move, up or key)";
  if (words.size() < 4 || words.size() > 5) return std::string(kind) + " needs X Y and an optional pointer id";
  PointerPosition p;
  if (!ParseCoordinate(words[2], p.x) || !ParseCoordinate(words[3], p.y))
    return "the position " + QuotedToken(words[2]) + " " + QuotedToken(words[3]) + " is not two numbers";
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(width) || p.y > static_cast<float>(height))
    return "the position " + QuotedToken(words[2]) + " " + QuotedToken(words[3]) + " is off the " +
           std::to_string(width) + " x " + std::to_string(height) + " screen";
  int id = 0;
  if (words.size() == 5 && (!ParseWhole(words[4], id) || id < 0))
    return "the pointer id " + QuotedToken(words[4]) + " is not a whole number >= 0";
  event = InputEvent{type, KeyCode::None, id, p};
  return {};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source, int screenWidth,
                                              int screenHeight, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = SplitWords(line);
    // ParseLine reads words[0] without a check, so a line with no words must not reach it.
    if (words.empty()) continue;
    int frame = 0;
    InputEvent event;
    if (std::string why = ParseLine(words, screenWidth, screenHeight, frame, event); !why.empty()) {
      error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    }
    // ParseLine yields a KeyDown only for a key line; KeyPress adds the release one frame later.
    // Lines may come in any frame order, as At finds the place.
    if (event.type == InputEvent::Type::KeyDown) script.KeyPress(frame, event.key);
    else script.At(frame, event);
  }
  return script;
}

std::optional<InputScript> InputScript::ReadFile(const std::filesystem::path& file, int screenWidth,
                                                 int screenHeight, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(file, kMaxTextFileBytes, why);
  if (!text) {
    error = file.string() + ": " + why;
    return std::nullopt;
  }
  return Parse(*text, file.string(), screenWidth, screenHeight, error);
}

void InputScript::NewFrame(int frameCount) {
  // After a jump from frame 5 to frame 9, the events of frames 6 to 9 all go out in this one call.
  while (_next < _entries.size() && _entries[_next].frame <= frameCount)
    Input::Inject(_entries[_next++].event);
}

}  // namespace engine
