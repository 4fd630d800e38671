// Input actions built from JSON text, driven by the frame loop's input phase.
#include "engine/input/input_actions.hpp"

#include <gmock/gmock.h>

#include "engine/input/input.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The game's touch map, as the joystick builds it.
constexpr const char* kPlayerInput = R"j({
  "name": "PlayerInput",
  "maps": [{
    "name": "Player", "id": "6f1c4a57-3b0e-4c1e-9d52-6a0f3c2b8e11",
    "actions": [
      {"name": "TouchPosition", "type": "PassThrough", "id": "a1", "expectedControlType": "Vector2",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "TouchDelta", "type": "PassThrough", "id": "a2", "expectedControlType": "Vector2",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Touch", "type": "Button", "id": "a3", "expectedControlType": "Button",
       "processors": "", "interactions": "Press(behavior=2)", "initialStateCheck": false},
      {"name": "Move", "type": "Value", "id": "a4", "expectedControlType": "Button",
       "processors": "", "interactions": "", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "processors": "",
       "groups": "Touch", "action": "TouchPosition", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b2", "path": "<Mouse>/position", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "TouchPosition", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b3", "path": "<Touchscreen>/primaryTouch/press", "interactions": "", "processors": "",
       "groups": "Touch", "action": "Touch", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b4", "path": "<Mouse>/press", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Touch", "isComposite": false, "isPartOfComposite": false},
      {"name": "2D Vector", "id": "b5", "path": "2DVector", "interactions": "", "processors": "",
       "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b6", "path": "<Keyboard>/#(W)", "action": "Move", "groups": "Keyboard", "isPartOfComposite": true},
      {"name": "down", "id": "b7", "path": "<Keyboard>/#(S)", "action": "Move", "groups": "Keyboard", "isPartOfComposite": true},
      {"name": "left", "id": "b8", "path": "<Keyboard>/#(A)", "action": "Move", "groups": "Keyboard", "isPartOfComposite": true},
      {"name": "right", "id": "b9", "path": "<Keyboard>/#(D)", "action": "Move", "groups": "Keyboard", "isPartOfComposite": true},
      {"name": "", "id": "b10", "path": "<Touchscreen>/primaryTouch/delta", "action": "TouchDelta", "groups": "Touch"},
      {"name": "", "id": "b11", "path": "<Mouse>/delta", "action": "TouchDelta", "groups": "Keyboard"}
    ]
  }],
  "controlSchemes": [
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]},
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]}
  ]
})j";

// The SDK's back-key map.
constexpr const char* kBackInput = R"j({
  "name": "VexoDefaultUxInput",
  "maps": [{"name": "Input", "id": "m1",
    "actions": [{"name": "Back", "type": "Button", "id": "{0b1e}", "expectedControlType": "Button",
                 "interactions": "Press", "initialStateCheck": false}],
    "bindings": [
      {"name": "", "id": "x1", "path": "<Keyboard>/escape", "groups": "Keyboard", "action": "Back"},
      {"name": "", "id": "x2", "path": "<Keyboard>/escape", "groups": "Touch", "action": "Back"}]}],
  "controlSchemes": []
})j";

// Shared base for the tests that need the engine's frame loop. Tests queue events through `input`
// or inject them directly, advance frames with `Step`, then compare `log` with the callbacks they
// expect. Tests further down that use plain `TEST` do without this fixture.
class InputActions : public EngineFixture {
 protected:
  // Subscribes to the three phase events, so one press and release on Back can leave "Back
  // started", "Back performed", "Back canceled" in firing order. Each call adds new subscriptions,
  // so recording the same action twice would double its entries. The lambdas hold `this`, which is
  // sound as long as the action does not fire after the fixture is gone; the tests keep their
  // assets in locals, which end first.
  std::vector<std::string> Record(InputAction& a) {
    a.started.Subscribe([this](const InputAction::CallbackContext& c) { log.push_back(c.action.Name() + " started"); });
    a.performed.Subscribe([this](const InputAction::CallbackContext& c) { log.push_back(c.action.Name() + " performed"); });
    a.canceled.Subscribe([this](const InputAction::CallbackContext& c) { log.push_back(c.action.Name() + " canceled"); });
    return {};
  }
  // Entries pile up across frames until a test clears them, so a test that checks one frame at a
  // time has to call `clear` between steps.
  std::vector<std::string> log;
};

// Follows one drag from touch to release. The edge queries (`WasPressedThisFrame`,
// `WasReleasedThisFrame`) must hold for a single frame, while `IsPressed` and the position carry
// over from frame to frame.
TEST_F(InputActions, ThePlayerMapReadsTouchPressReleaseAndPosition) {
  auto asset = InputActionAsset::FromJson(kPlayerInput);
  EXPECT_EQ(asset->Name(), "PlayerInput");
  InputActionMap* map = asset->FindActionMap("Player", true);
  InputAction* touch = map->FindAction("Touch");
  InputAction* position = asset->FindAction("Player/TouchPosition");
  ASSERT_NE(touch, nullptr);
  ASSERT_NE(position, nullptr);
  // The same lookup takes an id as well as a name, with or without the map prefix used above.
  EXPECT_EQ(asset->FindAction("a3"), touch);
  EXPECT_EQ(asset->FindAction("touch"), touch);  // names are case-insensitive
  EXPECT_EQ(asset->FindActionMap("{" + map->Id() + "}"), map);  // an id may be written in braces
  // The index is the scheme's place in the `controlSchemes` array: Touch is 0 and Keyboard is 1.
  EXPECT_EQ(asset->FindControlSchemeIndex("Keyboard"), 1);
  // Two bindings feed this action, the touchscreen press and the mouse press. Bindings are tied to
  // it by their `action` field, so those of other actions in the same map are not counted.
  EXPECT_EQ(touch->Bindings().size(), 2u);
  asset->Enable();

  // Events are queued against frame numbers, so the `Step` calls below have to be counted: nothing
  // is due in frames 1 and 4.
  input.At(2, InputEvent::PointerDown({100, 200}))
      .At(3, InputEvent::PointerMove({130, 240}))
      .At(5, InputEvent::PointerUp({130, 240}));
  // Frame 1 has no event and checks that enabling alone does not press the action.
  Step();
  EXPECT_FALSE(touch->IsPressed());
  Step();  // frame 2: the touch begins
  EXPECT_TRUE(touch->WasPressedThisFrame());
  EXPECT_TRUE(touch->IsPressed());
  EXPECT_EQ(position->ReadValue<Vector2>(), (Vector2{100, 200}));
  Step();  // 3: drag
  EXPECT_FALSE(touch->WasPressedThisFrame());
  EXPECT_EQ(position->ReadValue<Vector2>(), (Vector2{130, 240}));
  // The delta is the movement since the last position: 130 - 100 = 30 and 240 - 200 = 40.
  EXPECT_EQ(asset->FindAction("TouchDelta")->ReadValue<Vector2>(), (Vector2{30, 40}));
  Step(2);  // 5: released
  EXPECT_TRUE(touch->WasReleasedThisFrame());
  EXPECT_FALSE(touch->IsPressed());
  Step();
  EXPECT_FALSE(touch->WasReleasedThisFrame());
  EXPECT_EQ(position->ReadValue<Vector2>(), (Vector2{130, 240}));  // the last position stays
  EXPECT_EQ(LoggedProblems(), "");
}

// Both key events arrive before a single step. Reading just the final key state would lose the
// tap, so the action has to report both edges and the full callback sequence although the key is
// already up when the frame is evaluated.
TEST_F(InputActions, ATapWithinOneFrameIsBothPressedAndReleased) {
  auto asset = InputActionAsset::FromJson(kBackInput);
  // With `true` as the second argument a missing action throws instead of giving null, which is
  // what makes dereferencing the result directly acceptable.
  InputAction& back = *asset->FindAction("Back", true);
  back.Enable();
  Record(back);
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectKeyUp(KeyCode::Escape);
  Step();
  EXPECT_TRUE(back.WasPressedThisFrame());
  EXPECT_TRUE(back.WasReleasedThisFrame());
  EXPECT_FALSE(back.IsPressed());
  // The order matters as much as the content: the cancel comes last, after the press has been
  // started and performed.
  EXPECT_THAT(log, ElementsAre("Back started", "Back performed", "Back canceled"));
}

// Runs one press and release for each spelling of the `interactions` field. Without a behaviour,
// or with no interaction at all, the button performs on press and cancels on release. Behaviour 1
// performs on release, and behaviour 2 performs on both; neither of those two logs a cancel.
TEST_F(InputActions, CallbacksFollowThePressBehaviour) {
  struct Case {
    const char* interactions;
    // Entries expected from the frame in which the key goes down, and from the frame after it, in
    // which the key comes up.
    std::vector<std::string> onPress, onRelease;
  };
  const Case cases[] = {
      {"Press", {"Back started", "Back performed"}, {"Back canceled"}},
      {"", {"Back started", "Back performed"}, {"Back canceled"}},
      {"Press(behavior=1)", {"Back started"}, {"Back performed"}},
      {"Press(behavior=2)", {"Back started", "Back performed"}, {"Back performed"}},
      // as people edit files by hand: spaces around names and values, a comma after the last one
      {" Press( behavior = 1 ) ", {"Back started"}, {"Back performed"}},
      {"Press(behavior=2,)", {"Back started", "Back performed"}, {"Back performed"}},
      {"Press()", {"Back started", "Back performed"}, {"Back canceled"}},
  };
  // The frame counter runs on across cases, so each case must use exactly three steps to stay in
  // line with it. The first case idles in frame 1, presses in 2 and releases in 3; `frame` then
  // becomes 4 and the next case presses in frame 5.
  int frame = 1;
  for (const auto& c : cases) {
    std::string json = kBackInput;
    // The 7 is the length of "Press" with its two quotes, so the replacement has to put the quotes
    // back. Changing the interaction text in `kBackInput` would make `find` fail, and `replace`
    // would then throw `std::out_of_range`.
    json.replace(json.find("\"Press\""), 7, std::string("\"") + c.interactions + "\"");
    auto asset = InputActionAsset::FromJson(json);
    InputAction& back = *asset->FindAction("Input/Back", true);
    back.Enable();
    Record(back);
    input.KeyPress(frame + 1, KeyCode::Escape);
    Step();
    // Drops whatever the idle frame may have logged, so the next comparison covers the press frame
    // alone.
    log.clear();
    Step();
    EXPECT_EQ(log, c.onPress) << c.interactions;
    log.clear();
    Step();
    EXPECT_EQ(log, c.onRelease) << c.interactions;
    log.clear();
    frame += 3;
  }
}

// A key that is already down when the action is enabled does not count as a press; it must come up
// and go down again first. Disabling an action in mid-press ends that press with a cancel.
TEST_F(InputActions, APressFromBeforeEnableWaitsForReleaseAndDisableCancels) {
  auto asset = InputActionAsset::FromJson(kBackInput);
  InputAction& back = *asset->FindAction("Back", true);
  // Subscribing comes before enabling, so a callback fired by `Enable` itself or by the held key
  // would show up in the log.
  Record(back);
  input.At(1, InputEvent::KeyDown(KeyCode::Escape))
      .At(3, InputEvent::KeyUp(KeyCode::Escape))
      .At(4, InputEvent::KeyDown(KeyCode::Escape));
  // The key goes down in frame 1 while the action is still disabled.
  Step();
  back.Enable();
  Step();  // still held from before
  EXPECT_FALSE(back.IsPressed());
  Step();  // released: nothing to report
  EXPECT_THAT(log, IsEmpty());
  Step();  // a new press
  EXPECT_TRUE(back.WasPressedThisFrame());
  // No step follows, so the cancel has to be raised inside `Disable` itself and not at the next
  // update.
  back.Disable();
  EXPECT_THAT(log, ElementsAre("Back started", "Back performed", "Back canceled"));
  EXPECT_FALSE(back.IsPressed());
  EXPECT_EQ(back.Phase(), InputActionPhase::Disabled);
}

// Combines four key bindings into one vector, with W as +y and D as +x. The map declares Move's
// expected control type as Button, yet the composite is read as a `Vector2`.
TEST_F(InputActions, TheMoveCompositeGivesANormalizedVector) {
  auto asset = InputActionAsset::FromJson(kPlayerInput);
  InputAction& move = *asset->FindAction("Move", true);
  move.Enable();
  Record(move);
  // Frame 1 holds W, frame 2 holds W and D, and frame 3 releases both at once.
  input.At(1, InputEvent::KeyDown(KeyCode::W)).At(2, InputEvent::KeyDown(KeyCode::D));
  input.At(3, InputEvent::KeyUp(KeyCode::W)).At(3, InputEvent::KeyUp(KeyCode::D));
  Step();
  EXPECT_EQ(move.ReadValue<Vector2>(), (Vector2{0, 1}));
  Step();
  // W and D together give (1, 1), which has length √2, so each part becomes 1/√2, about 0.7071.
  // The comparison uses a tolerance because that number has no exact float form.
  EXPECT_NEAR(move.ReadValue<Vector2>().x, 0.7071f, 1e-4);
  EXPECT_NEAR(move.ReadValue<Vector2>().y, 0.7071f, 1e-4);
  Step();
  EXPECT_EQ(move.ReadValue<Vector2>(), (Vector2{0, 0}));
  // Leaving zero gives started and performed, the change from (0, 1) to the diagonal gives
  // performed again, and the return to zero gives canceled.
  EXPECT_THAT(log, ElementsAre("Move started", "Move performed", "Move performed", "Move canceled"));
  // Reading with the wrong type throws; the vector is not reduced to a length or to one of its
  // parts.
  EXPECT_THROW(move.ReadValue<float>(), std::logic_error);
}

// The primary touch is the one that begins while no other finger is down, and it keeps that role
// until it lifts. A finger that joined later does not inherit the role; it has to lift and touch
// again, as finger 2 does in frame 6.
TEST_F(InputActions, OnlyThePrimaryTouchDrivesTheTouchscreenControls) {
  auto asset = InputActionAsset::FromJson(kPlayerInput);
  asset->Enable();
  InputAction& touch = *asset->FindAction("Touch", true);
  // Finger 1 is the mouse too: use fingers 1 and 2 so that only the touchscreen binding acts.
  input.At(1, InputEvent::PointerDown({10, 10}, 1))
      .At(2, InputEvent::PointerDown({50, 50}, 2))
      .At(3, InputEvent::PointerUp({10, 10}, 1))
      .At(5, InputEvent::PointerUp({50, 50}, 2))
      .At(6, InputEvent::PointerDown({70, 70}, 2));
  Step();
  EXPECT_TRUE(touch.WasPressedThisFrame());
  Step();
  // The second finger landed at (50, 50) in this frame, but the position still follows the first
  // one.
  EXPECT_EQ(asset->FindAction("TouchPosition")->ReadValue<Vector2>(), (Vector2{10, 10}));
  Step(2);  // 3-4: the primary finger left; the other one does not take over
  EXPECT_FALSE(touch.IsPressed());
  Step(2);  // 5: all up; 6: a new primary touch
  EXPECT_TRUE(touch.WasPressedThisFrame());
  EXPECT_EQ(asset->FindAction("TouchPosition")->ReadValue<Vector2>(), (Vector2{70, 70}));
}

// Destroys the asset from inside one of its own callbacks. Dispatch must stop there: the second
// `started` subscriber is not called, and the later frames run without the action.
TEST_F(InputActions, ACallbackMayDestroyTheAsset) {
  auto asset = InputActionAsset::FromJson(kBackInput);
  // This reference dangles once the callback has run, so nothing after the `Step` call may use it.
  InputAction& back = *asset->FindAction("Back", true);
  back.Enable();
  int calls = 0;
  back.started.Subscribe([&](const InputAction::CallbackContext&) {
    // The count goes up before the reset, so the lambda touches none of its captures once the
    // asset that holds the subscription is gone.
    ++calls;
    asset.reset();
  });
  back.started.Subscribe([&](const InputAction::CallbackContext&) { ++calls; });
  input.KeyPress(1, KeyCode::Escape);
  // Covers the press in frame 1, the release in frame 2 and one further frame, so an update that
  // still reached the destroyed action would have a chance to show itself.
  Step(3);
  EXPECT_EQ(calls, 1);
}

// One button action per path, its binding naming the action by its id in braces.
std::string OneBindingMap(const std::string& path, const std::string& type = "Button", const std::string& interactions = "") {
  // The arguments are pasted into the JSON as they are, so they must not contain quotes or
  // backslashes. The action's id is `ab12` while the binding refers to `{AB12}`, so loading also
  // depends on ids being matched without regard to case.
  return R"j({"maps": [{"name": "M", "actions": [{"name": "Act", "type": ")j" + type +
         R"j(", "id": "ab12", "interactions": ")j" + interactions + R"j("}], "bindings": [{"path": ")j" + path + R"j(", "action": "{AB12}"}]}]})j";
}

// Checks that a path leads to the right control, including the ends of the letter, digit and
// function key ranges, the `#(Z)` spelling and an upper-case `F12`. The left mouse button is
// driven by pointer events.
TEST_F(InputActions, KeyAndMousePathsBindTheirControls) {
  struct Case {
    const char* path;
    InputEvent down, up;
  };
  const Case cases[] = {
      {"<Keyboard>/a", InputEvent::KeyDown(KeyCode::A), InputEvent::KeyUp(KeyCode::A)},
      {"<Keyboard>/z", InputEvent::KeyDown(KeyCode::Z), InputEvent::KeyUp(KeyCode::Z)},
      {"<Keyboard>/#(Z)", InputEvent::KeyDown(KeyCode::Z), InputEvent::KeyUp(KeyCode::Z)},
      {"<Keyboard>/0", InputEvent::KeyDown(KeyCode::Alpha0), InputEvent::KeyUp(KeyCode::Alpha0)},
      {"<Keyboard>/9", InputEvent::KeyDown(KeyCode::Alpha9), InputEvent::KeyUp(KeyCode::Alpha9)},
      {"<Keyboard>/f1", InputEvent::KeyDown(KeyCode::F1), InputEvent::KeyUp(KeyCode::F1)},
      {"<Keyboard>/F12", InputEvent::KeyDown(KeyCode::F12), InputEvent::KeyUp(KeyCode::F12)},
      {"<Mouse>/leftButton", InputEvent::PointerDown({5, 5}), InputEvent::PointerUp({5, 5})},
  };
  // Each case releases its control and steps before it ends, so the next one starts with nothing
  // held. The path also serves as the source name, which lets a warning point to its case.
  for (const Case& c : cases) {
    auto asset = InputActionAsset::FromJson(OneBindingMap(c.path), c.path);
    InputAction& act = *asset->FindAction("Act", true);
    act.Enable();
    // A step before the event shows that the binding is at rest, so the press seen next comes from
    // the injected event.
    Step();
    EXPECT_FALSE(act.IsPressed()) << c.path;
    Input::Inject(c.down);
    Step();
    EXPECT_TRUE(act.WasPressedThisFrame()) << c.path;
    Input::Inject(c.up);
    Step();
    EXPECT_TRUE(act.WasReleasedThisFrame()) << c.path;
  }
  EXPECT_EQ(LoggedProblems(), "");
  // An unknown path gives a warning rather than an exception, so loading without an error would
  // not be enough to prove that the paths were recognised.
  EXPECT_EQ(LogCapture().Count(LogType::Warning), 0u) << "every path resolves";
}

// For a vector control the press test uses how far the vector reaches, here against a point of 5.
// The value itself is not held back by the press point: 3 is readable although it does not press.
TEST_F(InputActions, APressPointSetsHowFarAVectorMustGoToPress) {
  auto asset = InputActionAsset::FromJson(OneBindingMap("<Mouse>/delta", "Value", "Press(pressPoint=5)"));
  InputAction& act = *asset->FindAction("Act", true);
  act.Enable();
  // Sets a known starting position, because the deltas below are measured from the pointer's
  // previous place.
  Input::InjectPointerMove({0, 0});
  Step();
  Input::InjectPointerMove({3, 0});  // a delta of 3: below the point
  Step();
  EXPECT_EQ(act.ReadValue<Vector2>(), (Vector2{3, 0}));
  EXPECT_FALSE(act.IsPressed());
  // The delta is 13 - 3 = 10, counted from the last position and not from the origin, and that is
  // beyond the point of 5.
  Input::InjectPointerMove({13, 0});  // 10
  Step();
  EXPECT_TRUE(act.IsPressed());
  EXPECT_EQ(LoggedProblems(), "");
}

// An unrecognised path costs just its own binding: the asset still loads, the action can be found
// and enabled, and it reads 0.
TEST_F(InputActions, UnknownPathsWarnAndBindToNothing) {
  std::string json = kBackInput;
  // The 17 is the length of `<Keyboard>/escape`. Just the first match is replaced, so the second
  // binding keeps its valid path and one warning is expected.
  json.replace(json.find("<Keyboard>/escape"), 17, "<Gamepad>/buttonEast");
  auto asset = InputActionAsset::FromJson(json, "back.inputactions");
  EXPECT_EQ(LogCapture().Count(LogType::Warning, "input actions 'back.inputactions': maps[0] 'Input': bindings[0] "
                                                 "'<Gamepad>/buttonEast'"),
            1u);
  InputAction& back = *asset->FindAction("Back", true);
  back.Enable();
  EXPECT_EQ(back.ReadValue<float>(), 0);
  // The two lookups show both outcomes for a missing name: an exception when the caller asks for
  // one, and null otherwise.
  EXPECT_THROW(asset->FindAction("Nope", true), std::invalid_argument);
  EXPECT_EQ(asset->FindActionMap("Nope"), nullptr);
}

// Older field names are still understood: `expectedControlLayout` sets the type when `type` is
// absent, `passThrough` selects that type, and `modifiers` holds the interactions. Settings that
// have no effect are reported as warnings and do not stop the load.
TEST_F(InputActions, TheOlderFormIsReadAndWhatIsNotAppliedIsNamed) {
  const char* json = R"j({"maps": [{"name": "M",
    "actions": [{"name": "Fire", "expectedControlLayout": "Button", "modifiers": "Press(behavior=1)"},
                {"name": "Look", "passThrough": true}, {"name": "Move", "type": "Value"}],
    "bindings": [
      {"path": "<Keyboard>/space", "action": "Fire"},
      {"path": "<Mouse>/delta", "action": "Look", "processors": "NormalizeVector2"},
      {"name": "2D Vector", "path": "2DVector(mode=2)", "action": "Move", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "action": "Move", "isPartOfComposite": true},
      {"name": "2D Vector", "path": "2DVector(mode=1)", "action": "Move", "isComposite": true}]}]})j";
  auto asset = InputActionAsset::FromJson(json, "old.inputactions");
  InputAction& fire = *asset->FindAction("Fire", true);
  EXPECT_EQ(fire.Type(), InputActionType::Button);
  EXPECT_EQ(asset->FindAction("Look", true)->Type(), InputActionType::PassThrough);
  // The list has to match exactly, so it also shows that `mode=1` at `bindings[4]` gives no
  // warning. The index counts each entry of the array, composite parts included.
  EXPECT_THAT(LogCapture().Messages(LogType::Warning),
              ElementsAre("input actions 'old.inputactions': maps[0] 'M': bindings[1] '<Mouse>/delta': processors "
                          "('NormalizeVector2') are not supported and are ignored",
                          "input actions 'old.inputactions': maps[0] 'M': bindings[2] '2DVector(mode=2)': composite "
                          "parameter 'mode=2' is not supported and is ignored; the vector reads as digital, normalized"));

  fire.Enable();
  Record(fire);
  // The key goes down in frame 2 and up in frame 3. With behaviour 1 the press alone gives
  // started, and performed waits for the release.
  input.KeyPress(2, KeyCode::Space);
  Step(2);
  EXPECT_THAT(log, ElementsAre("Fire started")) << "the older form's modifiers are its interactions";
  Step();
  EXPECT_THAT(log, ElementsAre("Fire started", "Fire performed"));
}

// Bad input must throw `InputActionError` with a message that leads to the faulty element. An
// element is given by its index and, where one could be read, by its name or path; an action whose
// name is the number 5 is therefore just `actions[0]`.
TEST(InputActionsJson, MalformedTextNamesWhereAndWhat) {
  struct Case {
    // `expected` is matched as a substring, so a case may give just the tail of a long message.
    std::string json, expected;
  };
  // Some limits are easy to miss here. `1e999` is valid JSON grammar but too large for a double.
  // `T` and `t` clash because names ignore case. An empty parameter is refused before a value,
  // although a comma after the last one is accepted elsewhere in these tests.
  const Case cases[] = {
      {"{ not json", "input actions 'map.json': not valid JSON"},
      {R"j({"name": "A", "x": 1e999})j", "input actions 'map.json': not valid JSON: number overflow"},
      {R"j({"name": "A"})j", "input actions 'map.json': field 'maps' is missing"},
      {R"j({"maps": [{"actions": []}]})j", "maps[0]: field 'name' is missing"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "type": "Buton"}]}]})j",
       "maps[0] 'P': actions[0] 'T': field 'type': expected Value, Button or PassThrough, got 'Buton'"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "initialStateCheck": "no"}]}]})j",
       "actions[0] 'T': field 'initialStateCheck': expected bool, got string"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T"}, {"name": "t"}]}]})j",
       "actions[1] 't': an action of that name comes earlier"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T"}], "bindings": [{"path": "<Mouse>/press", "action": "X"}]}]})j",
       "bindings[0] '<Mouse>/press': field 'action': the map has no action 'X'"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T"}], "bindings": [{"action": "T"}]}]})j",
       "bindings[0]: field 'path' is missing"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T"}], "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "T", "isPartOfComposite": true}]}]})j",
       "a composite part must follow its composite binding"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "interactions": "Press(behavior"}]}]})j",
       "actions[0] 'T': field 'interactions': missing ')'"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "interactions": "Press(behavior=7)"}]}]})j",
       "Press behavior 7 is not 0, 1 or 2"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "interactions": "Press(,behavior=1)"}]}]})j",
       "field 'interactions': an empty parameter in \"Press(,behavior=1)\""},
      {R"j({"maps": [{"name": "P", "actions": [{"name": "T", "interactions": "Press(behavior=)"}]}]})j",
       "parameter \"behavior=\" is not name=number"},
      {R"j({"maps": [{"name": "P", "actions": [{"name": 5}]}]})j", "actions[0]: field 'name': expected string, got number"},
      {R"j({"maps": [{"name": "P", "bindings": [{"path": "<Mouse>/press", "isComposite": 1}]}]})j",
       "maps[0] 'P': bindings[0] '<Mouse>/press': field 'isComposite': expected bool, got number"},
      {R"j([1])j", "input actions 'map.json': expected object, got array"},
      {R"j({"maps": {}})j", "input actions 'map.json': field 'maps': expected array, got object"},
      {R"j({"maps": [], "controlSchemes": [{"name": "S", "devices": [{"isOR": true}]}]})j",
       "input actions 'map.json': controlSchemes[0] 'S': devices[0]: field 'devicePath' is missing"},
  };
  for (const auto& c : cases) {
    try {
      InputActionAsset::FromJson(c.json, "map.json");
      // Reached when no exception was thrown. The failure is not fatal, so the remaining cases
      // still run, and the JSON in the message tells which one it was.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const InputActionError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.json;
    }
  }
}

// A null field behaves as if it had been left out, unlike a value of the wrong type, which is an
// error. So `type: null` lets `passThrough` decide the type, and null `bindings` mean that there
// are none.
TEST(InputActionsJson, NullIsALeftOutFieldAndTheAssetNameNamesTextWithoutASource) {
  auto asset = InputActionAsset::FromJson(R"j({"name": null, "maps": [{"name": "P", "id": null, "actions": [
      {"name": "T", "type": null, "passThrough": true, "initialStateCheck": null, "interactions": null}],
      "bindings": null}], "controlSchemes": null})j");
  EXPECT_EQ(asset->Name(), "");
  EXPECT_EQ(asset->FindAction("P/T", true)->Type(), InputActionType::PassThrough);

  try {
    // No source name is passed here, so the message falls back on the asset's own name, `Pad`.
    InputActionAsset::FromJson(R"j({"name": "Pad", "maps": [{"name": "P", "actions": [{"name": "T", "type": "x"}]}]})j");
    ADD_FAILURE() << "no error";
  } catch (const InputActionError& e) {
    EXPECT_THAT(e.what(), HasSubstr("input actions 'Pad': maps[0] 'P': actions[0] 'T': field 'type'"));
  }
}

// Drives the actions by hand, without the engine fixture. In each frame `NewFrame` must come
// before `Update`, so that the actions are evaluated against that frame's input.
TEST(InputActionsWithoutWorld, UpdateAfterNewFrameDrivesActions) {
  // Input state is static and outlives a test, so anything an earlier one left behind has to go
  // first.
  Input::Reset();
  auto asset = InputActionAsset::FromJson(kBackInput);
  InputAction& back = *asset->FindAction("Back", true);
  back.Enable();
  Input::InjectKeyDown(KeyCode::Escape);
  Input::NewFrame();
  InputSystem::Update();
  EXPECT_TRUE(back.WasPressedThisFrame());
  // No event is injected for this frame, so the press edge ends while the key stays held.
  Input::NewFrame();
  InputSystem::Update();
  EXPECT_FALSE(back.WasPressedThisFrame());
  EXPECT_TRUE(back.IsPressed());
  // The Escape key was never released here; without this reset it would still be down for
  // whichever test runs next in the same process.
  Input::Reset();
}

}  // namespace
}  // namespace engine::testing
