// The floating touch joystick, driven by scripted touches through the engine's input.
#include "game/player/joystick_virtual.hpp"

#include <gmock/gmock.h>

#include "engine/ui/event_system.hpp"
#include "game/core/update_manager.hpp"
#include "game/player/player_data.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/ui_support.hpp"

namespace game::testing {
namespace {

using engine::InputEvent;

// The joystick and its circle share one object, and the stick is that object's first child.
// Touches are scripted by frame number and take effect as Step advances the frames.
class JoystickTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    auto& base = engine::GameObject::Create("Joystick");
    base.AddComponent<engine::RectTransform>();
    circle = &base.AddComponent<engine::Image>();
    auto& stickObject = engine::GameObject::Create("Stick");
    stickObject.GetTransform().SetParent(&base.GetTransform());
    stickRect = &stickObject.AddComponent<engine::RectTransform>();
    stick = &stickObject.AddComponent<engine::Image>();
    // Added after the child exists, because a joystick without a first child logs a problem, as
    // the last test shows.
    joystick = &base.AddComponent<JoystickVirtual>();
    // The limit is the radius in pixels that counts as full deflection: an offset of 30 px gives a
    // direction of 0.3.
    joystick->SetLimitOffsetStickImage(100);
    joystick->SetSpeedStickImage(100);  // × 0.02 s: the stick lands on the finger each frame
  }

  // Compares with a tolerance and prints the three components on failure.
  void ExpectDirection(engine::Vector3 expected) {
    EXPECT_TRUE(engine::ApproximatelyEqual(joystick->Direction(), expected))
        << joystick->Direction().x << ", " << joystick->Direction().y << ", " << joystick->Direction().z;
  }
  engine::Vector3 BasePosition() const { return joystick->GetTransform().Position(); }

  JoystickVirtual* joystick = nullptr;
  engine::Image* circle = nullptr;
  engine::Image* stick = nullptr;
  engine::RectTransform* stickRect = nullptr;
};

TEST_F(JoystickTest, IsIdleAndHiddenUntilATouchBegins) {
  Step(3);
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(circle->Enabled());
  EXPECT_FALSE(stick->Enabled());
  ExpectDirection({0, 0, 0});
  EXPECT_EQ(joystick->PlayerInput()->Name(), "PlayerInput");
  // The action map has to be enabled before any touch, or the first press would go unread.
  EXPECT_TRUE(joystick->PlayerInput()->FindActionMap("Player", true)->Enabled());
}

TEST_F(JoystickTest, DownDragAndReleaseGiveTheDirectionOnTheGroundPlane) {
  // The first argument of At is the frame of the event. Step(2) therefore runs through the press,
  // and each single Step after it takes in one more event.
  input.At(2, InputEvent::PointerDown({500, 400}))
      .At(3, InputEvent::PointerMove({530, 440}))        // 50 px: half the radius, up-right
      .At(4, InputEvent::PointerMove({500, 100}))        // 300 px down: held at the rim
      .At(5, InputEvent::PointerMove({500 - 60, 400}))   // back inside, to the left
      .At(6, InputEvent::PointerUp({440, 400}));
  Step(2);
  EXPECT_TRUE(joystick->IsTouch());
  EXPECT_TRUE(circle->Enabled());
  EXPECT_TRUE(stick->Enabled());
  EXPECT_EQ(BasePosition(), (engine::Vector3{500, 400, 0}));
  ExpectDirection({0, 0, 0});

  Step();
  // The offset from the press is (30, 40), and divided by the radius of 100 it gives 0.3 and 0.4.
  // Inside the rim the direction keeps this length of 0.5 instead of being normalised.
  ExpectDirection({0.3f, 0, 0.4f});  // screen right is world x, screen up is world z
  EXPECT_EQ(stickRect->AnchoredPosition(), (engine::Vector2{30, 40}));

  Step();
  // The offset (0, -300) is longer than the radius, so it is cut to (0, -100) and the direction
  // has length 1.
  ExpectDirection({0, 0, -1});
  EXPECT_NEAR(joystick->Direction().Magnitude(), 1.0f, 1e-5f);
  EXPECT_EQ(stickRect->AnchoredPosition(), (engine::Vector2{0, -100}));
  EXPECT_EQ(BasePosition(), (engine::Vector3{500, 400, 0}));  // the base stays where the touch began

  Step();
  // The offset is measured from where the touch began, not from the last position: (440 - 500) /
  // 100 = -0.6.
  ExpectDirection({-0.6f, 0, 0});

  Step();
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(circle->Enabled());
  ExpectDirection({0, 0, 0});
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(JoystickTest, TheStickGraphicFollowsAtItsSpeedButTheDirectionDoesNot) {
  joystick->SetSpeedStickImage(10);  // × 0.02 s = a fifth of the way per frame
  input.At(2, InputEvent::PointerDown({200, 200})).At(3, InputEvent::PointerMove({300, 200}));
  Step(3);
  // The finger is 100 px away, and a fifth of that is 20. The next frame covers a fifth of the
  // remaining 80, which gives 20 + 16 = 36. The direction is at full length from the first of
  // these frames.
  EXPECT_NEAR(stickRect->AnchoredPosition().x, 20.0f, 1e-4f);
  ExpectDirection({1, 0, 0});
  Step();
  EXPECT_NEAR(stickRect->AnchoredPosition().x, 36.0f, 1e-4f);
}

TEST_F(JoystickTest, APressOverTheUiDoesNotStartItAndItsReleaseIsHarmless) {
  engine::testing::MakeUiBox(engine::testing::MakeUiCanvas("Hud"), "Button", {0, 0, 200, 100});
  PlayerData data;
  engine::Image& image = engine::GameObject::Create("Paint").AddComponent<engine::Image>();
  engine::Text& text = engine::GameObject::Create("Count").AddComponent<engine::Text>();
  // Init links the joystick to the data; without it IsMove would throw.
  data.Init(image, text, *joystick);

  // The press and the move both lie over the button. The four frames below run through the press,
  // the move and the release, so none of the three may start the joystick.
  input.At(2, InputEvent::PointerDown({50, 50})).At(3, InputEvent::PointerMove({150, 90})).At(4, InputEvent::PointerUp({150, 90}));
  for (int frame = 0; frame < 4; ++frame) {
    Step();
    EXPECT_FALSE(joystick->IsTouch());
    EXPECT_FALSE(data.IsMove());
    EXPECT_FALSE(circle->Enabled());
    ExpectDirection({0, 0, 0});
  }

  // A touch outside the UI starts it; IsMove holds while it lasts, moving or not.
  input.At(6, InputEvent::PointerDown({600, 600})).At(9, InputEvent::PointerUp({600, 600}));
  // The loop ended on frame 4, so these two steps reach the press on frame 6. Two more reach frame
  // 8 with the finger still down, and the last one reaches the release on frame 9.
  Step(2);
  EXPECT_TRUE(data.IsMove());
  Step(2);
  EXPECT_TRUE(data.IsMove());
  Step();
  EXPECT_FALSE(data.IsMove());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(JoystickTest, ATouchOnAnOpenWindowDoesNotMoveItAndTheSameTouchDoesOnceTheWindowIsHidden) {
  // A window as the SDK's are: its own canvas over the game, a dimmed backdrop over the whole screen.
  engine::GameObject& window = engine::testing::MakeUiCanvas("WindowExitGame", 100);
  window.AddComponent<engine::Image>();
  // The touch at y 300 falls outside this panel, which starts at 610. It is the backdrop image on
  // the window itself that has to stop it.
  engine::testing::MakeUiBox(window, "Panel", {90, 610, 900, 700});
  Step();
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    window.SetActive(shown);
    // Events are placed relative to the current frame, because the second pass starts five frames
    // after the first.
    const int f = engine::Time::FrameCount();
    input.At(f + 2, InputEvent::PointerDown({540, 300})).At(f + 3, InputEvent::PointerMove({700, 300}));
    Step(3);
    // The same touch is ignored while the window is shown and works once it is hidden. The move of
    // 160 px to the right then makes x positive.
    EXPECT_EQ(joystick->IsTouch(), !shown);
    EXPECT_EQ(joystick->Direction().x > 0, !shown);
    // The finger is lifted in both passes, so the second one starts without a touch left over from
    // the first.
    input.At(f + 4, InputEvent::PointerUp({700, 300}));
    Step(2);
    EXPECT_FALSE(joystick->IsTouch());
  }
}

TEST_F(JoystickTest, DeactivationStopsReadingAndAZeroRadiusIsRefused) {
  EXPECT_THROW(joystick->SetLimitOffsetStickImage(0), std::invalid_argument);
  EXPECT_THROW(joystick->SetSpeedStickImage(-1), std::invalid_argument);
  // A refused value leaves the earlier setting in place.
  EXPECT_EQ(joystick->LimitOffsetStickImage(), 100);

  joystick->GetGameObject().SetActive(false);
  EXPECT_FALSE(joystick->PlayerInput()->Enabled());
  // The press comes while the object is inactive. Its input is disabled, so the press must not
  // start a touch.
  input.At(2, InputEvent::PointerDown({500, 400}));
  Step(2);
  EXPECT_FALSE(joystick->IsTouch());
  joystick->GetGameObject().SetActive(true);
  EXPECT_TRUE(joystick->PlayerInput()->Enabled());
}

TEST_F(JoystickTest, AJoystickWithoutItsStickSaysWhatIsMissing) {
  auto& lonely = engine::GameObject::Create("Lonely");
  lonely.AddComponent<engine::RectTransform>();
  lonely.AddComponent<engine::Image>();
  // The missing stick is reported through the log when the component is added; adding it does not
  // throw.
  lonely.AddComponent<JoystickVirtual>();
  EXPECT_THAT(LoggedProblems(), ::testing::HasSubstr("JoystickVirtual 'Lonely': needs a first child (the stick)"));
}

}  // namespace
}  // namespace game::testing
