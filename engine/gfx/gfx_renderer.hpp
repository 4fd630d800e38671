#pragma once
// The render backend: once a frame, in the render phase, it reads the render state (cameras, mesh and
// sprite renderers with their materials and property blocks, particle systems, 3D texts, lights,
// canvases and the immediate GUI) and draws it with OpenGL ES 3 into the screen target, an offscreen
// framebuffer of Screen's size. Headless that target is all there is (EGL, surfaceless); in a window
// (engine/gfx/game_window.hpp) it is copied to the window after each frame, so both share every line
// of drawing. Screenshots and ScreenCapture read the screen target.
//
//   auto renderer = engine::gfx::GfxRenderer::CreateHeadless();   // throws GfxError without GL
//   renderer->AttachTo(world);                                    // draws in each frame's render phase
//   ... world.Step(dt) ...
//   renderer->WriteScreenshot("shot.png");
//
// What it draws, back to front: the main camera's clear and view (Camera::Main(); none: the screen's
// clear colour) of the opaque meshes lit by the first directional light (shadows from a depth map) and
// the ambient light, then sprites, 3D texts and particles (camera-facing quads) blended; then the
// canvases in their order; then the immediate GUI. Meshes are drawn instanced, one draw call per
// primitive shape and pass, so the count of draw calls does not grow with the count of objects.
// Main thread; one renderer installed at a time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/render_backend.hpp"

namespace engine::gfx {

class GfxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int meshInstances = 0;  // mesh parts drawn (each part of each renderer)
  int particles = 0;
};

class GfxRenderer final : public IRenderBackend {
 public:
  // Drawing through the process's headless EGL context. GfxError when there is none.
  static std::unique_ptr<GfxRenderer> CreateHeadless();
  // Drawing with the OpenGL ES 3 context current now (a window's).
  static std::unique_ptr<GfxRenderer> CreateForCurrentContext();
  ~GfxRenderer() override;
  GfxRenderer(const GfxRenderer&) = delete;
  GfxRenderer& operator=(const GfxRenderer&) = delete;

  // Draws in the render phase of `world` from now on, until the renderer goes.
  void AttachTo(World& world);
  // Draws one frame of the current world into the screen target now.
  void RenderFrame();
  // On demand (headless runs that only write screenshots): the render phase only marks the frame as
  // due, and it is drawn when something reads the screen (ReadScreen, captures, screenshots) or
  // DrawPendingFrame is called, from the world as it is then. Off by default: every frame is drawn.
  void SetDrawOnDemand(bool onDemand);
  void DrawPendingFrame();
  // Copies the screen target into the current context's default framebuffer of that size (a window).
  void PresentToDefaultFramebuffer(int width, int height);

  const FrameStats& LastFrameStats() const;
  uint64_t FramesDrawn() const;

  // Writes the last drawn frame as a PNG file; throws std::runtime_error naming the file. Before
  // any frame was drawn: GfxError.
  void WriteScreenshot(const std::filesystem::path& file);
  // Called after each frame drawn by the render-phase hook, with the world's frame count.
  std::function<void(uint64_t frame)> afterFrame;

  // IRenderBackend
  void RenderCamera(Camera& camera, RenderTexture& target) override;
  bool ReadScreen(RectInt rect, std::vector<Color32>& out) override;

 private:
  struct Impl;
  explicit GfxRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine::gfx
