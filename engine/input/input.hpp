#pragma once
// Keyboard, pointer and touch state as the game reads it during a frame. Devices (or tests and the
// headless runner) inject events at any time; Input::NewFrame(), called once by the frame loop at the
// start of each frame, applies them, so "went down this frame" holds for exactly that one frame.
// Pointer 0 is also the mouse: its position is MousePosition() and its press is mouse button 0.
// Main thread only.
#include <optional>
#include <vector>

#include "engine/input/key_code.hpp"

namespace engine {

// Screen position in pixels, origin bottom-left.
struct PointerPosition {
  float x = 0, y = 0;
  constexpr bool operator==(const PointerPosition&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  PointerPosition position;
  PointerPosition deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;  // key events
  int pointerId = 0;            // pointer events
  PointerPosition position;     // pointer events

  static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, k, 0, {}}; }
  static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, k, 0, {}}; }
  static InputEvent PointerDown(PointerPosition p, int id = 0) {
    return {Type::PointerDown, KeyCode::None, id, p};
  }
  static InputEvent PointerMove(PointerPosition p, int id = 0) {
    return {Type::PointerMove, KeyCode::None, id, p};
  }
  static InputEvent PointerUp(PointerPosition p, int id = 0) {
    return {Type::PointerUp, KeyCode::None, id, p};
  }
};

class Input {
 public:
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKey(KeyCode key);      // held now
  static bool GetKeyUp(KeyCode key);    // released this frame
  static bool AnyKeyDown();             // some key or pointer went down this frame

  static PointerPosition MousePosition();
  static bool GetMouseButton(int button);  // only button 0 exists (the primary pointer)
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Touches of this frame, in the order their pointers went down; an ended touch is listed for the
  // frame it ended in.
  static int TouchCount();
  static const Touch& GetTouch(int index);  // throws std::out_of_range outside [0, TouchCount())

  // Injection: recorded now, applied at the next NewFrame() in the order given. A pointer that goes
  // down and up before one NewFrame shows Began this frame and Ended the next, so no tap is lost.
  static void Inject(const InputEvent& event);
  static void InjectKeyDown(KeyCode key) { Inject(InputEvent::KeyDown(key)); }
  static void InjectKeyUp(KeyCode key) { Inject(InputEvent::KeyUp(key)); }
  static void InjectPointerDown(PointerPosition p, int pointerId = 0) {
    Inject(InputEvent::PointerDown(p, pointerId));
  }
  static void InjectPointerMove(PointerPosition p, int pointerId = 0) {
    Inject(InputEvent::PointerMove(p, pointerId));
  }
  static void InjectPointerUp(PointerPosition p, int pointerId = 0) {
    Inject(InputEvent::PointerUp(p, pointerId));
  }

  static void NewFrame();
  static void Reset();  // forgets all state and pending events (tests)
};

}  // namespace engine
