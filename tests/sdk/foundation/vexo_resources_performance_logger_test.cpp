#include "sdk/foundation/vexo_resources_performance_logger.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/assets/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using std::chrono::nanoseconds;

TEST(VexoResourcesPerformanceLogger, FormatsElapsedTimeAsATimeSpan) {
  struct Case {
    int64_t ns;
    const char* text;
  };
  for (const Case c : {Case{0, "00:00:00"}, Case{99, "00:00:00"}, Case{100, "00:00:00.0000001"},
                       Case{1'500'000'000, "00:00:01.5000000"}, Case{3'661'000'000'000, "01:01:01"},
                       Case{90'061'250'000'000, "1.01:01:01.2500000"}, Case{-1'500'000'000, "-00:00:01.5000000"}})
    EXPECT_EQ(VexoResourcesPerformanceLogger::FormatTimeSpan(nanoseconds(c.ns)), c.text) << c.ns;
}

class PerformanceLoggerTest : public engine::testing::EngineFixture {
 protected:
  void TearDown() override {
    engine::ResourcesApi::SetOverride(nullptr);
    engine::Resources::Reset();
    EngineFixture::TearDown();
  }
  // The info lines written so far.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& e : LogCapture().Entries())
      if (e.type == engine::LogType::Info) out.push_back(e.message);
    return out;
  }
};

const std::string kTime = R"( Time: \d\d:\d\d:\d\d(\.\d{7})?)";

TEST_F(PerformanceLoggerTest, NotInstalledByItsStartUpHook) {
  engine::Resources::Register("Icons/apple", std::make_shared<engine::Texture2D>(1, 1));
  VexoResourcesPerformanceLogger::OnRuntimeMethodLoad();
  engine::Resources::Load<engine::Texture2D>("Icons/apple");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PerformanceLoggerTest, EachOperationWritesItsNameArgumentsAndTime) {
  auto apple = std::make_shared<engine::Texture2D>(1, 1);
  engine::Resources::Register("Icons/apple", apple);
  engine::Resources::Register("Icons/pear", std::make_shared<engine::Sprite>("pear"));
  engine::ResourcesApi::SetOverride(std::make_shared<VexoResourcesPerformanceLogger>());
  auto api = engine::ResourcesApi::Current();
  const auto texture = engine::AssetType::Of<engine::Texture2D>();

  EXPECT_EQ(engine::Resources::Load<engine::Texture2D>("Icons/apple"), apple);  // through the store
  EXPECT_EQ(api->FindObjectsOfTypeAll(texture).size(), 1u);
  EXPECT_EQ(api->FindShaderByName("Standard"), nullptr);
  EXPECT_EQ(api->LoadAll("Icons", texture).size(), 1u);
  auto request = api->LoadAsync("Icons/apple", texture);
  api->UnloadAsset(apple);
  Step(2);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), apple);

  const std::vector<std::string> patterns = {
      R"(Load\(Icons/apple, engine::Texture2D\))" + kTime,
      R"(FindObjectsOfTypeAll\(engine::Texture2D\))" + kTime,
      R"(FindShaderByName\(Standard\))" + kTime,
      R"(LoadAll\(Icons, engine::Texture2D\))" + kTime,
      R"(LoadAsync\(Icons/apple, engine::Texture2D\))" + kTime,
      R"(UnloadAsset\(Icons/apple \(engine::Texture2D\)\))" + kTime,
  };
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), patterns.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i];
}

struct Note : engine::Asset {
  std::string text;
  void Read(const engine::JsonReader& r) { r.Field("text", text); }
};

TEST_F(PerformanceLoggerTest, AFailingLoadWritesNoLineAndPassesTheError) {
  engine::Resources::SetRoot(DataFolder());
  std::ofstream(DataFolder() / "broken.json") << "{\"text\": 5}";
  engine::ResourcesApi::SetOverride(std::make_shared<VexoResourcesPerformanceLogger>());
  EXPECT_THROW(engine::Resources::Load<Note>("broken"), engine::AssetFormatError);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace vexo
