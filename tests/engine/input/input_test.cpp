/*
 * Exercises the static Input state and the InputScript that feeds it, by injecting events instead
 * of reading a device. Injected events wait until Input::NewFrame applies them, so tests go in a
 * cycle of inject, advance, query, and each query answers for the current frame alone. A script
 * sits one step earlier: its NewFrame(frame) hands over the events that are due, and
 * Input::NewFrame must follow before they show. Input and the log sinks are global, so the tests
 * that play events begin from Input::Reset.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/input/input_script.hpp"
#include "engine/log/sinks.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

// Gives a test an empty input state and a log that ends in capture, and puts both back afterwards
// so that a key left down or a swapped sink does not reach the next test.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSinks({capture});
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Log::ResetSinks();
  }
  // The three answers about one key in one frame, compared as a unit and listed as down edge,
  // held, up edge. {true, true, false} is the frame of the press.
  struct KeyFrame {
    bool down, held, up;
    bool operator==(const KeyFrame&) const = default;
  };
  static KeyFrame Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(InputTest, KeyDownForExactlyOneFrameHeldUntilReleasedThenUpForOneFrame) {
  Input::InjectKeyDown(KeyCode::Space);
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, false, false})) << "applied only at the next frame";
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{true, true, false}));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, true, false}));
  EXPECT_FALSE(Input::AnyKeyDown());
  Input::InjectKeyDown(KeyCode::Space);  // repeat of a held key: no new press
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, true, false}));
  // Held turns false in the very frame the up edge shows, so held and up are not both true here.
  Input::InjectKeyUp(KeyCode::Space);
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, false, true}));
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameShowsBothEdges) {
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectKeyUp(KeyCode::Escape);
  Input::NewFrame();
  // Both edges are true while held is false, because the key is up again once the frame's events
  // are applied. Code that polls only GetKey does not see such a quick press; GetKeyDown does.
  EXPECT_EQ(Key(KeyCode::Escape), (KeyFrame{true, false, true}));
  Input::NewFrame();
  EXPECT_EQ(Key(KeyCode::Escape), (KeyFrame{false, false, false}));
}

TEST_F(InputTest, InvalidKeyCodesAreIgnoredWithAWarning) {
  Input::InjectKeyDown(static_cast<KeyCode>(100000));
  Input::InjectKeyDown(KeyCode::None);
  Input::NewFrame();
  // One warning for 100000 and one for None, counted after the frame so that it does not matter
  // whether injecting or applying logs it. The query with -3 comes later and is only held to
  // answer false.
  EXPECT_EQ(capture->Count(LogType::Warning), 2u);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-3)));
  EXPECT_FALSE(Input::AnyKeyDown());
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  for (KeyCode k :
       {KeyCode::Escape, KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9, KeyCode::UpArrow,
        KeyCode::LeftArrow, KeyCode::F12, KeyCode::LeftAlt, KeyCode::Backspace}) {
    // Asserted rather than expected, since a nameless key would make the round trip below
    // meaningless.
    ASSERT_FALSE(KeyCodeName(k).empty()) << static_cast<int>(k);
    EXPECT_EQ(ParseKeyCode(KeyCodeName(k)), k) << KeyCodeName(k);
  }
  EXPECT_EQ(KeyCodeName(KeyCode::Return), "Return");
  EXPECT_EQ(ParseKeyCode("Nope"), std::nullopt);
  // A number without a key gives an empty name, whereas an unknown name gives nullopt: the two
  // directions report failure differently.
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}

TEST_F(InputTest, PointerDrivesMouseButtonAndTouchPhases) {
  Input::InjectPointerDown({10, 20});
  Input::NewFrame();
  // No pointer id is passed, and the press drives mouse button 0 as well as a touch. Button 1
  // stays up.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::MousePosition(), (PointerPosition{10, 20}));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  Input::NewFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  Input::InjectPointerMove({13, 24});
  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the position of the frame before: {13, 24} minus {10, 20} is {3,
  // 4}.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (PointerPosition{3, 4}));
  EXPECT_EQ(Input::MousePosition(), (PointerPosition{13, 24}));

  Input::InjectPointerUp({13, 24});
  Input::NewFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A lifted finger stays listed for one more frame so that its Ended phase can be read; the next
  // NewFrame drops it.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Input::NewFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  // With no touches even index 0 is out of range, so callers must check TouchCount first.
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, TapWithinOneFrameIsNotLost) {
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerUp({5, 5});
  Input::InjectPointerDown({6, 6});  // a second tap queued behind the first
  Input::InjectPointerUp({6, 6});
  // A touch shows one phase per frame, so four events queued together take four frames to play.
  // Keys differ: a press and release queued together both show in one frame.
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended};
  for (TouchPhase phase : expected) {
    Input::NewFrame();
    // Stops the test before GetTouch(0) can throw on an empty list.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, phase);
  }
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndOnlyPointerZeroIsTheMouse) {
  Input::InjectPointerDown({1, 1}, 3);
  Input::InjectPointerDown({2, 2}, 0);
  Input::InjectPointerMove({9, 9}, 7);  // a finger that is not down makes no touch
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Touches are listed in the order the fingers came down, not by finger id: 3 was injected before
  // 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  // The mouse follows pointer 0 at {2, 2}, not the first touch at {1, 1} nor the stray move to {9,
  // 9}.
  EXPECT_EQ(Input::MousePosition(), (PointerPosition{2, 2}));

  Input::InjectPointerUp({1, 1}, 3);
  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  // Finger 3 was lifted, but the button belongs to pointer 0, which is still down.
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // Finger 0 slides from index 1 to index 0 once finger 3 is gone. Follow a finger across frames
  // by fingerId, not by index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, ResetForgetsStateAndPendingEvents) {
  Input::InjectKeyDown(KeyCode::A);
  Input::NewFrame();
  // Left queued on purpose: Reset has to drop this waiting event as well as key A, which is
  // already applied.
  Input::InjectPointerDown({1, 1});
  Input::Reset();
  Input::NewFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ScriptAppliesEventsOnTheirFrame) {
  InputScript script;
  script.KeyPress(3, KeyCode::Return).Tap(2, {50, 60}).At(6, InputEvent::KeyDown(KeyCode::B));
  // KeyPress and Tap each queue a press and a release, and At queues one event: 2 + 2 + 1 = 5. The
  // calls are not in frame order, so the script has to sort out what is due.
  EXPECT_EQ(script.PendingCount(), 5u);

  std::vector<int> returnDown, touchBegan;
  for (int frame = 1; frame <= 4; ++frame) {
    // The script goes first, because it only injects; with the two calls swapped each event would
    // show a frame late.
    script.NewFrame(frame);
    Input::NewFrame();
    if (Input::GetKeyDown(KeyCode::Return)) returnDown.push_back(frame);
    if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) touchBegan.push_back(frame);
  }
  EXPECT_EQ(returnDown, std::vector<int>{3});
  EXPECT_EQ(touchBegan, std::vector<int>{2});
  // Return went down on frame 3 and its release falls on frame 4, the last one played, so the up
  // edge is still visible.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));

  script.At(1, InputEvent::KeyDown(KeyCode::C));  // added for a frame already played: goes out next call
  script.NewFrame(9);                             // frames 5-8 skipped: nothing is lost
  Input::NewFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(InputScriptFile, LinesBecomeEventsAtTheirFrames) {
  std::string error;
  auto script = InputScript::Parse(
      "# a tap and a drag\n"
      "2 down 100 200\n"
      "3 move 150.5 200 0   # trailing comment\n"
      "\r\n"
      "4 up 150.5 200\n"
      "5 key escape\n"
      "5 key Back\n",
      "taps.txt", 1080, 1920, error);
  ASSERT_TRUE(script) << error;
  // Three pointer lines and two keys of two events make 3 + 2 * 2 = 7; the comment line and the
  // bare line ending add nothing.
  EXPECT_EQ(script->PendingCount(), 7u);  // each key is a press: down, then up a frame later
  Input::Reset();
  script->NewFrame(2);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (PointerPosition{100, 200}));
  // Jumps from frame 2 to 5, so the move, the up and both key presses go out together. The key
  // releases, due on frame 6, remain in the script.
  script->NewFrame(5);
  Input::NewFrame();
  // The script spells the key in lower case, so names are matched without regard to case.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // No fixture cleans up here, and Escape is still held at this point.
  Input::Reset();
}

TEST(InputScriptFile, ABadLineNamesFileAndLine) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"x down 1 1", "taps.txt:1: the frame 'x'"},
      {"-1 down 1 1", "taps.txt:1: the frame '-1'"},
      {"\n1 tap 1 1", "taps.txt:2: unknown event 'tap'"},
      {"1 down 1", "taps.txt:1: down needs X Y"},
      {"1 down 1 2 3 4", "taps.txt:1: down needs X Y"},
      {"1 move 1 nan", "taps.txt:1: the position"},
      {"1 up 1081 5", "off the 1080 x 1920 screen"},
      {"1 down 1 1 -2", "the pointer id '-2'"},
      {"1 key", "key needs exactly one key name"},
      {"1 key Hyper", "unknown key 'Hyper'"},
      {"2147483647 key Escape", "the frame '2147483647' is not a whole number from 0 to 2147483646"},
      // A token is shown quoted, its control bytes escaped: nothing reaches the terminal raw.
      {"1 \x1b[2J\x07 1 1", "unknown event '\\x1b[2J\\x07'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "taps.txt", 1080, 1920, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // A long token is cut: the message stays one short line.
  std::string error;
  // 1 << 20 is 1048576, the byte count the message must give beside the cut token.
  EXPECT_FALSE(InputScript::Parse("1 " + std::string(1 << 20, 'z') + " 1 1", "taps.txt", 1080, 1920, error));
  EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
  EXPECT_NE(error.find("zzz...' (1048576 bytes)"), std::string::npos) << error;
}

// Only a regular file within the size limit is read: a folder, a device or a file past the limit is
// refused naming the file, and nothing is read into memory from it.
TEST(InputScriptFile, OnlyARegularFileWithinTheLimitIsRead) {
  testing::TempDir dir;
  const auto huge = dir.Path() / "huge.txt";
  { std::ofstream(huge) << "1 down 1 1\n"; }
  // The stream above was a temporary and is already closed, so its text is flushed and this call
  // settles the size: 67108864 + 1 bytes, the smallest that is over the limit.
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // sparse: takes no disk
  struct Case {
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {dir.Path(), "is a folder, not a file"},
      {"/dev/zero", "not a regular file"},
      {huge, "larger than the 64 MB limit"},
      {dir.Path() / "missing.txt", "cannot be opened"},
  };
  for (const auto& c : cases) {
    std::string error;
    // /dev/zero has no end, so a reader that did not refuse it beforehand would never return.
    EXPECT_FALSE(InputScript::ReadFile(c.file, 1080, 1920, error)) << c.file;
    // rfind with position 0 matches only at the start: the message must open with the path, then a
    // colon and the reason.
    EXPECT_EQ(error.rfind(c.file.string() + ": " + c.why, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace engine
