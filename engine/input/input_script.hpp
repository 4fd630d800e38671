#pragma once
// Scripted input for tests and the headless runner: events scheduled by frame number.
//   InputScript script;
//   script.Tap(10, {200, 300}).KeyPress(30, KeyCode::Escape);
//   each frame, before Input::NewFrame():  script.NewFrame(Time::FrameCount());
// An event scheduled for frame N is then seen during frame N; a frame that is skipped does not
// lose its events (they come with the next call).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

class InputScript {
 public:
  InputScript& At(int frame, InputEvent event);
  InputScript& KeyPress(int frame, KeyCode key);                             // down at frame, up at frame + 1
  InputScript& Tap(int frame, PointerPosition position, int pointerId = 0);  // down at frame, up at frame + 1

  // Injects every event scheduled at or before `frameCount` that has not been injected yet, in frame
  // order (events of one frame in the order they were added).
  void NewFrame(int frameCount);
  bool Finished() const { return _next == _entries.size(); }
  size_t PendingCount() const { return _entries.size() - _next; }
  void Rewind() { _next = 0; }

  // An input file, one event a line (`#` starts a comment, blank lines are skipped):
  //   FRAME down X Y [ID]     pointer ID (default 0) goes down at screen pixel X, Y (origin bottom left)
  //   FRAME move X Y [ID]     it moves there
  //   FRAME up X Y [ID]       it is released there
  //   FRAME key NAME          key NAME goes down at FRAME and up the frame after ("Escape", "A",
  //                           "Alpha1", "F5", ...; any letter case; "Back" is the device back key)
  // Positions must lie on a `screenWidth` x `screenHeight` screen. On the first bad line: nullopt and
  // `error` = "SOURCE:LINE: why".
  static std::optional<InputScript> Parse(std::string_view text, std::string_view source, int screenWidth,
                                          int screenHeight, std::string& error);
  static std::optional<InputScript> ReadFile(const std::filesystem::path& file, int screenWidth,
                                             int screenHeight, std::string& error);

 private:
  struct Entry {
    int frame;
    InputEvent event;
  };
  std::vector<Entry> _entries;  // sorted by frame, stable
  size_t _next = 0;
};

}  // namespace engine
