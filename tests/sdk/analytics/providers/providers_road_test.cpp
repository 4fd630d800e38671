// Both providers on the road a completed level takes: registered factories, application analytics
// starting them, then one level event reaching both services.
#include <gtest/gtest.h>

#include "sdk/analytics/providers/game_analytics_provider.hpp"
#include "sdk/analytics/providers/vexo_facebook_analytics_provider.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/analytics/vexo_analytics_game.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "tests/sdk/analytics/providers/providers_fixture.hpp"

namespace vexo {
namespace {

class ProvidersRoadTest : public testing::ProvidersFixture {};

TEST_F(ProvidersRoadTest, ALevelCompleteReachesBothServicesAfterApplicationAnalyticsStartedThem) {
  // The fixture left the loader's list empty but not null, so the loop below can dereference it
  // and finds just the factories these two calls add.
  GameAnalyticsProvider::SubsystemRegistration();
  VexoFacebookAnalyticsProvider::SubsystemRegistration();
  VexoAnalyticsApplication::ProviderList providers;
  for (auto& factory : *VexoLoader::AnalyticsInitializeFuncList) providers.push_back(factory());
  VexoAnalyticsApplication::Initialize(true, providers);
  // The fixture sets a start delay of one frame, so a single step is enough. Without it the level
  // event would come while the Facebook SDK is still starting, and that provider drops such
  // events.
  Step(1);  // the Facebook SDK completes its start

  VexoAnalyticsGame::LevelComplete(12, 1);
  const auto& ga = platform::GameAnalyticsBackend::Get().SentEvents();
  ASSERT_EQ(ga.size(), 1u) << "the application-start event is not forwarded";
  EXPECT_EQ(ga[0].args.at("progressionStatus"), "Complete");
  // Level 12 is passed as a number and reaches both services as text. The size is asserted first
  // because indexing an empty list would be undefined behaviour.
  EXPECT_EQ(ga[0].args.at("progression01"), "12");
  const auto fb = platform::FacebookBackend::Get().CallsOf("LogAppEvent");
  ASSERT_EQ(fb.size(), 1u);
  EXPECT_EQ(fb[0].args.at("parameters").at("fb_level"), "12");
  EXPECT_EQ(platform::FacebookBackend::Get().CallsOf("ActivateApp").size(), 1u)
      << "the start event came before the SDK had started; its start-complete callback activated the app";
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace vexo
