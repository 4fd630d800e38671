// The feedback player and the two texts it carries: the praise word and the pooled floating number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/random.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

using Kind = FeedbackStep::Kind;

// Gives each test its own update manager and cleans up what outlives a scene: the pool, which is
// reached statically and would hand its objects to the next test, and the random state used to
// pick praise words.
class FeedbackTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override { vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true); }
  void TearDown() override {
    // The pool is emptied before the engine fixture takes down its own state.
    PoolManager::ClearPool();
    EngineFixture::TearDown();
    engine::Random::InitState(0);
  }

  // Rises 2 units over 1 s and fades out over its second half.
  static void Rise(FeedbackPlayer& p) {
    p.AddStep({.kind = Kind::Move, .from = {0, 0, 0}, .to = {0, 2, 0}, .duration = 1});
    // A fade uses only the x component as alpha, here from 1 to 0. It ends at 0.5 + 0.5 = 1 s,
    // together with the move.
    p.AddStep({.kind = Kind::Fade, .from = {1, 0, 0}, .to = {0, 0, 0}, .delay = 0.5f, .duration = 0.5f});
  }
};

TEST_F(FeedbackTest, APlayerRunsItsStepsInGameTimeRaisesEndedOnceAndReplaysFromItsRestPose) {
  auto& go = engine::GameObject::Create("Floating");
  // A rest position other than the origin shows that Move values are offsets: the end is (1, 0, 0)
  // + (0, 2, 0) = (1, 2, 0).
  go.GetTransform().SetLocalPosition({1, 0, 0});
  auto& text = go.AddComponent<engine::Text>();
  auto& p = go.AddComponent<FeedbackPlayer>();
  Rise(p);
  int ended = 0;
  p.Ended.Subscribe([&] { ++ended; });
  EXPECT_FLOAT_EQ(p.TotalDuration(), 1);

  p.PlayFeedbacks();
  StepSeconds(0.5);
  EXPECT_NEAR(go.GetTransform().LocalPosition().y, 1, 1e-4f);
  EXPECT_NEAR(text.GetColor().a, 1, 1e-4f);
  StepSeconds(0.24);
  // 0.74 s after the start the fade has run 0.24 of its 0.5 s, so alpha is 1 - 0.48 = 0.52.
  EXPECT_NEAR(text.GetColor().a, 0.52f, 1e-3f);
  // Brings the total to exactly 1 s, and the final step must already land on the end values and
  // raise Ended.
  StepSeconds(0.26);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(go.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(text.GetColor().a, 0);
  Step(10);
  EXPECT_EQ(ended, 1);

  p.PlayFeedbacks();  // from the rest pose taken at the first play
  // The first play left the object at (1, 2, 0). Starting from there would make it climb 2 units
  // higher on every replay.
  EXPECT_EQ(go.GetTransform().LocalPosition(), (engine::Vector3{1, 0, 0}));
  StepSeconds(0.3);
  // Stopping leaves the object where it is, neither at the end nor back at the rest pose, and does
  // not raise Ended. Code that waits for Ended to clean up is not told of a stop.
  p.StopFeedbacks();
  engine::Vector3 stopped = go.GetTransform().LocalPosition();
  StepSeconds(1);
  EXPECT_EQ(go.GetTransform().LocalPosition(), stopped);
  EXPECT_EQ(ended, 1) << "a stopped sequence does not end";
}

TEST_F(FeedbackTest, ASequenceLastsUntilItsLatestStepEndsAlsoWhenThatStepWaitsFirst) {
  auto& go = engine::GameObject::Create("Pop");
  auto& p = go.AddComponent<FeedbackPlayer>();
  p.AddStep({.kind = Kind::Scale, .from = {0, 0, 0}, .to = {1, 1, 1}, .duration = 0.8f});
  p.AddStep({.kind = Kind::Move, .from = {0, 0, 0}, .to = {0, 1, 0}, .delay = 0.6f, .duration = 0.5f});
  // The duration is the largest delay plus duration: 0.6 + 0.5 = 1.1 against 0 + 0.8. Taking the
  // longest step alone would cut the move short.
  EXPECT_FLOAT_EQ(p.TotalDuration(), 1.1f) << "the shorter step that waits ends last";
  int ended = 0;
  p.Ended.Subscribe([&] { ++ended; });
  p.PlayFeedbacks();
  // 1.04 s lies after the scale step's end and before the move's; the next 0.08 s pass 1.1 s.
  StepSeconds(1.04);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(p.IsPlaying());
  StepSeconds(0.08);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(go.GetTransform().LocalPosition(), (engine::Vector3{0, 1, 0}));
}

// The praise word pops in (two scale steps, the second after the first) and fades late: on every play,
// not only the first, it is seen from the start, because before a kind's first step begins the object
// holds that step's starting value; a later step of a kind takes over from the earlier one.
TEST_F(FeedbackTest, BeforeItsDelayAStepHoldsItsStartingValueOnEveryPlay) {
  auto& go = engine::GameObject::Create("Praise");
  auto& text = go.AddComponent<engine::Text>();
  auto& p = go.AddComponent<FeedbackPlayer>();
  p.AddStep({.kind = Kind::Scale, .from = {0, 0, 0}, .to = {1.2f, 1.2f, 1.2f}, .duration = 0.2f});
  p.AddStep({.kind = Kind::Scale, .from = {1.2f, 1.2f, 1.2f}, .to = {1, 1, 1}, .delay = 0.2f, .duration = 0.1f});
  p.AddStep({.kind = Kind::Fade, .from = {1, 0, 0}, .to = {0, 0, 0}, .delay = 0.9f, .duration = 0.4f});
  // An alpha that no step uses, so the 1 read after PlayFeedbacks must come from the fade. The
  // second round starts from what the first left, alpha 0 and scale 1, and must look the same.
  text.SetColor({1, 1, 1, 0.3f});
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE(play);
    p.PlayFeedbacks();
    EXPECT_FLOAT_EQ(text.GetColor().a, 1) << "the fade's starting value, long before its delay";
    EXPECT_EQ(go.GetTransform().LocalScale(), engine::Vector3::Zero());
    StepSeconds(0.1);
    // Halfway through the first scale step: 1.2 * 0.1 / 0.2 = 0.6. If the waiting second step also
    // held its starting value, this would read 1.2.
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 0.6f, 1e-4f) << "the second scale step waits";
    StepSeconds(0.5);
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(text.GetColor().a, 1);
    // 1.4 s in total, past the fade's end at 0.9 + 0.4 = 1.3 s.
    StepSeconds(0.8);
    EXPECT_NEAR(text.GetColor().a, 0, 1e-6f);
    EXPECT_FALSE(p.IsPlaying());
  }
}

TEST_F(FeedbackTest, ThePraiseWordIsGoodNiceOrCoolAndPopsWithItsFeedback) {
  auto& go = engine::GameObject::Create("Praise");
  auto& label = engine::GameObject::Create("Label");
  // The text sits on a child, so the controller has to find it below its own object, while the
  // scale step acts on the parent.
  label.GetTransform().SetParent(&go.GetTransform());
  auto& text = label.AddComponent<engine::Text>();
  auto& p = go.AddComponent<FeedbackPlayer>();
  p.AddStep({.kind = Kind::Scale, .from = {0, 0, 0}, .to = {1, 1, 1}, .duration = 0.2f});
  auto& message = go.AddComponent<MessageController>();
  std::set<std::string> words;
  // If the three words are equally likely, the chance that 60 draws miss one is below one in a
  // billion. No time passes between the calls, so each restarts the pop and the scale is still
  // zero after the loop.
  for (int i = 0; i < 60; ++i) {
    message.PlayMessage();
    words.insert(text.GetText());
  }
  EXPECT_EQ(words, (std::set<std::string>{"good", "nice", "cool"}));
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_EQ(go.GetTransform().LocalScale(), engine::Vector3::Zero());
  StepSeconds(0.22);
  EXPECT_EQ(go.GetTransform().LocalScale(), engine::Vector3::One());
}

TEST_F(FeedbackTest, TheFloatingNumberShowsSignAndValueInItsOwnColourAndGoesBackToThePool) {
  // The builder runs when the pool creates the object, not when it is reused, so the subscription
  // to Ended is made once and serves every later use.
  engine::Prefab floating{"FloatingNumber", [](engine::GameObject& root) {
                            root.AddComponent<engine::Text>().SetColor({0, 1, 0, 1});
                            auto& player = root.AddComponent<FeedbackPlayer>();
                            Rise(player);
                            auto& number = root.AddComponent<FeedbacksText>();
                            // The captured component sits on the same object as the player that
                            // raises Ended, so both live equally long.
                            player.Ended.Subscribe([&number] { number.SetPool(); });
                          }};
  engine::GameObject& first = PoolManager::GetPool(floating, {0, 3, 0});
  auto* number = first.GetComponent<FeedbacksText>();
  number->SetText("+", 5);
  EXPECT_EQ(number->NumberText()->GetText(), "+5");
  // One step more than the sequence's 1 s, so that Ended has been raised and the object is back in
  // the pool.
  StepSeconds(1.02);
  EXPECT_FALSE(first.ActiveSelf()) << "returned to the pool at the end of its sequence";
  EXPECT_EQ(PoolManager::PooledCount("FloatingNumber"), 1u);

  engine::GameObject& again = PoolManager::GetPool(floating, {4, 3, 0});
  // The pool reuses the object, so `number` from the first use is still the right component below.
  EXPECT_EQ(&again, &first);
  again.GetComponent<FeedbacksText>()->SetText("-", 12);
  EXPECT_EQ(number->NumberText()->GetText(), "-12");
  // The first use faded alpha to 0; without the reset a reused number would be invisible.
  EXPECT_EQ(number->NumberText()->GetColor(), (engine::Color{0, 1, 0, 1})) << "its colour from creation is back";
  // The rest pose must be taken anew for each use. With the one from the first play the number
  // would jump back to (0, 3, 0).
  EXPECT_EQ(again.GetTransform().Position(), (engine::Vector3{4, 3, 0})) << "it rises from where it was placed";
}

TEST_F(FeedbackTest, MissingPartsAreNamed) {
  auto& go = engine::GameObject::Create("Bare");
  auto& message = go.AddComponent<MessageController>();
  auto& number = go.AddComponent<FeedbacksText>();
  // With neither a text nor a player on the object, both calls throw and do not quietly show
  // nothing.
  EXPECT_THROW(message.PlayMessage(), std::logic_error);
  EXPECT_THROW(number.SetText("+", 1), std::logic_error);
}

}  // namespace
}  // namespace game::testing
