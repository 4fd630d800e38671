#pragma once
// The desktop window: a resizable portrait SDL2 window with an OpenGL ES 3 context, and its events.
// The screen follows the window's drawable size (Screen::SetResolution on every resize); the left
// mouse button acts as the first finger (press, drag, release: pointer 0, origin bottom left);
// Escape is the device's back key; closing the window asks the loop to quit.
//
// The window initialises SDL's video (SDL_InitSubSystem, so the sound device can open SDL's audio
// beside it) and never calls SDL_Quit: the process's exit frees SDL, and tearing the GL driver down
// earlier leaves allocations that LeakSanitizer reports. Main thread.
#include <memory>
#include <string>

#include "engine/gfx/gfx_renderer.hpp"

struct SDL_Window;

namespace engine::gfx {

class GameWindow {
 public:
  // Opens the window at `width` x `height` pixels (shrunk to fit the display, keeping the shape).
  // GfxError with a one-line reason when there is no display or no OpenGL ES 3.
  static std::unique_ptr<GameWindow> Open(int width, int height, const std::string& title);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Takes every pending event: pointer and key events go to engine::Input, sizes to Screen.
  void PollEvents();
  bool CloseRequested() const { return _closeRequested; }
  // Copies the renderer's last frame into the window and shows it.
  void Present(GfxRenderer& renderer);
  int Width() const { return _width; }
  int Height() const { return _height; }
  SDL_Window* Handle() const { return _window; }

 private:
  GameWindow() = default;
  void UpdateSize();

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  int _width = 0, _height = 0;
  bool _pressed = false;
  bool _closeRequested = false;
};

}  // namespace engine::gfx
