// The splash as vexo-farm draws it: the logo stays round and centred on a portrait and on a landscape
// screen (the logo image keeps its sprite's aspect), over the first level that loads beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/gfx/image_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

TEST(Splash, TheLogoKeepsItsShapeOnPortraitAndLandscapeScreens) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1080, 1920}, Case{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::testing::TempDir dir;
    const auto shot = dir.Path() / "splash.png";
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 60 --screen " +
                                std::to_string(c.width) + "x" + std::to_string(c.height) + " --data '" +
                                (dir.Path() / "data").string() + "' --screenshot '" + shot.string() + "' > '" +
                                (dir.Path() / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const engine::gfx::ImagePixels image = engine::gfx::ReadPng(shot);
    ASSERT_EQ(image.width, c.width);
    // The logo's yellow disc: its box is square and centred.
    int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const engine::Color32 p = image.pixels[static_cast<size_t>(y * image.width + x)];
        if (p.r > 230 && p.g > 150 && p.g < 220 && p.b < 80)
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    ASSERT_GE(maxX, 0) << "no logo on the splash";
    const int w = maxX - minX + 1, h = maxY - minY + 1;
    EXPECT_NEAR(w, h, 0.02 * h) << "the logo is stretched";
    EXPECT_GT(h, std::min(c.width, c.height) / 3) << "the logo is too small";
    EXPECT_NEAR((minX + maxX) * 0.5, c.width * 0.5, 4);
    EXPECT_NEAR((minY + maxY) * 0.5, c.height * 0.5, 4);
  }
}

}  // namespace
}  // namespace app
