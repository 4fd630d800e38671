// Parsing outside JSON: every way the text can be wrong ends as one JsonTextError, deep nesting
// included, and the loaders built on it name their file.
#include "engine/json/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// {"k0": 0, "k1": 0, ... without the closing brace
std::string ManyKeys(int n) {
  std::string text = "{";
  for (int i = 0; i < n; ++i) text += (i > 0 ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
  return text;
}

TEST(ParseJsonText, EveryFaultOfTheTextIsOneErrorWithAReadableMessage) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"{\"a\": 1e999}", "number overflow parsing '1e999', in field 'a'"},
      {"{\"a\": -1e400}", "number overflow"},
      // the field is named through objects and arrays, after earlier values of every kind
      {R"({"x": {"y": 1}, "list": [[0], {"k": 1}, "s", {"v": [1, 1e999]}]})", "in field 'list[3].v[1]'"},
      {"{\"a\": }", "parse error"},
      {"", "parse error"},
      {"[1] // comment", "parse error"},  // comments only when asked
      {Nested(100000), "nested deeper than 256 levels"},
      {"{\"v\": " + Nested(kMaxJsonDepth) + "}", "nested deeper than"},
      // a key given twice in one object (the last would silently win), among few keys and among many
      {R"({"a": 1, "b": {"c": 1, "c": 2}})", "the key is given twice, in field 'b.c'"},
      {ManyKeys(40) + R"(, "k7": 0})", "the key is given twice, in field 'k7'"},
      // a key from outside is shown escaped and cut
      {"{\"\\u001b" + std::string(5000, 'k') + "\": 1e999}", "in field '\\x1bkkk"},
  };
  for (const auto& c : cases) {
    try {
      ParseJsonText(c.text);
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
    } catch (const JsonTextError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 300u);
    }
  }
}

TEST(ParseJsonText, AcceptsDataUpToTheDepthLimitAndCommentsWhenAsked) {
  EXPECT_EQ(ParseJsonText(Nested(kMaxJsonDepth)).size(), 1u);
  EXPECT_EQ(ParseJsonText("{\"a\": [1, 2.5, \"x\", null, true]}")["a"].size(), 5u);
  EXPECT_EQ(ParseJsonText("/* c */ {\"a\": 1} // c", {.ignoreComments = true})["a"], 1);
  EXPECT_THROW(ParseJsonText(Nested(4), {.maxDepth = 3}), JsonTextError);
}

}  // namespace
}  // namespace engine
