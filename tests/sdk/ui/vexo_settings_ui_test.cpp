/*
 * Builds the settings screen from a list of user settings and checks what its rows show, save and
 * announce. The settings asset is registered first, the singleton that reads it is started next,
 * and the screen comes last, since it makes its rows once, when it starts. A click on a row's
 * toggle then writes the save file and raises the setting's StateChange, which the fixture records
 * as text such as "Sound=off".
 */
#include "sdk/ui/vexo_settings_ui.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_uses_game_settings.hpp"
#include "sdk/ui/vexo_element_user_setup.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoSettingsUiTest : public engine::testing::EngineFixture {
 protected:
  // The resource registry is shared between tests: it is emptied before the root is set and again
  // in the destructor, so an asset registered by one test can't be found by the next.
  VexoSettingsUiTest() {
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());
  }
  ~VexoSettingsUiTest() override { engine::Resources::Reset(); }

  // The user-settings singleton, started, with these settings (id, name); each StateChange recorded.
  void StartUserSettings(const std::vector<std::pair<std::string, std::string>>& settings) {
    auto asset = std::make_shared<VexoUserGameSettingsSo>();
    for (const auto& [id, name] : settings) {
      auto setup = std::make_shared<VexoUserGameSetup>();
      setup->Id = id;
      setup->Name = name;
      // The name is copied into the listener because it fires long after this loop and its
      // caller's list are gone.
      setup->StateChange.AddPersistentListener([this, n = name](bool v) { raised.push_back(n + "=" + (v ? "on" : "off")); });
      asset->setups.push_back(setup);
    }
    engine::Resources::Register(VexoUserGameSettingsSo::ResourceName, asset);
    // The asset has to be registered by now, under the name the singleton looks it up by.
    VexoSingleton<VexoUsesGameSettings>::InstantiateSingleton(true);
    Step(1);
    // Anything announced while the settings started is dropped, so a test sees just what its own
    // actions raise.
    raised.clear();
  }

  // A screen whose rows carry a name text and a toggle; started after one frame.
  VexoSettingsUi& StartScreen() {
    auto& screen = engine::GameObject::Create("SettingsScreen").AddComponent<VexoSettingsUi>();
    screen.contentMenuSetup = &engine::GameObject::Create("Content").GetTransform();
    // The builder runs for each row the screen makes. It wires the row, its toggle and both
    // sprites by hand, as a prefab would, before the row is used.
    screen.prefabSetupElement = {"SetupRow", [this](engine::GameObject& row) {
                                   auto& element = row.AddComponent<VexoElementUserSetup>();
                                   element.nameSetup = &row.AddComponent<engine::Text>();
                                   auto& image = row.AddComponent<engine::Image>();
                                   auto& toggle = row.AddComponent<VexoUiToggle>();
                                   toggle.imageController = &image;
                                   toggle.onToggle = on;
                                   toggle.offToggle = off;
                                   // Stands for a listener set up in the prefab itself. The row
                                   // adds its own beside it and must not remove this one when it
                                   // detaches.
                                   toggle.handleState.AddPersistentListener([this](bool) { ++templateListenerCalls; });
                                   element.toggle = &toggle;
                                 }};
    Step(1);
    return screen;
  }
  // Rows are found by child index, which equals the setting's place in the list. The child must
  // exist, so check the count first where that is in doubt.
  static VexoElementUserSetup& Row(const VexoSettingsUi& screen, size_t i) {
    return *screen.contentMenuSetup->GetChild(i).GetGameObject().GetComponent<VexoElementUserSetup>();
  }

  std::shared_ptr<engine::Sprite> on = std::make_shared<engine::Sprite>("On");
  std::shared_ptr<engine::Sprite> off = std::make_shared<engine::Sprite>("Off");
  std::vector<std::string> raised;
  int templateListenerCalls = 0;
};

TEST_F(VexoSettingsUiTest, OneRowPerSettingInListOrderShowingItsSavedState) {
  // Saved before the settings start, so they read it. The sound setting gets no value here and is
  // expected to show on.
  platform::SaveFile::Save("vexo.music", false);
  StartUserSettings({{"vexo.sound", "Sound"}, {"vexo.music", "Music"}});
  VexoSettingsUi& screen = StartScreen();

  ASSERT_EQ(screen.contentMenuSetup->ChildCount(), 2u);
  VexoElementUserSetup& sound = Row(screen, 0);
  VexoElementUserSetup& music = Row(screen, 1);
  EXPECT_EQ(sound.nameSetup->GetText(), "Sound");
  EXPECT_TRUE(sound.toggle->StateToggle());
  EXPECT_EQ(music.nameSetup->GetText(), "Music");
  EXPECT_FALSE(music.toggle->StateToggle());
  EXPECT_EQ(music.toggle->imageController->GetSprite(), off);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "Кнопка настроек получачила значение True"));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "Кнопка настроек получачила значение False"));
  // If setting the toggle's first state went through the row's own handler, each row would save
  // and announce itself here.
  EXPECT_TRUE(raised.empty());  // showing a state writes nothing back
  EXPECT_EQ(sound.toggle->handleState.ListenerCount(), 2u);  // the template's and the row's
}

TEST_F(VexoSettingsUiTest, AFlipSavesAndAnnouncesOnceEvenAfterDeactivationsAndReactivations) {
  StartUserSettings({{"vexo.sound", "Sound"}});
  VexoSettingsUi& screen = StartScreen();
  VexoElementUserSetup& row = Row(screen, 0);

  row.toggle->Click();
  EXPECT_EQ(raised, std::vector<std::string>{"Sound=off"});
  // The second argument is the opposite of the expected result, so merely getting it back would
  // fail the check.
  EXPECT_FALSE(platform::SaveFile::Load("vexo.sound", true));

  // A row that attached its listener on each activation without detaching it would hold four by
  // the end, and one click would announce four times.
  for (int i = 0; i < 3; ++i) {
    row.GetGameObject().SetActive(false);
    row.GetGameObject().SetActive(true);
  }
  raised.clear();
  row.toggle->Click();
  EXPECT_EQ(raised, std::vector<std::string>{"Sound=on"});
  EXPECT_TRUE(platform::SaveFile::Load("vexo.sound", false));
  EXPECT_TRUE(row.currentSetup->State());
  EXPECT_EQ(templateListenerCalls, 3);  // the template's listener stays through it all
}

TEST_F(VexoSettingsUiTest, TwoSettingsWithOneKeyShareTheSavedValue) {
  StartUserSettings({{"vexo.shared", "First"}, {"vexo.shared", "Second"}});
  VexoSettingsUi& screen = StartScreen();
  // A toggle flips the state it shows and doesn't read the file again. Had the second click
  // flipped the saved value, the last load would give true.
  Row(screen, 0).toggle->Click();
  EXPECT_FALSE(platform::SaveFile::Load("vexo.shared", true));
  Row(screen, 1).toggle->Click();  // Second still shows on: its flip writes off as well
  EXPECT_FALSE(platform::SaveFile::Load("vexo.shared", true));
  EXPECT_EQ(raised, (std::vector<std::string>{"First=off", "Second=off"}));
}

TEST_F(VexoSettingsUiTest, NoSingletonOrNoAssetMeansNoRowsEvenLater) {
  VexoSettingsUi& screen = StartScreen();
  EXPECT_EQ(screen.contentMenuSetup->ChildCount(), 0u);
  StartUserSettings({{"vexo.sound", "Sound"}});
  Step(2);
  EXPECT_EQ(screen.contentMenuSetup->ChildCount(), 0u);

  // The singleton stays but has no asset, the second way to have no settings. It is set before the
  // screen starts because that is when the rows are made.
  VexoSingleton<VexoUsesGameSettings>::StoredInstance()->gameSettingsSo = nullptr;
  VexoSettingsUi& second = StartScreen();
  EXPECT_EQ(second.contentMenuSetup->ChildCount(), 0u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoSettingsUiTest, ARowTemplateWithoutARowComponentIsReported) {
  StartUserSettings({{"vexo.sound", "Sound"}});
  auto& screen = engine::GameObject::Create("SettingsScreen").AddComponent<VexoSettingsUi>();
  screen.contentMenuSetup = &engine::GameObject::Create("Content").GetTransform();
  // The empty builder leaves a bare object, so the row component is missing. The failure surfaces
  // as a logged exception and doesn't leave Step.
  screen.prefabSetupElement = {"PlainRow", {}};
  Step(1);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "'PlainRow' has no VexoElementUserSetup"));
}

}  // namespace
}  // namespace vexo
