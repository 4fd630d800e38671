/*
 * Checks how the settings singleton finds its asset and how a setting saves, logs and raises its
 * state. A test registers an asset in memory or points the resource root at a folder, then creates
 * the singleton and steps one frame, which is when the asset is looked up and its settings are
 * loaded. State lives in the save file under each setting's Id, so tests seed that file beforehand
 * and read it afterwards.
 */
#include "sdk/boot/vexo_uses_game_settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoUsesGameSettingsTest : public engine::testing::EngineFixture {
 protected:
  // Resource registrations and the root are static, so they are reset for the next test, after the
  // engine has been taken down.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
  }
  // An asset made in code with settings (id, name), each recording what its StateChange raised.
  std::shared_ptr<VexoUserGameSettingsSo> Register(std::vector<std::pair<std::string, std::string>> settings) {
    auto asset = std::make_shared<VexoUserGameSettingsSo>();
    for (auto& [id, name] : settings) {
      auto setup = std::make_shared<VexoUserGameSetup>();
      setup->Id = id;
      setup->Name = name;
      // The listener outlives this call while name refers into the parameter, so the closure keeps
      // its own copy.
      std::string label = name;
      setup->StateChange.AddPersistentListener([this, label](bool v) { raised.push_back(label + "=" + (v ? "on" : "off")); });
      asset->setups.push_back(setup);
    }
    // Has to happen before the first step, since the singleton looks the asset up by this name
    // then.
    engine::Resources::Register(VexoUserGameSettingsSo::ResourceName, asset);
    return asset;
  }
  VexoUsesGameSettings& Create() {
    VexoSingleton<VexoUsesGameSettings>::InstantiateSingleton(true);
    return *VexoUsesGameSettings::StoredInstance();
  }
  size_t InfoLines(std::string_view text) { return LogCapture().Count(engine::LogType::Info, text); }
  std::vector<std::string> raised;
};

TEST_F(VexoUsesGameSettingsTest, RegistrationCreatesTheSingletonUnderTheRootAndSaysSo) {
  // The list is static and may already hold entries, so the test checks growth by one, not a fixed
  // size.
  size_t before = VexoLoader::SystemsInitializeFuncListFirstPriority->size();
  VexoUsesGameSettings::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::SystemsInitializeFuncListFirstPriority->size(), before + 1);
  // Runs the entry just added by hand, in place of the loader.
  VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  ASSERT_TRUE(VexoUsesGameSettings::HasInstance());
  EXPECT_EQ(VexoUsesGameSettings::StoredInstance()->GetTransform().Parent(), &VexoRootForSingletons::Instance()->GetTransform());
  EXPECT_EQ(InfoLines("Init user settings"), 1u);
}

TEST_F(VexoUsesGameSettingsTest, SettingsLoadBeforeTheFirstFrameOnWhenNeverSavedAndAreSavedBack) {
  // Music has a saved value and Sound has none, which covers both ways a setting can start.
  platform::SaveFile::Save("vexo.settings.music", false);
  auto asset = Register({{"vexo.settings.sound", "Sound"}, {"vexo.settings.music", "Music"}});
  auto& settings = Create();
  // Creating the singleton loads nothing yet; the step below does.
  EXPECT_EQ(settings.gameSettingsSo, nullptr);
  EXPECT_TRUE(raised.empty());
  Step();
  EXPECT_EQ(settings.gameSettingsSo, asset);
  EXPECT_EQ(raised, (std::vector<std::string>{"Sound=on", "Music=off"}));  // in list order
  EXPECT_TRUE(asset->setups[0]->State());
  EXPECT_FALSE(asset->setups[1]->State());
  EXPECT_TRUE(platform::SaveFile::KeyExists("vexo.settings.sound"));
  // The fallback passed here is false, so true can come only from the file: the default was
  // written back.
  EXPECT_TRUE(platform::SaveFile::Load("vexo.settings.sound", false));
  EXPECT_EQ(InfoLines("Sound set state True"), 1u);
  EXPECT_EQ(InfoLines("Music set state False"), 1u);
}

TEST_F(VexoUsesGameSettingsTest, EveryWriteSavesLogsAndRaisesAlsoWithTheSameValue) {
  auto asset = Register({{"vexo.settings.haptics", "Haptics"}});
  Create();
  Step();
  // Drops the raise made by the initial load, leaving just the two writes below.
  raised.clear();
  VexoUserGameSetup& setup = *asset->setups[0];
  setup.SetState(false);
  setup.SetState(false);
  EXPECT_EQ(raised, (std::vector<std::string>{"Haptics=off", "Haptics=off"}));
  // The fallback is the opposite of the expected value, which proves the value was read from the
  // file.
  EXPECT_FALSE(platform::SaveFile::Load("vexo.settings.haptics", true));
  // The initial load logged True, so exactly the two writes are counted, the repeated one
  // included.
  EXPECT_EQ(InfoLines("Haptics set state False"), 2u);
}

TEST_F(VexoUsesGameSettingsTest, TwoSettingsWithOneIdShareOneSavedValue) {
  auto asset = Register({{"shared.key", "A"}, {"shared.key", "B"}});
  Create();
  Step();
  // Writes false under the shared key; B is not told and keeps the true it loaded.
  asset->setups[0]->SetState(false);
  EXPECT_TRUE(asset->setups[1]->State());  // its run-time state stays until it loads again
  // Loading again reads the one saved value into both settings.
  VexoUsesGameSettings::StoredInstance()->InitSetup();
  EXPECT_FALSE(asset->setups[0]->State());
  EXPECT_FALSE(asset->setups[1]->State());
}

TEST_F(VexoUsesGameSettingsTest, AMissingAssetIsAnInfoLineAndLoadsNothing) {
  auto empty = DataFolder() / "no-resources";
  std::filesystem::create_directories(empty);
  // An empty root keeps the build's own asset from being found.
  engine::Resources::SetRoot(empty);
  auto& settings = Create();
  Step();
  EXPECT_EQ(settings.gameSettingsSo, nullptr);
  EXPECT_EQ(InfoLines("VexoUsesGameSettings:VexoUserSettings Not Loaded == null"), 1u);
  // A missing asset counts as a normal condition, so it must not show up among the logged
  // problems.
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUsesGameSettingsTest, TheBuildsAssetLoadsAndAMalformedOneNamesFileAndFieldAndSavesNothing) {
  auto built = engine::Resources::Load<VexoUserGameSettingsSo>("VexoUserGameSettings");
  ASSERT_NE(built, nullptr);
  // The asset just loaded must not answer the singleton's lookup of the same name below.
  engine::Resources::Reset();

  auto dir = DataFolder() / "resources";
  std::filesystem::create_directories(dir);
  // The files are written through temporary streams, which close at the end of their statement, so
  // the content is complete before a load reads it.
  engine::Resources::SetRoot(dir);
  { std::ofstream(dir / "VexoUserGameSettings.json") << R"({"setups": [{"Id": "ok", "Name": "Ok"}, {"Id": 5}]})"; }
  auto& settings = Create();
  Step();
  // One bad entry rejects the whole asset: the valid first entry is not kept either.
  EXPECT_EQ(settings.gameSettingsSo, nullptr);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "VexoUserGameSettings.json"), 1u) << LoggedProblems();
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "setups[1].Id"), 1u) << LoggedProblems();
  // Loading a setting saves its state, so this key would exist if the first entry had been loaded
  // before the second failed.
  EXPECT_FALSE(platform::SaveFile::KeyExists("ok"));

  { std::ofstream(dir / "NoId.json") << R"({"setups": [{"Name": "Nameless"}]})"; }
  // A direct load lets the error reach the caller; through the singleton, above, it ends up in the
  // log. A missing Id is refused like one of the wrong type.
  EXPECT_THROW(engine::Resources::Load<VexoUserGameSettingsSo>("NoId"), engine::AssetFormatError);
  { std::ofstream(dir / "Good.json") << R"({"setups": [{"Id": "a", "Name": "A"}, {"Id": "b", "Name": "B"}]})"; }
  auto good = engine::Resources::Load<VexoUserGameSettingsSo>("Good");
  ASSERT_EQ(good->setups.size(), 2u);
  EXPECT_EQ(good->setups[1]->Id, "b");
  EXPECT_EQ(good->setups[1]->Name, "B");
}

}  // namespace
}  // namespace vexo
