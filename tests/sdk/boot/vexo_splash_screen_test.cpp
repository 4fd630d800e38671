#include <gtest/gtest.h>

#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoSplashScreenTest : public engine::testing::EngineFixture {
 protected:
  VexoSplashScreen& Make(bool animate) {
    VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
    auto& go = engine::GameObject::Create("Splash");
    auto& image = go.AddComponent<engine::Image>();
    image.SetFillAmount(0);
    auto& text = go.AddComponent<engine::Text>();
    auto& splash = go.AddComponent<VexoSplashScreen>();
    splash.logoImage = &image;
    splash.textLoaded = &text;
    splash.logoAnimate = animate;
    return splash;
  }
};

TEST_F(VexoSplashScreenTest, ReportsItselfLoadedAndShowsTheLatestStatus) {
  auto& splash = Make(false);
  Step();
  EXPECT_TRUE(VexoSingleton<VexoGameSettings>::Instance()->splashScreenLoaded());
  ASSERT_TRUE(VexoLoader::UpdateStateLoaderFuncList.has_value());
  for (auto& listener : *VexoLoader::UpdateStateLoaderFuncList) listener("Загрузка...");
  EXPECT_EQ(splash.textLoaded->GetText(), "Загрузка...");
  engine::Destroy(splash.GetGameObject());
  Step();
  for (auto& listener : *VexoLoader::UpdateStateLoaderFuncList) listener("after");  // the splash is gone: nothing
}

TEST_F(VexoSplashScreenTest, LogoFillsInOneHundredAndOneStepsThenLogsOneAndAHalfSecondsLater) {
  dt = 0.01f;
  auto& splash = Make(true);
  Step();  // OnStart starts the animation
  StepSeconds(2.0);
  EXPECT_LT(splash.logoImage->FillAmount(), 0.05f);
  // Raise k comes at 2 + (k - 1) x 0.05 s: the hundredth leaves it just below 1, the 101st at 7 s fills it.
  StepSeconds(4.96);  // t = 6.97
  EXPECT_LT(splash.logoImage->FillAmount(), 1.0f);
  StepSeconds(0.05);  // t = 7.02
  EXPECT_FLOAT_EQ(splash.logoImage->FillAmount(), 1.0f);
  StepSeconds(1.45);  // the loop ends at 7.05, the line comes 1.5 s after
  EXPECT_FALSE(LogCapture().Contains(engine::LogType::Info, "Logo loaded"));
  StepSeconds(0.2);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Info, "[VexoSplashScreen]: Logo loaded"), 1u);
}

}  // namespace
}  // namespace vexo
