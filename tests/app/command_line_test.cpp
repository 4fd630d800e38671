/*
 * Feeds argument lists straight to the parser, in this process and without starting a game, and
 * checks the options or the error text that come back. An empty error means the arguments were
 * accepted, so accepting tests check it and refusing tests look for a part of the message. Both
 * ways of writing a flag must give the same options. The help text is checked as plain text for
 * its content and its layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace app {
namespace {

// Takes the list by value so that a test can write the arguments as a braced list at the call.
ParseResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(CommandLine, RunFlags) {
  auto r = Parse({"--headless", "--frames", "10", "--hierarchy", "--seed", "42", "--data", "/tmp/x", "--release"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 10);
  EXPECT_TRUE(r.options.hierarchy);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.application.persistentDataPath, "/tmp/x");
  EXPECT_FALSE(r.options.application.isDebugBuild);
  // A missing value reads as 0 here, so an ignored flag fails the comparison instead of
  // dereferencing an empty optional.
  EXPECT_DOUBLE_EQ(Parse({"--seconds", "4.5"}).options.seconds.value_or(0), 4.5);
  EXPECT_EQ(Parse({"--scene", "SampleTabs"}).options.scene, "SampleTabs");
  EXPECT_EQ(Parse({}).options.scene, "") << "without the flag the game starts as always";
}

// Each error is searched for its flag or phrase, so the rest of the wording can change freely.
// "3x" must fail although it starts with a number, and the last case joins two flags that are
// valid alone.
TEST(CommandLine, BadValuesAreRefusedWithTheirFlag) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  } cases[] = {
      {{"--frames"}, "--frames"},       {{"--frames", "-1"}, "--frames"}, {{"--frames", "3x"}, "--frames"},
      {{"--seconds", "nan"}, "--seconds"}, {{"--dt", "0"}, "--dt"},      {{"--seed", "-4"}, "--seed"},
      {{"--bogus"}, "--bogus"}, {{"--platform", "amiga"}, "--platform"}, {{"--dt", "2"}, "--dt"},
      {{"--screenshot-every", "0", "shots"}, "--screenshot-every"}, {{"--screenshot-every", "-3", "shots"}, "--screenshot-every"},
      {{"--scene", "Level01"}, "--scene needs one of SampleReview, SampleTabs,"},
      {{"--frames", "5", "--seconds", "10"}, "--frames excludes --seconds"},
  };
  for (auto& c : cases) EXPECT_NE(Parse(c.args).error.find(c.error), std::string::npos) << c.args.front();
}

TEST(CommandLine, EveryFlagTakesBothForms) {
  for (auto args : {std::vector<std::string_view>{"--frames", "7", "--data", "/d", "--screen", "720x1280",
                                                  "--events", "e.jsonl"},
                    std::vector<std::string_view>{"--frames=7", "--data=/d", "--screen=720x1280", "--events=e.jsonl"}}) {
    auto r = Parse(args);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.frames, 7);
    EXPECT_EQ(r.options.application.persistentDataPath, "/d");
    EXPECT_EQ(r.options.screenWidth, 720);
    EXPECT_EQ(r.options.screenHeight, 1280);
    EXPECT_EQ(r.options.events, "e.jsonl");
  }
  // The limit is pinned from both sides: 4097x100 is one pixel too wide, while 4096x4096 is
  // accepted below.
  for (std::string_view bad : {"720", "0x10", "10x", "axb", "720x1280x3", "16384x16384", "4097x100"})
    EXPECT_NE(Parse({"--screen", bad}).error.find("--screen needs WIDTHxHEIGHT in pixels, each from 1 to 4096"),
              std::string::npos)
        << bad;
  EXPECT_EQ(Parse({"--screen", "4096x4096"}).error, "");
  // A refused value is shown quoted with its control bytes escaped, and cut when long.
  const std::string value = "\x1b[31m" + std::string(100000, '9');
  // The value is 100005 bytes long, five of them the escape sequence, yet the whole message must
  // stay under 200. The check before that wants the escape byte as the four printable characters
  // \x1b, followed by the start of the digits.
  const std::string error = Parse({"--frames", value}).error;
  EXPECT_NE(error.find("not '\\x1b[31m999"), std::string::npos) << error.substr(0, 200);
  EXPECT_LT(error.size(), 200u);
}

TEST(CommandLine, HelpNamesTheDefaultDataFolder) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  const std::string help = HelpText();
  // The folder is asked for at run time, so the check doesn't depend on the machine or user
  // running it.
  EXPECT_NE(help.find(engine::Application::DefaultPersistentDataPath().string()), std::string::npos);
  // Two-value options read as their values, with no parser notation after them.
  EXPECT_NE(help.find("--screenshot-every N DIR "), std::string::npos) << help;
  EXPECT_EQ(help.find(" x 2"), std::string::npos) << help;
  // Each flag's description stands in its column: no formatter note pushes it out of line.
  for (const char* note : {"Excludes:", "Needs:"}) EXPECT_EQ(help.find(note), std::string::npos) << help;
  for (const char* scene : {"SampleReview:", "SampleDailyRewards:"}) EXPECT_NE(help.find(scene), std::string::npos) << help;
}

}  // namespace
}  // namespace app
