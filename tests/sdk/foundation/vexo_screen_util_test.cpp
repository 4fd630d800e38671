#include "sdk/foundation/vexo_screen_util.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/camera_rendering.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/screen.hpp"
#include "sdk/foundation/vexo_coroutines.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::Color32;
using Shots = std::vector<std::shared_ptr<engine::Texture2D>>;

class VexoScreenUtilTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override { VexoSingleton<VexoCoroutines>::InstantiateSingleton(true); }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Screen::Reset();
    engine::RenderTexture::ResetAll();
  }
  VexoScreenUtil::Callback Collect(Shots& shots) {
    return [&shots](std::shared_ptr<engine::Texture2D> t) { shots.push_back(std::move(t)); };
  }
};

TEST_F(VexoScreenUtilTest, ScreenShotIsTakenAtTheEndOfTheFrameAndIsOpaque) {
  engine::Screen::SetResolution(8, 6);
  engine::Screen::SetClearColor(engine::Color{1, 0, 0, 0});  // alpha 0 on screen
  Shots shots;
  VexoScreenUtil::TakeScreenshot(Collect(shots));
  EXPECT_TRUE(shots.empty());
  Step();
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_EQ(shots[0]->Width(), 8);
  ASSERT_EQ(shots[0]->Height(), 6);
  EXPECT_EQ(shots[0]->GetPixel(7, 5), (Color32{255, 0, 0, 255}));  // 24-bit RGB: no alpha
  Step(3);
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(VexoScreenUtilTest, MaxSizeScalesByItOverTheLargerSide) {
  Shots shots;
  VexoScreenUtil::TakeScreenshot(512, Collect(shots));  // 1080 x 1920
  VexoScreenUtil::TakeScreenshot(1920, Collect(shots));  // not larger: kept
  Step();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]->Width(), 288);
  EXPECT_EQ(shots[0]->Height(), 512);
  EXPECT_EQ(shots[0]->GetPixel(287, 511), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(shots[1]->Width(), 1080);
  EXPECT_EQ(shots[1]->Height(), 1920);
}

TEST_F(VexoScreenUtilTest, AThrowingScreenCallbackEndsItsSequence) {
  engine::Screen::SetResolution(2, 2);
  int calls = 0;
  VexoScreenUtil::TakeScreenshot([&calls](std::shared_ptr<engine::Texture2D>) {
    ++calls;
    throw std::runtime_error("gallery full");
  });
  Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception), 1u);
  EXPECT_THROW(VexoScreenUtil::TakeScreenshot(nullptr), std::invalid_argument);
}

class CameraScreenshotTest : public VexoScreenUtilTest {
 protected:
  engine::Camera& MakeCamera() {
    auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color{0, 0, 1, 0.5f});
    return camera;
  }
  engine::GameObject* Shot() {
    for (auto* s : GetWorld().FindObjectsOfType<VexoScreenUtil::CameraScreenshot>()) return &s->GetGameObject();
    return nullptr;
  }
};

TEST_F(CameraScreenshotTest, RendersTheCameraAfterTheUpdatesThenGoes) {
  engine::Screen::SetResolution(4, 3);
  auto& camera = MakeCamera();
  auto own = std::make_shared<engine::RenderTexture>(2, 2);
  engine::CameraRendering::SetTargetTexture(camera, own);
  Shots shots;
  VexoScreenUtil::TakeScreenshot(camera, Collect(shots));
  ASSERT_NE(Shot(), nullptr);
  EXPECT_EQ(Shot()->Name(), "QoScreenshot");
  engine::Screen::SetResolution(10, 10);  // the size was taken when asked
  Step();
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_EQ(shots[0]->Width(), 4);
  ASSERT_EQ(shots[0]->Height(), 3);
  EXPECT_EQ(shots[0]->GetPixel(3, 2), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Shot(), nullptr);
  EXPECT_EQ(engine::CameraRendering::TargetTexture(camera), own);
  EXPECT_EQ(engine::RenderTexture::Active(), nullptr);
  Step();
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(CameraScreenshotTest, AThrowingCallbackIsCalledAgainNextFrame) {
  auto& camera = MakeCamera();
  engine::Screen::SetResolution(2, 2);
  int calls = 0;
  VexoScreenUtil::TakeScreenshot(camera, [&calls](std::shared_ptr<engine::Texture2D>) {
    if (++calls == 1) throw std::runtime_error("not yet");
  });
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(Shot(), nullptr);
  Step();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Shot(), nullptr);
  Step();
  EXPECT_EQ(calls, 2);
}

TEST_F(CameraScreenshotTest, AGoneCameraEndsTheScreenshotWithAnError) {
  auto& camera = MakeCamera();
  int calls = 0;
  VexoScreenUtil::TakeScreenshot(camera, [&calls](std::shared_ptr<engine::Texture2D>) { ++calls; });
  engine::DestroyImmediate(camera.GetGameObject());
  Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Shot(), nullptr);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Error), 1u);
  EXPECT_THROW(VexoScreenUtil::TakeScreenshot(MakeCamera(), nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace vexo
