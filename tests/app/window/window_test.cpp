// The desktop window: a real SDL2 window on the X display (xvfb-run in the suite), drawing frames,
// taking the mouse as the touch that drives the game's joystick, following its size, and closing
// cleanly, in-process and as vexo-farm itself.
#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/gfx/game_window.hpp"
#include "engine/gfx/image_file.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "game/core/update_manager.hpp"
#include "game/player/joystick_virtual.hpp"
#include "tests/game/support/game_test_objects.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::gfx::GameWindow;
using engine::gfx::GfxRenderer;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr && *d != '\0';
}

class WindowTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (the suite runs this under xvfb-run)";
    window = GameWindow::Open(180, 320, "Vexo Farm test");
    renderer = GfxRenderer::CreateForCurrentContext();
    renderer->AttachTo(GetWorld());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    renderer.reset();
    window.reset();
    engine::Screen::Reset();
  }
  // One frame as the real-time loop runs it: events, the frame, the picture in the window.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      window->PollEvents();
      Step();
      window->Present(*renderer);
    }
  }
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window->Handle());
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(window->Handle());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  std::unique_ptr<GameWindow> window;
  std::unique_ptr<GfxRenderer> renderer;
};

TEST_F(WindowTest, DrawsTheSceneAndTheMouseDragsTheJoystick) {
  EXPECT_EQ(engine::Screen::Width(), window->Width());
  EXPECT_EQ(engine::Screen::Height(), window->Height());
  auto& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  cameraObject.GetTransform().SetPosition({0, 0, -3});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor({0, 0, 1, 1});
  auto& box = engine::GameObject::Create("Box");
  box.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
  auto material = std::make_shared<engine::Material>("Red", "Unlit");
  material->SetColor("_Color", {1, 0, 0, 1});
  box.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);

  vexo::VexoSingleton<game::UpdateManager>::InstantiateSingleton(true);
  auto& joystick = game::testing::MakeJoystick();
  joystick.SetLimitOffsetStickImage(40);

  Frame(3);
  EXPECT_EQ(renderer->FramesDrawn(), 3u);
  // Press in the middle, drag 40 window pixels to the right and 20 up, release.
  const int cx = window->Width() / 2, cy = window->Height() / 2;
  PushMouse(SDL_MOUSEBUTTONDOWN, cx, cy);
  Frame(2);
  EXPECT_TRUE(joystick.IsTouch());
  PushMouse(SDL_MOUSEMOTION, cx + 40, cy - 20);
  Frame(2);
  EXPECT_GT(joystick.Direction().x, 0.5f);
  EXPECT_GT(joystick.Direction().z, 0.2f);  // screen up is world forward
  PushMouse(SDL_MOUSEBUTTONUP, cx + 40, cy - 20);
  Frame(2);
  EXPECT_FALSE(joystick.IsTouch());

  // The screenshot is the window's picture at the window's size.
  engine::testing::TempDir dir;
  renderer->WriteScreenshot(dir.Path() / "window.png");
  const auto shot = engine::gfx::ReadPng(dir.Path() / "window.png");
  ASSERT_EQ(shot.width, window->Width());
  ASSERT_EQ(shot.height, window->Height());
  EXPECT_EQ(shot.pixels[static_cast<size_t>(shot.height / 2 * shot.width + shot.width / 2)],
            (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot.pixels[0], (engine::Color32{0, 0, 255, 255}));

  // Escape is the back key; closing asks to quit.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  window->PollEvents();
  Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_FALSE(window->CloseRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PollEvents();
  EXPECT_TRUE(window->CloseRequested());
}

TEST_F(WindowTest, TheScreenFollowsTheWindowSize) {
  SDL_SetWindowSize(window->Handle(), 200, 300);
  for (int i = 0; i < 50 && engine::Screen::Width() != 200; ++i) {
    SDL_Delay(10);
    Frame();
  }
  EXPECT_EQ(engine::Screen::Width(), 200);
  EXPECT_EQ(engine::Screen::Height(), 300);
  std::vector<engine::Color32> pixels;
  EXPECT_TRUE(renderer->ReadScreen({0, 0, 200, 300}, pixels));
}

// vexo-farm in a window: SIGINT (as when the window is closed) quits cleanly with exit 0 and the
// screenshot of the last frame written. Under the sanitizers this also checks that the leak check at
// exit runs through with the GL driver loaded (see engine/gfx/gl_context.cpp).
TEST(VexoFarmWindow, RunsInAWindowAndQuitsCleanly) {
  if (!HasDisplay()) GTEST_SKIP() << "no X display";
  engine::testing::TempDir dir;
  const auto shot = dir.Path() / "window.png";
  const std::string command = "timeout --preserve-status -s INT 5 " + std::string(VEXO_FARM_BINARY) + " --data '" +
                              (dir.Path() / "data").string() + "' --screenshot '" + shot.string() + "' > '" +
                              (dir.Path() / "log.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "vexo-farm said:\n" << ReadText(dir.Path() / "log.txt");
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(engine::gfx::ReadPng(shot).width, 0);
}

}  // namespace
