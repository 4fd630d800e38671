#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.hpp"

namespace app {
namespace {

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
  EXPECT_DOUBLE_EQ(Parse({"--seconds", "4.5"}).options.seconds.value_or(0), 4.5);
}

TEST(CommandLine, BadValuesAreRefusedWithTheirFlag) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  } cases[] = {
      {{"--frames"}, "--frames"},       {{"--frames", "-1"}, "--frames"}, {{"--frames", "3x"}, "--frames"},
      {{"--seconds", "nan"}, "--seconds"}, {{"--dt", "0"}, "--dt"},      {{"--seed", "-4"}, "--seed"},
      {{"--bogus"}, "unknown option: --bogus"}, {{"--platform", "amiga"}, "--platform"},
  };
  for (auto& c : cases) EXPECT_NE(Parse(c.args).error.find(c.error), std::string::npos) << c.args.front();
}

}  // namespace
}  // namespace app
