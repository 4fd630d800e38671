/*
 * Checks how log calls reach the installed sinks, how colour tags become terminal codes, and what
 * the console sink writes to a plain file. Log passes an entry to the sinks in the order SetSinks
 * was given them, and CaptureSink keeps it for the assertions. The sink list is global, so the
 * fixture installs its own and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/log/sinks.hpp"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetSinks({capture}); }
  void TearDown() override { Log::ResetSinks(); }
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(LogTest, ChannelsReachSinks) {
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
  Log::Exception(std::runtime_error("boom"));
  auto entries = capture->Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].type, LogType::Info);
  EXPECT_EQ(entries[1].type, LogType::Warning);
  EXPECT_EQ(entries[2].message, "e");
  EXPECT_EQ(entries[3].type, LogType::Exception);
  EXPECT_EQ(entries[3].exceptionType, "std::runtime_error");
  // The message repeats the type in front of what(): "std::runtime_error", a colon and "boom".
  EXPECT_EQ(entries[3].message, "std::runtime_error: boom");
}

TEST_F(LogTest, ALineASinkLogsWhileItWritesGoesOutWholeAndTheLineItWasGivenStaysAsItWas) {
  // A sink that logs a line of its own for each line it is given, then reads the line again.
  struct Echo : ILogSink {
    std::vector<std::string> seenAfter;
    void Write(const LogEntry& entry) override {
      // Ends the recursion: the warning below comes back to this same sink, and its text starts
      // with "echo".
      if (entry.message.rfind("echo", 0) == 0) return;
      Log::Warning("echo of a line long enough to need room of its own: " + entry.message);
      // Read after the nested call on purpose. If both lines were built in one shared buffer, the
      // warning's text would show up here.
      seenAfter.push_back(entry.message);
    }
  };
  auto echo = std::make_shared<Echo>();
  // echo stands before capture, so its warning reaches capture before the line that caused it. The
  // entries come out as echo, first line, echo, "2".
  Log::SetSinks({echo, capture});
  Log::Info("first line, longer than the small-string room");
  Log::Error("2");
  EXPECT_EQ(echo->seenAfter, (std::vector<std::string>{"first line, longer than the small-string room", "2"}));
  const auto entries = capture->Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].message, "echo of a line long enough to need room of its own: first line, longer than the small-string room");
  EXPECT_EQ(entries[0].type, LogType::Warning);
  EXPECT_EQ(entries[1].message, "first line, longer than the small-string room");
  EXPECT_EQ(entries[1].type, LogType::Info);
  EXPECT_EQ(entries[3].message, "2");
  EXPECT_EQ(entries[3].type, LogType::Error);
}

TEST_F(LogTest, SafeFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) Log::Info("x");
    });
  // Joining first ensures that all 8 * 200 = 1600 lines are written before they are counted.
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture->Count(LogType::Info), 1600u);
}

TEST(RichText, ColourTagsBecomeAnsi) {
  // A named colour uses its short code, red being 31; a hex colour is split into decimal bytes, so
  // ff0000 gives 255;0;0.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<color=red>[Tag] x</color>", "\x1b[31m[Tag] x\x1b[0m"},
      {"plain", "plain"},
      {"<color=#ff0000>a</color>", "\x1b[38;2;255;0;0ma\x1b[0m"},
      {"a</color>", "a</color>"},             // a closing tag without an opening one stays
      {"<color=red>open", "\x1b[31mopen\x1b[0m"},  // an unclosed tag is reset at the end
  };
  for (auto& c : cases) EXPECT_EQ(RichTextToAnsi(c.in), c.out) << c.in;
}

TEST(ConsoleSinkTest, VerbatimWhenNotATerminal) {
  std::FILE* f = std::tmpfile();
  // false says the stream is no terminal, so the tags pass through unchanged; only the type prefix
  // and the line end are added.
  ConsoleSink sink(f, false);
  sink.Write({LogType::Error, "<color=red>[T] m</color>", {}});
  // A stream that was written to must be repositioned before it is read.
  std::rewind(f);
  char buf[128] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "error: <color=red>[T] m</color>\n");
  std::fclose(f);
}

}  // namespace
}  // namespace engine
