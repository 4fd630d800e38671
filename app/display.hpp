#pragma once
// What vexo-farm shows: headless, the render backend draws offscreen (EGL, no display needed) and
// writes screenshots; otherwise a desktop window drives the frames in real time.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/gfx/game_window.hpp"
#include "engine/gfx/gfx_renderer.hpp"
#include "engine/loop/app_runner.hpp"

namespace app {

struct ScreenshotOptions {
  std::optional<std::filesystem::path> file;  // --screenshot FILE: the last frame, when the run ends
  int every = 0;                               // --screenshot-every N DIR: every N-th frame
  std::filesystem::path folder;
  // How many of those frames could not be written (each logged with its file): such a run fails.
  std::shared_ptr<int> failedFrames = std::make_shared<int>(0);
};

// Installs the headless renderer on the runner's world and the screenshot writers. Returns null (and
// logs why) when this machine cannot draw; the run then goes on undrawn.
std::unique_ptr<engine::gfx::GfxRenderer> AttachHeadlessRenderer(engine::AppRunner& runner,
                                                                  const ScreenshotOptions& shots);

// Writes --screenshot's file; false (with the reason on stderr) when it cannot.
bool WriteFinalScreenshot(engine::gfx::GfxRenderer* renderer, const ScreenshotOptions& shots);

// False (with one line on stderr) when a --screenshot-every frame could not be written.
bool EveryScreenshotWritten(const ScreenshotOptions& shots);

// Opens the window and runs frames in real time until the window is closed or the game quits
// (`maxSeconds` > 0: at most that long). Returns the process's exit code: 0, or 1 with one line on
// stderr when there is no display.
int RunWindowed(engine::AppRunner& runner, const ScreenshotOptions& shots, double maxSeconds = 0);

}  // namespace app
