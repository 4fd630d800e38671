/*
 * Tests the making, caching and transforming of small textures: single-colour icons, icons found
 * by resource path, rotation, resizing with three sampling modes, and a resize drawn through a
 * render texture. Many inputs are built so that a pixel's colour tells its source position, which
 * lets the expected output be worked out by hand from the mapping of output to source. Cached
 * icons are returned again until their texture is destroyed. After each test the fixture resets
 * the resource store and the render textures.
 */
#include "sdk/foundation/vexo_icon_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/render/color_utility.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture_registry.hpp"

namespace vexo {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextureRegistry;
using Mode = VexoIconManager::ImageFilterMode;

// Transparent black: expected wherever a rotation reads outside the source or a resize mode is
// unknown.
constexpr Color32 kClear{0, 0, 0, 0};

// Pixel (x, y) = (10x + 1, 10y + 1, 0, 255): every pixel tells where it came from.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
  // 10x + 1 fits a byte up to x = 25, plenty for the sides of 1 to 3 used here. The + 1 keeps
  // pixel (0, 0) from being plain black.
  auto t = TextureRegistry::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, Color32{static_cast<uint8_t>(10 * x + 1), static_cast<uint8_t>(10 * y + 1), 0, 255});
  return t;
}
// The colour Numbered gives to pixel (x, y). Expected values are written with it, so both formulas
// have to change together.
Color32 At(int x, int y) { return Color32{static_cast<uint8_t>(10 * x + 1), static_cast<uint8_t>(10 * y + 1), 0, 255}; }

// Repeats one row of pixels. The extra rows matter when shrinking: a single row at scale 0.5 would
// round to height 0, which ResizeTexture refuses.
std::shared_ptr<Texture2D> Row(std::vector<Color32> pixels, int rows = 1) {
  auto t = TextureRegistry::Create(static_cast<int>(pixels.size()), rows);
  for (int y = 0; y < rows; ++y)
    for (size_t x = 0; x < pixels.size(); ++x) t->SetPixel(static_cast<int>(x), y, pixels[x]);
  return t;
}

Color32 Grey(uint8_t v) { return Color32{v, v, v, 255}; }

class VexoIconManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Resources::Reset();
    // The Resize test counts pooled render textures, so leftovers from another test would change
    // its numbers.
    engine::RenderTexture::ResetAll();
  }
};

// [SECTION] Colour icons

TEST_F(VexoIconManagerTest, GetIconIsMadeOncePerColourAndSizeAndAgainAfterDestruction) {
  auto first = VexoIconManager::GetIcon(Color{1, 0.5f, 0, 1}, 3, 2);
  ASSERT_EQ(first->Width(), 3);
  ASSERT_EQ(first->Height(), 2);
  // 0.5 * 255 = 127.5, stored as 128.
  EXPECT_EQ(first->GetPixel(2, 1), (Color32{255, 128, 0, 255}));
  EXPECT_EQ(VexoIconManager::GetIcon(Color{1, 0.5f, 0, 1}, 3, 2), first);
  // The same number of pixels with the sides swapped: width and height have to be told apart in
  // the cache key.
  EXPECT_NE(VexoIconManager::GetIcon(Color{1, 0.5f, 0, 1}, 2, 3), first);

  TextureRegistry::Destroy(first);
  auto second = VexoIconManager::GetIcon(Color{1, 0.5f, 0, 1}, 3, 2);
  // The test still holds the destroyed texture, so a new one cannot turn up at the same address
  // and compare equal by chance.
  EXPECT_NE(second, first);
  EXPECT_EQ(VexoIconManager::GetIcon(Color{1, 0.5f, 0, 1}, 3, 2), second);
  EXPECT_THROW(VexoIconManager::GetIcon(Color{}, -1, 1), std::invalid_argument);
}

TEST_F(VexoIconManagerTest, ColoursWhoseSummedKeysWouldCollideGetTheirOwnIcons) {
  // As one float sum (r 100000 + g 10000 + ...) both keys would be 10100 plus the size terms.
  auto red = VexoIconManager::GetIcon(Color{0.1f, 0, 0, 1}, 1, 1);
  auto green = VexoIconManager::GetIcon(Color{0, 1, 0, 1}, 1, 1);
  EXPECT_NE(red, green);
  // 0.1 * 255 = 25.5 is stored as 26, and so is 0.1001 * 255 = 25.53 below, which is why those two
  // colours share an icon.
  EXPECT_EQ(red->GetPixel(0, 0), (Color32{26, 0, 0, 255}));
  EXPECT_EQ(green->GetPixel(0, 0), (Color32{0, 255, 0, 255}));
  // Colours with the same pixels do share one.
  EXPECT_EQ(VexoIconManager::GetIcon(Color{0.1001f, 0, 0, 1}, 1, 1), red);
}

TEST_F(VexoIconManagerTest, HtmlColoursFallBackWhenTheTextIsNotAColour) {
  const Color fallback{0.2f, 0.4f, 0.6f, 0.8f};
  EXPECT_EQ(VexoIconManager::GetColorFromHtml("not a colour"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(VexoIconManager::GetColorFromHtml("not a colour", fallback), fallback);
  // The fallback is passed here as well, so alpha 1 shows that a six-digit colour takes nothing
  // from the fallback's 0.8.
  Color parsed = VexoIconManager::GetColorFromHtml("#336699", fallback);
  EXPECT_FLOAT_EQ(parsed.g, 0x66 / 255.0f);
  EXPECT_EQ(parsed.a, 1.0f);

  auto red = VexoIconManager::GetIconFromHtmlColorString("#ff0000");
  ASSERT_EQ(red->Width(), 1);
  EXPECT_EQ(red->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(VexoIconManager::GetIconFromHtmlColorString("???")->GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(VexoIconManager::GetIconFromHtmlColorString("???", fallback)->GetPixel(0, 0),
            engine::ColorUtility::ToColor32(fallback));
}

// [SECTION] Icons by path

TEST_F(VexoIconManagerTest, GetIconAtPathCachesTheStoresTextureOrABlankOne) {
  auto apple = std::make_shared<Texture2D>(4, 4);
  engine::Resources::Register("Icons/apple", apple);
  // An asset of the wrong type under an icon path; the lookup has to treat it like a missing one.
  engine::Resources::Register("Icons/sprite", std::make_shared<engine::Sprite>("sprite"));
  EXPECT_EQ(VexoIconManager::GetIconAtPath("Icons/apple"), apple);
  engine::Resources::Register("Icons/apple", std::make_shared<Texture2D>(2, 2));
  EXPECT_EQ(VexoIconManager::GetIconAtPath("Icons/apple"), apple);  // cached by path

  for (const std::string path : {"Icons/missing", "Icons/sprite", "../outside"}) {
    auto blank = VexoIconManager::GetIconAtPath(path);
    ASSERT_NE(blank, nullptr) << path;
    EXPECT_EQ(blank->Width(), 1) << path;
    EXPECT_EQ(blank->Height(), 1) << path;
    EXPECT_EQ(VexoIconManager::GetIconAtPath(path), blank) << path;  // the blank one is cached too
  }
  // Each path has a blank texture of its own; with a shared one, a change made through one path
  // would show up under the other.
  EXPECT_NE(VexoIconManager::GetIconAtPath("Icons/missing"), VexoIconManager::GetIconAtPath("Icons/sprite"));
}

TEST_F(VexoIconManagerTest, ADestroyedPathIconIsLookedUpAgain) {
  auto first = std::make_shared<Texture2D>(4, 4);
  engine::Resources::Register("Icons/pear", first);
  ASSERT_EQ(VexoIconManager::GetIconAtPath("Icons/pear"), first);
  auto replacement = std::make_shared<Texture2D>(8, 8);
  engine::Resources::Register("Icons/pear", replacement);
  // Until here the cache would still answer with the first texture. The destruction sends the next
  // lookup back to the store, which already holds the replacement.
  TextureRegistry::Destroy(first);
  EXPECT_EQ(VexoIconManager::GetIconAtPath("Icons/pear"), replacement);

  TextureRegistry::Destroy(replacement);  // the store still holds the destroyed one: a blank instead
  auto blank = VexoIconManager::GetIconAtPath("Icons/pear");
  EXPECT_NE(blank, replacement);
  EXPECT_EQ(blank->Width(), 1);
}

// [SECTION] Rotation

TEST_F(VexoIconManagerTest, RotateByZeroCopiesTheSource) {
  auto source = Numbered(2, 3);
  auto copy = VexoIconManager::Rotate(source, 0);
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->Pixels(), source->Pixels());
}

TEST_F(VexoIconManagerTest, RotateAQuarterAndHalfTurnOfATwoByThreeTexture) {
  auto source = Numbered(2, 3);
  struct Case {
    float angle;
    std::vector<Color32> expected;  // rows from the bottom, left to right
  };
  // The output keeps the 2 x 3 size, so a quarter turn cuts off part of the source and leaves two
  // pixels empty. At 90, output (0, 1) reads source (2 - 1, 0 + 1) = (1, 1), the third entry of
  // its list. 270 has to match -90.
  const std::vector<Case> cases = {
      // 90: output (x, y) samples source (2 - y, x + 1); column 2 is outside the source.
      {90, {kClear, kClear, At(1, 1), At(1, 2), At(0, 1), At(0, 2)}},
      // 180: the source upside down and mirrored.
      {180, {At(1, 2), At(0, 2), At(1, 1), At(0, 1), At(1, 0), At(0, 0)}},
      // -90: output (x, y) samples source (y, 2 - x).
      {-90, {At(0, 2), At(0, 1), At(1, 2), At(1, 1), kClear, kClear}},
      {270, {At(0, 2), At(0, 1), At(1, 2), At(1, 1), kClear, kClear}},
  };
  for (const auto& c : cases) {
    auto rotated = VexoIconManager::Rotate(source, c.angle);
    ASSERT_EQ(rotated->Width(), 2);
    ASSERT_EQ(rotated->Height(), 3);
    EXPECT_EQ(rotated->Pixels(), c.expected) << c.angle;
  }
}

TEST_F(VexoIconManagerTest, RotatedPositionsOutsideTheSourceAreTransparent) {
  // 3 x 1 turned a quarter: output (x, 0) samples source row x - 0.5, so x = 0 reads row -1 and
  // x = 2 reads row 1 (= the height).
  auto rotated = VexoIconManager::Rotate(Numbered(3, 1), 90);
  // Rows are floored: x = 1 gives 0.5 and so row 0, while x = 0 gives -0.5 and so row -1. Cutting
  // toward zero would turn -0.5 into row 0 and fill a pixel that has to stay clear.
  EXPECT_EQ(rotated->Pixels(), (std::vector<Color32>{kClear, At(1, 0), kClear}));
  EXPECT_THROW(VexoIconManager::Rotate(nullptr, 0), std::invalid_argument);
}

// [SECTION] ResizeTexture

TEST_F(VexoIconManagerTest, ResizeTextureRoundsSidesHalfToEven) {
  struct Case {
    int w, h;
    float scale;
    int newW, newH;
  };
  // Ties go to the even side: 50 * 0.25 = 12.5 gives 12, 3 * 0.5 = 1.5 gives 2 and 5 * 0.5 = 2.5
  // gives 2. Rounding half up would give 13 and 3 for the first and last of these.
  for (const Case c : {Case{100, 50, 0.5f, 50, 25}, Case{100, 50, 0.25f, 25, 12}, Case{3, 5, 0.5f, 2, 2},
                       Case{2, 2, 1.5f, 3, 3}}) {
    auto out = VexoIconManager::ResizeTexture(TextureRegistry::Create(c.w, c.h), Mode::Nearest, c.scale);
    EXPECT_EQ(out->Width(), c.newW) << c.w << "x" << c.h << " * " << c.scale;
    EXPECT_EQ(out->Height(), c.newH) << c.w << "x" << c.h << " * " << c.scale;
  }
  EXPECT_THROW(VexoIconManager::ResizeTexture(TextureRegistry::Create(4, 4), Mode::Nearest, 0.1f),
               std::invalid_argument);  // 0.4 rounds to 0
  // The sides would come out as -4, which is refused just like 0.
  EXPECT_THROW(VexoIconManager::ResizeTexture(TextureRegistry::Create(4, 4), Mode::Nearest, -1), std::invalid_argument);
}

TEST_F(VexoIconManagerTest, NearestRoundsTheSourcePositionHalfToEvenAndStaysInside) {
  // 3 -> 6 columns: positions 0, 0.5, 1, 1.5, 2, 2.5 round to 0, 0, 1, 2, 2, 2.
  auto source = Row({Grey(0), Grey(100), Grey(200)});
  auto out = VexoIconManager::ResizeTexture(source, Mode::Nearest, 2);
  ASSERT_EQ(out->Width(), 6);
  // The one source row becomes two equal rows. Since 0.5 goes down to 0 and 1.5 up to 2, the
  // middle pixel fills just one of the six columns.
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ((std::vector<Color32>{out->GetPixel(0, y), out->GetPixel(1, y), out->GetPixel(2, y),
                                    out->GetPixel(3, y), out->GetPixel(4, y), out->GetPixel(5, y)}),
              (std::vector<Color32>{Grey(0), Grey(0), Grey(100), Grey(200), Grey(200), Grey(200)}));
}

TEST_F(VexoIconManagerTest, BilinearBlendsTheFourNeighbours) {
  // 2 x 2 doubled: output (1, 1) lies at source (0.5, 0.5), the mean of all four pixels.
  auto quad = TextureRegistry::Create(2, 2);
  quad->SetPixel(0, 0, Color32{10, 20, 30, 255});
  quad->SetPixel(1, 0, Color32{110, 120, 130, 255});
  quad->SetPixel(0, 1, Color32{200, 0, 0, 255});
  quad->SetPixel(1, 1, Color32{0, 0, 200, 100});
  auto out = VexoIconManager::ResizeTexture(quad, Mode::Biliner, 2);
  EXPECT_EQ(out->GetPixel(0, 0), (Color32{10, 20, 30, 255}));
  // Lies at source (0.5, 0), half way between the two lower pixels: red is (10 + 110) / 2 = 60.
  EXPECT_EQ(out->GetPixel(1, 0), (Color32{60, 70, 80, 255}));
  // Red is (10 + 110 + 200 + 0) / 4 = 80. Alpha is blended as well: (3 * 255 + 100) / 4 = 216.25,
  // stored as 216.
  EXPECT_EQ(out->GetPixel(1, 1), (Color32{80, 35, 90, 216}));
  EXPECT_EQ(out->GetPixel(3, 3), (Color32{0, 0, 200, 100}));  // the edge neighbour is the last pixel

  // 3 -> 2 columns: output column 1 lies at 1.5, half way between pixels 1 and 2.
  auto shrunk = VexoIconManager::ResizeTexture(Row({Grey(0), Grey(100), Grey(200)}, 3), Mode::Biliner, 2.0f / 3.0f);
  ASSERT_EQ(shrunk->Width(), 2);
  EXPECT_EQ(shrunk->GetPixel(0, 0), Grey(0));
  // (100 + 200) / 2 = 150.
  EXPECT_EQ(shrunk->GetPixel(1, 0), Grey(150));
}

TEST_F(VexoIconManagerTest, AverageAtScaleOneMeansThePixelAndItsLowerLeftNeighbours) {
  // r = 10x + 60y: rows 0 10 20 / 60 70 80.
  auto source = TextureRegistry::Create(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source->SetPixel(x, y, Color32{static_cast<uint8_t>(10 * x + 60 * y), 0, 0, 255});
  // The box reaches one pixel to the left and one down, and at the edges only the pixels inside
  // the source count: (0, 0) is itself alone, (1, 0) is (0 + 10) / 2 = 5 and (0, 1) is (0 + 60) /
  // 2 = 30.
  auto out = VexoIconManager::ResizeTexture(source, Mode::Average, 1);
  const std::vector<uint8_t> expected = {0, 5, 15, 30, 35, 45};  // e.g. (2, 1): (10 + 20 + 70 + 80) / 4
  // The index runs row by row from the bottom: i = 5 is pixel (5 % 3, 5 / 3) = (2, 1).
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out->GetPixel(i % 3, i / 3), (Color32{expected[static_cast<size_t>(i)], 0, 0, 255})) << i;

  // 4 -> 2 columns: column 0 boxes source column 0 alone, column 1 boxes columns 1 and 2.
  auto half = VexoIconManager::ResizeTexture(Row({Grey(0), Grey(40), Grey(80), Grey(120)}, 2), Mode::Average, 0.5f);
  ASSERT_EQ(half->Width(), 2);
  EXPECT_EQ(half->GetPixel(0, 0), Grey(0));
  // (40 + 80) / 2 = 60; source column 3 with its 120 falls into neither box.
  EXPECT_EQ(half->GetPixel(1, 0), Grey(60));
}

TEST_F(VexoIconManagerTest, ResizeTextureLeavesTheSourceAndAnUnknownModeGivesTransparency) {
  auto source = Numbered(2, 2);
  // Plain auto makes a copy; a reference could end up comparing the source with itself.
  const auto before = source->Pixels();
  // The value 7 matches no mode, yet the call does not throw: it returns a texture of the right
  // size with every pixel clear.
  auto out = VexoIconManager::ResizeTexture(source, static_cast<Mode>(7), 1);
  EXPECT_EQ(out->Pixels(), std::vector<Color32>(4, kClear));
  EXPECT_EQ(source->Pixels(), before);
}

// [SECTION] Resize

TEST_F(VexoIconManagerTest, ResizeDrawsTheWholeSourceWithPointSampling) {
  auto source = Numbered(2, 2);
  auto out = VexoIconManager::Resize(source, 64, 32);
  ASSERT_EQ(out->Width(), 64);
  ASSERT_EQ(out->Height(), 32);
  // Going from 2 x 2 to 64 x 32, each source pixel covers a block of 32 x 16. The samples sit on
  // both sides of the block edges, at columns 31 and 32 and rows 15 and 16, where smoothing would
  // show blended colours.
  EXPECT_EQ(out->GetPixel(0, 0), At(0, 0));
  EXPECT_EQ(out->GetPixel(31, 15), At(0, 0));
  EXPECT_EQ(out->GetPixel(32, 15), At(1, 0));
  EXPECT_EQ(out->GetPixel(31, 16), At(0, 1));
  EXPECT_EQ(out->GetPixel(63, 31), At(1, 1));
  EXPECT_EQ(TextureRegistry::GetFilterMode(source), engine::FilterMode::Point);  // the source keeps it
  // The draw has to leave no render texture active and hand its temporary back: none in use, one
  // free in the pool.
  EXPECT_EQ(engine::RenderTexture::Active(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporariesInUse(), 0u);
  EXPECT_EQ(engine::RenderTexture::TemporariesFree(), 1u);
  EXPECT_THROW(VexoIconManager::Resize(source, 0, 4), std::invalid_argument);
}

}  // namespace
}  // namespace vexo
