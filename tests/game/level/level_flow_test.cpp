// A level's flow on the shipped level 1: the store-review prompt at level start, the level-complete
// screen after the rescue, and the camera lift of a bought zone.
#include <gtest/gtest.h>

#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/level/game_state.hpp"
#include "game/level/rescue_object.hpp"
#include "platform/review/review_backend.hpp"
#include "tests/game/level/level_files.hpp"

namespace game::testing {
namespace {

class LevelFlowTest : public LevelFileFixture {
 protected:
  // Builds level 1's scene as the level numbered `level` and runs its first frame.
  GameState& Start(int level) {
    GameLoader::Instance()->SetCurrentUserGameLevel(level);
    engine::SceneFiles::ReadScene("Assets/Scenes/Level01.scene").Build();
    GameState* state = engine::FindFirstObjectOfType<GameState>();
    Step();
    return *state;
  }
  // Takes the level down, as leaving it does.
  void End() {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->Parent() == nullptr && t->GetGameObject().GetScene().Name() != "DontDestroyOnLoad") engine::Destroy(t->GetGameObject());
    Step();
    PoolManager::ClearPool();
  }
  static int ReviewRequests() {
    return platform::ReviewBackend::Get().CallCount(platform::ReviewBackend::CallKind::RequestReviewFlow);
  }
};

TEST_F(LevelFlowTest, TheReviewPromptIsAskedForAtEveryLevelStartFromLevelThreeOn) {
  platform::ReviewSettings store;
  store.requestError = static_cast<int>(platform::ReviewErrorCode::ErrorRequestingFlow);  // never done, so asked again
  platform::ReviewBackend::Get().Configure(store);
  const std::vector<std::pair<int, bool>> cases = {{1, false}, {2, false}, {3, true}, {4, true}, {12, true}};
  for (const auto& [level, asked] : cases) {
    SCOPED_TRACE(level);
    const int before = ReviewRequests();
    GameState& state = Start(level);
    EXPECT_EQ(state.NumberLevel(), level);
    Step(4);
    EXPECT_EQ(ReviewRequests() - before, asked ? 1 : 0);
    End();
  }
}

TEST_F(LevelFlowTest, TheLevelCompleteScreenComesOneAndAHalfSecondsAfterTheRescueIsPainted) {
  GameState& state = Start(5);
  auto* rescue = engine::FindFirstObjectOfType<RescueObject>(true);
  ASSERT_NE(rescue, nullptr);
  rescue->GetGameObject().SetActive(true);  // as the last dissolve brings it out
  rescue->EnableObject(0);
  StepSeconds(1);
  while (!rescue->IsPainted()) {
    const PaintData paint = rescue->RequiredPaints().front();
    rescue->CheckState(paint.TColor, 1000);
    rescue->PaintObject(paint.MaxPaint);
  }
  int frames = 0;
  while (!state.IsLevelCompleteShown() && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_GE(static_cast<double>(frames) * dt, 1.5 - 1e-6);
  EXPECT_LE(static_cast<double>(frames) * dt, 1.5 + 2 * dt + 1e-6);
  EXPECT_FALSE(state._canvasUI->ActiveSelf());
  EXPECT_TRUE(state._canvasLevelCompleted->ActiveSelf());
  EXPECT_EQ(state._tmpNumberLevel->GetText(), "5 lvl");
  // The screen appears: its panel grows in from small and settles at its own size.
  engine::Transform& panel = state._tmpNumberLevel->GetTransform().Parent()->GetGameObject().GetTransform();
  const auto* appearance = panel.GetGameObject().GetComponent<FeedbackPlayer>();
  ASSERT_NE(appearance, nullptr);
  EXPECT_TRUE(appearance->IsPlaying());
  EXPECT_LT(panel.LocalScale().x, 1);
  StepSeconds(1);
  EXPECT_FALSE(appearance->IsPlaying());
  EXPECT_EQ(panel.LocalScale(), engine::Vector3::One());
}

TEST_F(LevelFlowTest, ACameraLiftPutsTheLiftedViewAtThirteenOverTheMainElevenThenBackToNine) {
  GameState& state = Start(1);
  engine::VirtualCamera& main = *state._virtualCamera[0];
  engine::VirtualCamera& lifted = *state._virtualCamera[1];
  EXPECT_EQ(main.Priority(), 11);
  SignalManager::Send(CamLiftUp(2));
  EXPECT_EQ(lifted.Priority(), 13);
  EXPECT_EQ(main.Priority(), 11);
  StepSeconds(1.9);
  EXPECT_EQ(lifted.Priority(), 13) << "for the lift's whole time";
  StepSeconds(0.2);
  EXPECT_EQ(lifted.Priority(), 9);
  EXPECT_EQ(main.Priority(), 11);

  // Two lifts overlapping: each sets the priorities at its own start and end.
  SignalManager::Send(CamLiftUp(1));
  StepSeconds(0.5);
  SignalManager::Send(CamLiftUp(1));
  StepSeconds(0.6);
  EXPECT_EQ(lifted.Priority(), 9) << "the first lift's end";
  StepSeconds(0.5);
  EXPECT_EQ(lifted.Priority(), 9);
}

}  // namespace
}  // namespace game::testing
