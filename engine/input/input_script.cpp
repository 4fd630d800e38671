#include "engine/input/input_script.hpp"

#include <algorithm>
#include <iterator>

namespace engine {

InputScript& InputScript::At(int frame, InputEvent event) {
  auto it = std::upper_bound(_entries.begin(), _entries.end(), frame,
                             [](int f, const Entry& e) { return f < e.frame; });
  // An event added for a frame that was already played would be skipped; it goes out next call.
  if (std::distance(_entries.begin(), it) < static_cast<std::ptrdiff_t>(_next))
    it = _entries.begin() + static_cast<std::ptrdiff_t>(_next);
  _entries.insert(it, {frame, event});
  return *this;
}

InputScript& InputScript::KeyPress(int frame, KeyCode key) {
  At(frame, InputEvent::KeyDown(key));
  return At(frame + 1, InputEvent::KeyUp(key));
}

InputScript& InputScript::Tap(int frame, PointerPosition position, int pointerId) {
  At(frame, InputEvent::PointerDown(position, pointerId));
  return At(frame + 1, InputEvent::PointerUp(position, pointerId));
}

void InputScript::NewFrame(int frameCount) {
  while (_next < _entries.size() && _entries[_next].frame <= frameCount)
    Input::Inject(_entries[_next++].event);
}

}  // namespace engine
