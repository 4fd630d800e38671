/*
 * Connects a renderer to the runner's world, either offscreen or in a window, and writes the
 * screenshots. Periodic captures happen in a callback after a frame, where a failure is logged and
 * counted instead of ending the run; the count is read at the end to decide the exit code.
 * Headless, the caller drives the frames, while RunWindowed has its own loop.
 */
#include "app/display.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/render/screen.hpp"

namespace app {
namespace {

void InstallScreenshotEvery(engine::gfx::GfxRenderer& renderer, const ScreenshotOptions& shots) {
  // Zero means the option is off; returning here also keeps the modulo below from dividing by
  // zero.
  if (shots.every <= 0) return;
  // The callback lives inside the renderer it refers to. The counter is a shared pointer, so
  // copies of the options see the same count.
  renderer.afterFrame = [&renderer, every = shots.every, folder = shots.folder,
                          failed = shots.failedFrames](uint64_t frame) {
    // With `every` at 30, frame 60 becomes frame_000060.png and frame 61 is skipped.
    if (frame % static_cast<uint64_t>(every) != 0) return;
    const auto file = folder / fmt::format("frame_{:06}.png", frame);
    try {
      renderer.WriteScreenshot(file);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
      ++*failed;
    }
  };
}

}  // namespace

std::unique_ptr<engine::gfx::GfxRenderer> AttachHeadlessRenderer(engine::AppRunner& runner,
                                                                  const ScreenshotOptions& shots) {
  std::unique_ptr<engine::gfx::GfxRenderer> renderer;
  try {
    renderer = engine::gfx::GfxRenderer::CreateHeadless();
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("nothing is drawn: {}", e.what()));
    return nullptr;
  }
  renderer->AttachTo(runner.GetWorld());
  InstallScreenshotEvery(*renderer, shots);
  // Nobody looks at a headless frame unless it is captured: draw only those. The last frame is drawn
  // before the world quits, for --screenshot.
  renderer->SetDrawOnDemand(true);
  auto* drawn = renderer.get();
  // Wraps the quitPoll found at this moment, so a caller must install its own before this call.
  // The raw pointer means the renderer must outlive the runner's polling.
  runner.quitPoll = [drawn, poll = runner.quitPoll] {
    const bool quit = poll && poll();
    if (quit) drawn->DrawPendingFrame();
    return quit;
  };
  return renderer;
}

bool WriteFinalScreenshot(engine::gfx::GfxRenderer* renderer, const ScreenshotOptions& shots) {
  // No file asked for counts as success; a file asked for without a renderer is a failure.
  if (!shots.file) return true;
  if (renderer == nullptr) {
    std::fprintf(stderr, "vexo-farm: %s: nothing was drawn, no screenshot written\n", shots.file->c_str());
    return false;
  }
  renderer->DrawPendingFrame();
  try {
    renderer->WriteScreenshot(*shots.file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexo-farm: %s\n", e.what());
    return false;
  }
  return true;
}

bool EveryScreenshotWritten(const ScreenshotOptions& shots) {
  if (*shots.failedFrames == 0) return true;
  std::fprintf(stderr, "vexo-farm: %d of the --screenshot-every frames could not be written into '%s'\n",
               *shots.failedFrames, shots.folder.c_str());
  return false;
}

int RunWindowed(engine::AppRunner& runner, const ScreenshotOptions& shots, double maxSeconds) {
  std::unique_ptr<engine::gfx::GameWindow> window;
  std::unique_ptr<engine::gfx::GfxRenderer> renderer;
  try {
    window = engine::gfx::GameWindow::Open(540, 960, "Vexo Farm");
    // Uses the graphics context of the window, which must therefore be open already.
    renderer = engine::gfx::GfxRenderer::CreateForCurrentContext();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexo-farm: %s; run with --headless to play without a window\n", e.what());
    return 1;
  }
  renderer->AttachTo(runner.GetWorld());
  InstallScreenshotEvery(*renderer, shots);
  runner.Start();
  runner.GetWorld().SetDeterministic(false);
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  const auto start = Clock::now();
  auto last = start;
  while (true) {
    const auto now = Clock::now();
    // Real time since the previous pass; close to zero on the first.
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    window->PollEvents();
    if (window->CloseRequested()) runner.RequestQuit();
    // A time limit only requests the quit; the loop ends when Step returns false.
    if (maxSeconds > 0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) runner.RequestQuit();
    if (!runner.Step(dt)) break;
    window->Present(*renderer);
    // Counted from the frame's start, so work time is included. A frame over 1/60 s does not
    // sleep.
    std::this_thread::sleep_until(now + frame);
  }
  const bool lastWritten = WriteFinalScreenshot(renderer.get(), shots);
  // The check comes first so that its message is printed even when the last screenshot failed too.
  const bool written = EveryScreenshotWritten(shots) && lastWritten;
  // The renderer goes before the window whose context it was created on.
  renderer.reset();
  window.reset();
  return written ? 0 : 1;
}

}  // namespace app
