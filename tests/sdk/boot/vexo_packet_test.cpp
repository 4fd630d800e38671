/*
 * Drives the packet loader frame by frame and checks the order and the frame number of what it
 * reports. Status texts, haptic pulses and completion all go into one journal, so a test sees
 * their relative order as well as their content. The last two tests need no running engine: one
 * reads a bundle's progress text and flag directly, the other feeds the loader's JSON through the
 * asset reader.
 */
#include <gtest/gtest.h>

#include "platform/haptics/haptics.hpp"
#include "sdk/boot/vexo_packet.hpp"
#include "sdk/foundation/vexo_sound_switches.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::testing::Journal;

class PacketLoaderTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    // The recording is static, so pulses left by an earlier test would otherwise count here.
    platform::Haptics::ClearRecording();
    // A pulse carries no frame number; its place between the stamped lines tells when it came.
    platform::Haptics::SetListener([this](platform::HapticPattern) { j.Add("haptic"); });
    loader->handleGlobalProgressState.AddListener([this](std::string t) { j.Add(t + " @" + std::to_string(engine::Time::FrameCount())); });
    loader->allPacketLoaded.AddListener([this] { j.Add("done @" + std::to_string(engine::Time::FrameCount())); });
  }
  void TearDown() override {
    // The static listener captures this fixture, so it has to go before the fixture does.
    platform::Haptics::SetListener(nullptr);
    EngineFixture::TearDown();
  }
  void AddBundles(int n) {
    for (int i = 0; i < n; ++i) {
      auto p = std::make_shared<LoadPacketBundle>();
      p->namePacket = "P" + std::to_string(i);
      loader->packets.push_back(p);
    }
  }
  std::shared_ptr<VexoPacketLoader> loader = std::make_shared<VexoPacketLoader>();
  Journal j;
};

// The body's first delay starts when its hop lands (frame 1): 100 ms later is frame 6.
TEST_F(PacketLoaderTest, NoPacketsSaysTheClientIsCurrentThenPulsesThenCompletes) {
  loader->LoadPacket();
  Step(12);
  // The first text is stamped 0 because LoadPacket raises it inside the call, before any step.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Проверка обновлений... @0", "Актуальная версия клиента! @6", "haptic",
                                               "done @11"}));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "Start Loaded Pack"));
}

TEST_F(PacketLoaderTest, ThreeBundlesLoadInOneFramePulseThenSayDone) {
  AddBundles(3);
  loader->LoadPacket();
  Step(12);
  // With bundles the pulse precedes the second text; with none it follows it. Completion stays at
  // frame 11, so three bundles add no frames.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Проверка обновлений... @0", "haptic", "Загрузка завершена! @6", "done @11"}));
  EXPECT_EQ(platform::Haptics::Played(), std::vector<platform::HapticPattern>{platform::HapticPattern::LightImpact});
}

TEST_F(PacketLoaderTest, FeedbackOffPlaysNothingAndChangesNothingElse) {
  loader->enabledFeedback = false;
  loader->LoadPacket();
  Step(12);
  EXPECT_TRUE(platform::Haptics::Played().empty());
  EXPECT_EQ(j.lines.size(), 3u);
}

TEST_F(PacketLoaderTest, TheUsersVibrationSwitchOffSilencesThePulse) {
  // A static switch, unlike the loader's own enabledFeedback, hence the reset at the end of the
  // test.
  VexoSoundSwitches::SetOnVibration(false);
  loader->LoadPacket();
  Step(12);
  EXPECT_TRUE(platform::Haptics::Played().empty());
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Проверка обновлений... @0", "Актуальная версия клиента! @6", "done @11"}));
  VexoSoundSwitches::SetOnVibration(true);
}

TEST_F(PacketLoaderTest, TimeScaleZeroHoldsTheDelays) {
  engine::Time::SetTimeScale(0);
  loader->LoadPacket();
  // Far more than the 11 frames a normal run takes, yet the first delay never ends.
  Step(100);
  EXPECT_EQ(j.lines, std::vector<std::string>{"Проверка обновлений... @0"});
}

TEST(VexoPacketTest, ProgressTextAndLoadedFlag) {
  LoadPacketBundle p;
  p.namePacket = "Farm";
  std::vector<std::string> texts;
  p.handleProgress.AddListener([&](std::string t) { texts.push_back(t); });
  // The rows run in order on one bundle. Progress may fall, but the flag latches: 100 sets it and
  // the later 99.5 leaves it true.
  struct Step {
    float value;
    const char* text;
    bool loaded;
  } steps[] = {{50, "Farm... 50%", false}, {12.5f, "Farm... 12.5%", false}, {100, "Farm... 100%", true}, {99.5f, "Farm... 99.5%", true}};
  for (auto& s : steps) {
    p.SetProgress(s.value);
    EXPECT_EQ(texts.back(), s.text);
    EXPECT_EQ(p.IsLoaded(), s.loaded) << s.value;
  }
}

// A null entry would reach the loader's body as an empty pointer; the asset is refused where it is read.
TEST(VexoPacketLoaderRead, ANullPacketIsRefusedNamingTheFileAndEntry) {
  const auto json = nlohmann::json::parse(R"({"packets": [null]})");
  VexoPacketLoader loader;
  try {
    engine::JsonReader(json, "VexoPacketLoader.json").Read(loader);
    FAIL() << "a null packet was accepted";
  } catch (const engine::AssetFormatError& e) {
    EXPECT_EQ(e.File(), "VexoPacketLoader.json");
    // The path includes the index, so the bad entry can be found in a long list.
    EXPECT_EQ(e.Field(), "packets[0]");
  }
}

}  // namespace
}  // namespace vexo
