/*
 * Checks the painting rules of a paintable object and the event through which it is mined. Paint
 * goes in two steps: CheckState offers a colour and picks a slot, then PaintObject adds to that
 * slot while the state is Painting. Completing a slot removes it from the list and ends Painting,
 * so a new offer is needed before more paint is taken; the last slot raises Painted and leads to
 * Production. The mining tests first deactivate the object, so its own handler does not mix with
 * theirs.
 */
#include "game/painting/interaction_object.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/game/painting/painting_fixture.hpp"

namespace game::testing {
namespace {

using State = InteractionObject::State;

class InteractionObjectTest : public PaintingFixture {
 protected:
  // Records every PaintedAdd and counts Painted.
  void Watch(InteractionObject& obj) {
    obj.PaintedAdd.Subscribe([this](float d, ColorType c) { added.emplace_back(d, c); });
    obj.Painted.Subscribe([this] { ++painted; });
  }
  std::vector<std::pair<float, ColorType>> added;
  int painted = 0;
};

TEST_F(InteractionObjectTest, AnOfferAcceptsOnlyARequiredColourFromAFlaskHoldingMoreThanATenth) {
  auto& obj = Make();
  // The rows run on one object, so a refused offer must also take it out of Painting, as row two
  // does after row one. The limit itself is refused: 0.1 fails and 0.10001 passes. Green fails
  // however full the flask is, because no slot needs it.
  struct Case {
    ColorType color;
    float count;
    State expected;
  } cases[] = {
      {ColorType::Red, 5, State::Painting},          {ColorType::Red, 0.1f, State::WaitingPainting},
      {ColorType::Red, 0.10001f, State::Painting},   {ColorType::Blue, 0, State::WaitingPainting},
      {ColorType::Green, 50, State::WaitingPainting}, {ColorType::Blue, 1, State::Painting},
  };
  for (const Case& c : cases) {
    obj.CheckState(c.color, c.count);
    EXPECT_EQ(obj.CurrentState(), c.expected) << ToString(c.color) << " " << c.count;
  }
  EXPECT_EQ(obj.CurrentPaint().TColor, ColorType::Blue);
  EXPECT_EQ(obj.CurrentPaint().NumMaterialFromModel, 1);
}

TEST_F(InteractionObjectTest, SlotsArePaintedOneByOneWithFillProgressOvershootLostAndPaintedRaisedOnce) {
  auto& obj = Make();
  Watch(obj);
  obj.CheckState(ColorType::Red, 20);
  obj.PaintObject(4);
  // 4 of the red slot's 10 gives 0.4. The blue slot is untouched and stays at 0.
  EXPECT_FLOAT_EQ(Fill(0), 0.4f);
  EXPECT_FLOAT_EQ(Fill(1), 0);
  EXPECT_EQ(obj.CurrentState(), State::Painting);
  EXPECT_FLOAT_EQ(obj.Paints()[0].Count(), 4) << "the slot's progress is kept in the list";

  // Walk away to the blue slot and come back: red resumes at 4.
  obj.CheckState(ColorType::Blue, 20);
  obj.PaintObject(1);
  EXPECT_FLOAT_EQ(Fill(1), 0.25f);
  obj.CheckState(ColorType::Red, 20);
  EXPECT_FLOAT_EQ(obj.CurrentPaint().Count(), 4);
  // The 20 offered above does not limit the step: the flask amount decides acceptance, not how
  // much paint lands. 4 + 100 is cut to 10, and the excess does not flow into blue.
  obj.PaintObject(100);  // overshoots: lands exactly on 10
  EXPECT_FLOAT_EQ(Fill(0), 1);
  EXPECT_EQ(obj.CurrentState(), State::WaitingPainting);
  ASSERT_EQ(obj.Paints().size(), 1u);
  EXPECT_EQ(obj.Paints()[0].TColor, ColorType::Blue);
  EXPECT_FLOAT_EQ(obj.Paints()[0].Count(), 1);
  EXPECT_EQ(painted, 0);

  obj.PaintObject(5);  // not Painting: ignored
  // The three accepted steps so far are 4, 1 and 100. The ignored one raised no event.
  EXPECT_EQ(added.size(), 3u);

  obj.CheckState(ColorType::Blue, 20);
  // Blue resumes at 1, so 3 more fill its 4. It is the last slot, which is why Painted is raised
  // now.
  obj.PaintObject(3);
  EXPECT_FLOAT_EQ(Fill(1), 1);
  EXPECT_TRUE(obj.IsPainted());
  EXPECT_EQ(painted, 1);
  obj.PaintObject(3);  // a painted object takes no paint and is not painted twice
  obj.CheckState(ColorType::Blue, 20);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(obj.CurrentState(), State::Production);

  std::vector<std::pair<float, ColorType>> expected = {
      {4.0f, ColorType::Red}, {1.0f, ColorType::Blue}, {100.0f, ColorType::Red}, {3.0f, ColorType::Blue}};
  EXPECT_EQ(added, expected) << "PaintedAdd carries the step as given, before the clamp";
}

TEST_F(InteractionObjectTest, TwoPaintsOfOneColourTakeTheLaterFirstThenTheEarlier) {
  auto& obj = Make({Paint(ColorType::Red, 2, 0), Paint(ColorType::Red, 3, 1)});
  Watch(obj);
  obj.CheckState(ColorType::Red, 9);
  // Of two slots with the same colour the offer picks the one later in the list: material 1, with
  // capacity 3.
  EXPECT_EQ(obj.CurrentPaint().NumMaterialFromModel, 1);
  obj.PaintObject(3);
  // The finished slot ended Painting, so without a second offer the next step would be ignored.
  obj.CheckState(ColorType::Red, 9);
  EXPECT_EQ(obj.CurrentPaint().NumMaterialFromModel, 0);
  obj.PaintObject(2);
  EXPECT_EQ(painted, 1);
  EXPECT_FLOAT_EQ(Fill(0), 1);
  EXPECT_FLOAT_EQ(Fill(1), 1);
}

TEST_F(InteractionObjectTest, AZeroCapacityPaintCompletesAtTheFirstStepShowingNoFill) {
  auto& obj = Make({Paint(ColorType::Green, 0, 1)});
  Watch(obj);
  obj.CheckState(ColorType::Green, 1);
  // Even a step of 0 completes a slot whose capacity is 0.
  obj.PaintObject(0);
  EXPECT_EQ(painted, 1);
  // The fill must be a plain 0, not the result of 0 / 0. An untouched slot reads 0 too, so the
  // property block is what shows that the fill was written.
  EXPECT_FLOAT_EQ(Fill(1), 0);
  EXPECT_TRUE(renderer->HasPropertyBlock());
}

TEST_F(InteractionObjectTest, ASlotTheRendererLacksIsAClearErrorThatChangesNothing) {
  auto& obj = Make({Paint(ColorType::Red, 2, 5)});
  Watch(obj);
  // The offer is accepted although the renderer has no slot 5. The error comes from the paint
  // step.
  obj.CheckState(ColorType::Red, 9);
  try {
    obj.PaintObject(1);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("'Tree'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("slot 5"), std::string::npos) << e.what();
  }
  // The throw comes before the event and before the count changes, so listeners and progress stay
  // in step.
  EXPECT_TRUE(added.empty());
  EXPECT_FLOAT_EQ(obj.CurrentPaint().Count(), 0);
}

TEST_F(InteractionObjectTest, AnOfferToAPaintedObjectChangesNothing) {
  auto& obj = Make({Paint(ColorType::Red, 1, 0)});
  obj.CheckState(ColorType::Red, 9);
  obj.PaintObject(1);
  ASSERT_EQ(obj.CurrentState(), State::Production);
  for (ColorType c : {ColorType::Red, ColorType::Blue}) {
    // Elsewhere a refused offer leads to WaitingPainting. On a painted object it must leave
    // Production alone, or the object would drop out of its harvest cycle.
    obj.CheckState(c, 9);
    EXPECT_EQ(obj.CurrentState(), State::Production);
  }
}

TEST_F(InteractionObjectTest, ResourceMiningReturnsTheLastHandlersResultAndFalseWithoutHandlers) {
  auto& obj = Make();
  obj.GetGameObject().SetActive(false);  // the object's own handler is removed
  EXPECT_EQ(obj.ResourceMining.Count(), 0u);
  EXPECT_FALSE(obj.ResourceMining.Invoke(3));
  std::vector<int> seen;
  auto first = obj.ResourceMining.Subscribe([&](int d) { seen.push_back(d); return true; });
  obj.ResourceMining.Subscribe([&](int d) { seen.push_back(-d); return false; });
  // Both handlers run, and the false of the second wins over the true of the first.
  EXPECT_FALSE(obj.ResourceMining.Invoke(2));
  obj.ResourceMining.Subscribe([](int) -> bool { throw std::runtime_error("broken handler"); });
  EXPECT_FALSE(obj.ResourceMining.Invoke(1)) << "a failing handler counts as false and is logged";
  obj.ResourceMining.Unsubscribe(first);
  // The throwing handler did not stop the two before it: the raise with 2 gave 2 and -2, the raise
  // with 1 gave 1 and -1.
  EXPECT_EQ(seen, (std::vector<int>{2, -2, 1, -1}));
  EXPECT_EQ(obj.ResourceMining.Count(), 2u);
}

TEST_F(InteractionObjectTest, ResourceMiningHandlersChangingTheListDuringARaise) {
  auto& obj = Make();
  obj.GetGameObject().SetActive(false);
  std::vector<int> seen;
  // Declared ahead of the first handler, which captures it by reference and reads the id once the
  // second subscription has filled it in.
  engine::SubscriptionId second = 0;
  obj.ResourceMining.Subscribe([&](int d) {
    seen.push_back(d);
    obj.ResourceMining.Unsubscribe(second);  // not called in this raise
    obj.ResourceMining.Subscribe([&](int e) { seen.push_back(100 + e); return true; });  // from the next one
    return false;
  });
  second = obj.ResourceMining.Subscribe([&](int d) { seen.push_back(-d); return true; });
  EXPECT_FALSE(obj.ResourceMining.Invoke(1)) << "the removed handler's result does not count";
  EXPECT_EQ(obj.ResourceMining.Count(), 2u);
  // The first handler returns false, then the one added in the previous raise adds 102 and returns
  // true, which is the result. The handler added during this raise is not called yet.
  EXPECT_TRUE(obj.ResourceMining.Invoke(2));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

// The event keeps room for the object's handler: a handler taking it lets go of its captures when it
// leaves, and one leaving during its own raise runs to its end while another comes in.
TEST_F(InteractionObjectTest, ResourceMiningRoomIsTakenAgainWithoutKeepingAHandlerAlive) {
  auto& obj = Make();
  obj.GetGameObject().SetActive(false);  // the object's own handler leaves its room
  // Counts who holds the handler's captures: this variable and the copy inside the handler.
  auto token = std::make_shared<int>(7);
  std::vector<int> seen;
  engine::SubscriptionId self = 0;
  self = obj.ResourceMining.Subscribe([&, token](int d) {
    obj.ResourceMining.Unsubscribe(self);
    obj.ResourceMining.Subscribe([&](int e) { seen.push_back(100 + e); return true; });
    // Runs after the handler has removed itself and another has come in, so its captures must stay
    // valid until it returns. Here 1 * 7 adds 7.
    seen.push_back(d * *token);
    return false;
  });
  EXPECT_FALSE(obj.ResourceMining.Invoke(1));
  // Back to 1, so the copy held by the departed handler has been released and not kept in the
  // event's storage.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_TRUE(obj.ResourceMining.Invoke(2));
  obj.GetGameObject().SetActive(true);  // the object's own handler comes back
  // The replacement handler and the object's own one, which came back on activation without
  // pushing the other out.
  EXPECT_EQ(obj.ResourceMining.Count(), 2u);
  EXPECT_EQ(seen, (std::vector<int>{7, 102}));
}

}  // namespace
}  // namespace game::testing
