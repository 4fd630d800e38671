// Render targets, blits, pixel reads, screen capture and camera rendering (headless).
#include <gtest/gtest.h>

#include "engine/render/camera_rendering.hpp"
#include "engine/render/color_utility.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture_registry.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

// The active target, the pool of temporaries and the screen settings are reached through static
// calls and outlive a test object. They are reset after each test, before the engine itself is
// torn down, so that one test's target or resolution does not reach the next.
class RenderTest : public testing::EngineFixture {
 protected:
  void TearDown() override {
    RenderTexture::ResetAll();
    Screen::Reset();
    EngineFixture::TearDown();
  }
};

// The four colours differ from each other so that a swapped texel shows, and kD is partly
// transparent so that a lost alpha shows.
constexpr Color32 kA{10, 20, 30, 255}, kB{110, 120, 130, 255}, kC{200, 0, 0, 255}, kD{0, 0, 200, 100};

// 2 x 2: A B on the bottom row, C D on top.
std::shared_ptr<Texture2D> Quad() {
  auto t = TextureRegistry::Create(2, 2);
  t->SetPixel(0, 0, kA);
  t->SetPixel(1, 0, kB);
  t->SetPixel(0, 1, kC);
  t->SetPixel(1, 1, kD);
  return t;
}

TEST_F(RenderTest, TemporariesComeBackFromThePoolBySizeAndDepth) {
  auto a = RenderTexture::GetTemporary(4, 2);
  a->SetPixel(3, 1, kB);
  // Made active first, so that the release has an active target to clear.
  RenderTexture::SetActive(a);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::Active(), nullptr);  // a released target is no longer active
  EXPECT_EQ(RenderTexture::TemporariesFree(), 1u);

  EXPECT_NE(RenderTexture::GetTemporary(4, 2, 24), a);  // another depth: a new one
  auto again = RenderTexture::GetTemporary(4, 2);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->GetPixel(3, 1), kB);  // contents as the last user left them
  // The depth 24 target still counts although its handle was dropped at once: a temporary is in
  // use until ReleaseTemporary, not until its last pointer goes.
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 2u);

  RenderTexture::ReleaseTemporary(again);
  EXPECT_THROW(RenderTexture::ReleaseTemporary(again), std::invalid_argument);  // twice
  // A target that did not come from the pool is refused like a second release.
  EXPECT_THROW(RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(1, 1)), std::invalid_argument);
  EXPECT_THROW(RenderTexture(0, 1), std::invalid_argument);
  // A depth of 8 is refused, while the 24 used above is accepted.
  EXPECT_THROW(RenderTexture(1, 1, 8), std::invalid_argument);
}

TEST_F(RenderTest, PointBlitTakesTheTexelUnderEachPixelCentre) {
  auto source = Quad();
  // Needed because the default filter is Bilinear, which would blend A and B along the row.
  TextureRegistry::SetFilterMode(source, FilterMode::Point);
  RenderTexture target(4, 2);
  Graphics::Blit(source, target);
  // Pixel centres map to source x = (x + 0.5) * 2 / 4, that is 0.25, 0.75, 1.25 and 1.75, so each
  // texel covers two pixels. The rows map one to one.
  EXPECT_EQ(target.GetPixel(0, 0), kA);
  EXPECT_EQ(target.GetPixel(1, 0), kA);
  EXPECT_EQ(target.GetPixel(2, 0), kB);
  EXPECT_EQ(target.GetPixel(3, 1), kD);
  EXPECT_EQ(target.GetPixel(1, 1), kC);
}

TEST_F(RenderTest, BilinearBlitBlendsNeighboursAndClampsAtTheEdges) {
  auto source = TextureRegistry::Create(2, 1);
  source->SetPixel(0, 0, Color32{0, 0, 0, 255});
  source->SetPixel(1, 0, Color32{200, 100, 40, 255});
  RenderTexture target(4, 1);
  Graphics::Blit(source, target);  // Bilinear is the default
  // Centres map to u = -0.25, 0.25, 0.75, 1.25: edge, 1/4, 3/4, edge.
  EXPECT_EQ(target.GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  // Pixel 1 lies a quarter of the way from the first texel to the second: 200 / 4 = 50, 100 / 4 =
  // 25, 40 / 4 = 10.
  EXPECT_EQ(target.GetPixel(1, 0), (Color32{50, 25, 10, 255}));
  EXPECT_EQ(target.GetPixel(2, 0), (Color32{150, 75, 30, 255}));
  EXPECT_EQ(target.GetPixel(3, 0), (Color32{200, 100, 40, 255}));
}

TEST_F(RenderTest, ReadPixelsReadsTheActiveTargetOrTheScreen) {
  auto target = std::make_shared<RenderTexture>(3, 3);
  target->Fill(kD);
  target->SetPixel(2, 2, kB);
  RenderTexture::SetActive(target);
  auto plain = TextureRegistry::Create(2, 2);
  // The rectangle covers x and y from 1 to 2 of the target, so its corner (2, 2) lands on (1, 1)
  // of the texture.
  Graphics::ReadPixels(plain, RectInt{1, 1, 2, 2}, 0, 0);
  EXPECT_EQ(plain->GetPixel(0, 0), kD);  // alpha kept
  EXPECT_EQ(plain->GetPixel(1, 1), kB);
  auto opaque = TextureRegistry::Create(1, 1, TextureFormat::RGB24);
  Graphics::ReadPixels(opaque, RectInt{0, 0, 1, 1}, 0, 0);
  EXPECT_EQ(opaque->GetPixel(0, 0), (Color32{0, 0, 200, 255}));  // RGB24 drops alpha

  // Starting at 2 with a size of 2 ends at 4, past the 3 x 3 target.
  EXPECT_THROW(Graphics::ReadPixels(plain, RectInt{2, 2, 2, 2}, 0, 0), std::out_of_range);
  // Here the source rectangle fits, but offset 1 plus width 2 passes the right edge of the 2 x 2
  // destination.
  EXPECT_THROW(Graphics::ReadPixels(plain, RectInt{0, 0, 2, 2}, 1, 0), std::out_of_range);
  EXPECT_EQ(plain->GetPixel(0, 0), kD);  // nothing copied

  // With no active target, ReadPixels reads the screen, whose pixels have the clear colour.
  RenderTexture::SetActive(nullptr);
  Screen::SetResolution(4, 3);
  Screen::SetClearColor(Color{1, 0, 0, 1});
  // This rectangle ends exactly at the 4 x 3 screen's far corner, so it is still in range; one
  // column further right, as below, is not.
  Graphics::ReadPixels(plain, RectInt{2, 1, 2, 2}, 0, 0);
  EXPECT_EQ(plain->GetPixel(1, 1), (Color32{255, 0, 0, 255}));
  EXPECT_THROW(Graphics::ReadPixels(plain, RectInt{3, 0, 2, 2}, 0, 0), std::out_of_range);
}

TEST_F(RenderTest, ScreenCaptureIsScreenSizedInTheClearColour) {
  Screen::SetResolution(5, 7);
  Screen::SetClearColor(Color{0, 0.5f, 1, 1});
  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  ASSERT_EQ(shot->Width(), 5);
  ASSERT_EQ(shot->Height(), 7);
  // The last pixel of the 5 x 7 image; 0.5 becomes 128.
  EXPECT_EQ(shot->GetPixel(4, 6), (Color32{0, 128, 255, 255}));
  EXPECT_THROW(Screen::SetResolution(0, 10), std::invalid_argument);
  // The refused resolution leaves the previous one in force.
  EXPECT_EQ(Screen::Width(), 5);
}

TEST_F(RenderTest, CameraRendersItsClearIntoItsTarget) {
  auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
  camera.SetBackgroundColor(Color{0, 1, 0, 1});
  auto target = std::make_shared<RenderTexture>(2, 2);
  // A known colour that differs from the background, so the pixel checks show whether a render
  // wrote to the target.
  target->Fill(kA);
  CameraRendering::Render(camera);  // no target: the screen, nothing to see
  CameraRendering::SetTargetTexture(camera, target);
  EXPECT_EQ(CameraRendering::TargetTexture(camera), target);

  camera.SetClearFlags(CameraClearFlags::Depth);
  CameraRendering::Render(camera);
  EXPECT_EQ(target->GetPixel(1, 1), kA);  // depth-only clears keep the colour
  camera.SetClearFlags(CameraClearFlags::SolidColor);
  CameraRendering::Render(camera);
  EXPECT_EQ(target->GetPixel(1, 1), (Color32{0, 255, 0, 255}));

  CameraRendering::SetTargetTexture(camera, nullptr);
  EXPECT_EQ(CameraRendering::TargetTexture(camera), nullptr);
}

TEST_F(RenderTest, ADestroyedCameraHasNoTarget) {
  auto& go = GameObject::Create("Camera");
  auto& camera = go.AddComponent<Camera>();
  CameraRendering::SetTargetTexture(camera, std::make_shared<RenderTexture>(1, 1));
  Ref<Camera> ref(camera);
  Destroy(go);
  // Destroy is deferred, so the camera goes away only during this step.
  Step();
  ASSERT_FALSE(ref.IsAlive());
  auto& other = GameObject::Create("Other").AddComponent<Camera>();
  // The new camera must start without a target, even if it were to take the place of the destroyed
  // one in memory.
  EXPECT_EQ(CameraRendering::TargetTexture(other), nullptr);
}

TEST(TextureRegistry, KeepsFormatFilterAndDestructionPerTexture) {
  auto a = TextureRegistry::Create(1, 1, TextureFormat::RGB24);
  // Made without the registry, so its format and filter are read as the defaults, RGBA32 and
  // Bilinear.
  auto b = std::make_shared<Texture2D>(1, 1);
  EXPECT_EQ(TextureRegistry::GetFormat(a), TextureFormat::RGB24);
  EXPECT_EQ(TextureRegistry::GetFormat(b), TextureFormat::RGBA32);
  // A new RGB24 texture starts opaque black, while an RGBA32 one starts fully transparent.
  EXPECT_EQ(a->GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(TextureRegistry::Create(1, 1)->GetPixel(0, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(TextureRegistry::GetFilterMode(b), FilterMode::Bilinear);
  TextureRegistry::SetFilterMode(b, FilterMode::Point);
  EXPECT_EQ(TextureRegistry::GetFilterMode(b), FilterMode::Point);
  EXPECT_EQ(TextureRegistry::GetFilterMode(a), FilterMode::Bilinear);

  EXPECT_FALSE(TextureRegistry::IsDestroyed(a));
  TextureRegistry::Destroy(a);
  // Destruction is a mark kept by the registry; the object itself lives on while a shared pointer
  // holds it.
  EXPECT_TRUE(TextureRegistry::IsDestroyed(a));
  EXPECT_FALSE(TextureRegistry::IsDestroyed(b));
  // Null reads as destroyed, yet asking to destroy it is an error.
  EXPECT_TRUE(TextureRegistry::IsDestroyed(nullptr));
  EXPECT_THROW(TextureRegistry::Destroy(nullptr), std::invalid_argument);
}

TEST(TextureRegistry, ANewTextureNeverInheritsAGoneTexturesEntry) {
  // Each round frees its texture after marking it destroyed and setting Point, so a later texture
  // at the same address would show either value if the old entry were found.
  for (int i = 0; i < 200; ++i) {  // addresses get reused; entries must not
    auto t = std::make_shared<Texture2D>(1, 1);
    EXPECT_FALSE(TextureRegistry::IsDestroyed(t)) << i;
    EXPECT_EQ(TextureRegistry::GetFilterMode(t), FilterMode::Bilinear) << i;
    TextureRegistry::SetFilterMode(t, FilterMode::Point);
    TextureRegistry::Destroy(t);
  }
}

}  // namespace
}  // namespace engine
