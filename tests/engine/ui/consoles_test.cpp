// The debug console keeps the latest lines the log writes while it is active.
#include "engine/ui/consoles.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

class DebugConsoleTest : public testing::EngineFixture {};

TEST_F(DebugConsoleTest, KeepsTheLatestLinesInOrderWhileActiveAndAfterItsRoomChanges) {
  auto& object = GameObject::Create("Console");
  auto& console = object.AddComponent<DebugConsole>();
  console.capacity = 3;
  // The console went active before its capacity was set; switching the object off and on makes it
  // start again with room for three lines.
  object.SetActive(false);
  object.SetActive(true);
  const std::string longLine(300, 'x');  // longer than a line's room
  for (const std::string& line : {std::string("one"), longLine, std::string("three"), std::string("four"), std::string("5")})
    Log::Info(line);
  // Five lines into room for three: "one" and the long line are pushed out.
  EXPECT_EQ(console.Lines(), (std::deque<std::string>{"three", "four", "5"})) << "each line written over the oldest";
  Log::Warning(longLine);
  // The 300 characters come back whole, so a long line is not cut.
  EXPECT_EQ(console.Lines(), (std::deque<std::string>{"four", "5", longLine}));

  object.SetActive(false);
  Log::Info("unheard");
  console.capacity = 2;
  object.SetActive(true);
  // Of "four", "5" and the long line the last two stay, and "unheard", logged while inactive, is
  // absent.
  EXPECT_EQ(console.Lines(), (std::deque<std::string>{"5", longLine})) << "a smaller room keeps the latest";
  console.capacity = 4;
  object.SetActive(false);
  object.SetActive(true);
  Log::Error("six");
  Log::Info("seven");
  // Growing to four keeps both old lines, and the two new ones fill the room.
  EXPECT_EQ(console.Lines(), (std::deque<std::string>{"5", longLine, "six", "seven"}));
}

}  // namespace
}  // namespace engine
