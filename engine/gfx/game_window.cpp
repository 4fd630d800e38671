/*
 * Opens the SDL window and its OpenGL ES context, turns SDL events into engine input, and shows
 * finished frames. Open either returns a window with a current context and a known size or throws
 * GfxError. After that the caller alternates PollEvents and Present. Both rely on the drawable
 * size that UpdateSize stores and passes to Screen.
 */
#include "engine/gfx/game_window.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"

namespace engine::gfx {

std::unique_ptr<GameWindow> GameWindow::Open(int width, int height, const std::string& title) {
#if defined(__linux__)
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as unset.
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
    throw GfxError("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw GfxError(fmt::format("no display to open a window on ({})", SDL_GetError()));
  // Without a desktop SDL falls back to drivers that show nothing a person could see (offscreen,
  // dummy) or that take over the console; those count as no display.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "x11" && driver != "wayland" && driver != "windows" && driver != "cocoa") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GfxError(fmt::format("no display to open a window on (SDL video driver '{}')", driver));
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
    // The smallest ratio wins and 1.0 caps it, so a window is never enlarged. Asking for 1080 x
    // 1920 on a 1920 x 1080 display gives min(1, 0.506, 1.6), so about 546 x 972. If the display
    // mode can't be read, the requested size stands.
    const double fit = std::min({1.0, 0.9 * mode.h / height, 0.9 * mode.w / width});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the backend draws into its own target
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Owned from here on, so a throw below runs the destructor, which skips whichever handle is
  // still null.
  std::unique_ptr<GameWindow> window(new GameWindow());
  window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window->_window == nullptr) throw GfxError(fmt::format("cannot open a window ({})", SDL_GetError()));
  window->_context = SDL_GL_CreateContext(window->_window);
  if (window->_context == nullptr)
    throw GfxError(fmt::format("the window has no OpenGL ES 3 context ({})", SDL_GetError()));
  SDL_GL_MakeCurrent(window->_window, window->_context);
  SDL_GL_SetSwapInterval(0);  // the loop paces the frames
  window->UpdateSize();
  return window;
}

GameWindow::~GameWindow() {
  // The context goes before the window it was made for.
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) SDL_DestroyWindow(_window);
}

void GameWindow::UpdateSize() {
  SDL_GL_GetDrawableSize(_window, &_width, &_height);
  // At least one pixel a side, so that code dividing by the size or allocating from it never meets
  // zero.
  _width = std::max(_width, 1);
  _height = std::max(_height, 1);
  Screen::SetResolution(_width, _height);
}

void GameWindow::PollEvents() {
  // Window coordinates are from the top left in window points; the screen's from the bottom left in
  // drawable pixels.
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(_window, &windowW, &windowH);
  // Captures by reference, so a resize handled in the loop below changes the scale for the events
  // after it. With a 500 x 1000 window and a 1000 x 2000 drawable, the point (10, 0) becomes (20,
  // 1999).
  auto toScreen = [&](int x, int y) {
    const float sx = static_cast<float>(_width) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(_height) / static_cast<float>(std::max(windowH, 1));
    return PointerPosition{static_cast<float>(x) * sx, static_cast<float>(_height) - 1 - static_cast<float>(y) * sy};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT: _closeRequested = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateSize();
          // Keeps the window size in step with the drawable size just updated; otherwise later
          // events in this same queue would be scaled by a mismatched pair.
          SDL_GetWindowSize(_window, &windowW, &windowH);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The flag pairs each injected press with one release, and motion without a press is
        // dropped, since a finger cannot hover.
        if (e.button.button == SDL_BUTTON_LEFT && !_pressed) {
          _pressed = true;
          Input::InjectPointerDown(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (_pressed) Input::InjectPointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && _pressed) {
          _pressed = false;
          Input::InjectPointerUp(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is ignored, so holding the key injects a single press.
        if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) Input::InjectKeyDown(KeyCode::Escape);
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE) Input::InjectKeyUp(KeyCode::Escape);
        break;
      default: break;
    }
  }
}

void GameWindow::Present(GfxRenderer& renderer) {
  // The copy stretches the frame when the window's size has changed since it was drawn. It must
  // come before the swap, which shows the back buffer.
  renderer.PresentToDefaultFramebuffer(_width, _height);
  SDL_GL_SwapWindow(_window);
}

}  // namespace engine::gfx

#if defined(__SANITIZE_ADDRESS__)
// SDL's desktop integration leaves about 1 KB inside libdbus for the process's life; LeakSanitizer
// reads this list in every program that opens a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
