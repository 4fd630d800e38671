// The character among the levels' solid objects: levels 1 to 3 played by the built-in player in this
// process, the character's capsule checked after every physics step.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/screen.hpp"
#include "game/character/player_controller.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_state.hpp"
#include "platform/savefile/save_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

class SolidObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationSettings settings;
    settings.persistentDataPath = data.Path();
    engine::Application::Configure(settings);
    engine::Random::InitState(1);
    engine::Screen::SetResolution(1080, 1920);
  }
  void TearDown() override { engine::ResetRunState(); }
  engine::testing::TempDir data;
};

// Solid colliders the character's capsule reaches into by more than `tolerance`, other than its own.
std::vector<std::string> SolidsInside(const game::PlayerController& player, float tolerance) {
  const auto* capsule = player.GetComponent<engine::CapsuleCollider>();
  const auto* body = player.GetComponent<engine::Rigidbody>();
  const engine::Transform& t = player.GetTransform();
  const float half = std::max(capsule->height * 0.5f - capsule->radius, 0.0f);
  const engine::Vector3 centre = t.TransformPoint(capsule->center), up = t.Up();
  std::vector<std::string> found;
  for (engine::Collider* c : engine::Physics::OverlapCapsule(centre - up * half, centre + up * half,
                                                             capsule->radius - tolerance, engine::LayerMask::Everything(),
                                                             engine::QueryTriggers::Ignore))
    if (c->AttachedRigidbody() != body) found.push_back(c->GetGameObject().Name());
  return found;
}

TEST_F(SolidObjects, TheCharacterIsNeverInsideASolidColliderWhilePlayingLevelsOneToThree) {
  engine::AppRunner runner(MakeBuildManifest());
  Autoplay autoplay(1);
  autoplay.Attach(runner.GetWorld());
  int checkedSteps = 0;
  std::vector<std::string> problems;
  runner.GetWorld().AddPhaseHook(engine::FramePhase::FixedStepEnd, [&] {
    auto* state = engine::FindFirstObjectOfType<game::GameState>();
    game::PlayerController* player = state != nullptr ? state->Player() : nullptr;
    if (player == nullptr || !player->GetGameObject().ActiveInHierarchy()) return;
    // Boarding the rescue vehicle at the end of a level, the body is kinematic and rides inside it.
    if (player->GetComponent<engine::Rigidbody>()->isKinematic) return;
    ++checkedSteps;
    for (const auto& name : SolidsInside(*player, 0.01f))
      if (problems.size() < 20)
        problems.push_back(fmt::format("level {} at {:.2f} s: inside {}", state->NumberLevel(),
                                       engine::Time::CurrentTime(), name));
  });
  // The saved level moves to 4 once level 3 is completed (the loader exists only while a level loads).
  int reached = 0;
  runner.quitPoll = [&] {
    if (game::GameLoader::HasInstance()) reached = std::max(reached, game::GameLoader::Instance()->CurrentUserGameLevel());
    return reached > 3;
  };
  runner.Start();
  runner.RunSeconds(1200, 1.0f / 60.0f);
  EXPECT_EQ(reached, 4) << "levels 1 to 3 are completed";
  EXPECT_GT(checkedSteps, 5000);
  EXPECT_TRUE(problems.empty()) << fmt::format("{}", fmt::join(problems, "\n"));
  runner.Quit();
}

}  // namespace
}  // namespace app
