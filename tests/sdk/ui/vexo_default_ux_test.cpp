/*
 * Starts the settings and exit windows through their subsystem entry point and checks windows,
 * switches, saved values, audio pause and log together. Start creates one core object that loads
 * its settings asset, makes both windows hidden beneath itself and restores the saved switches.
 * Tests then act through the settings object, by clicking controls directly, or by queued key and
 * pointer input followed by frame steps. The switches, audio pause, save file, opened links and
 * screen size are shared state, so whatever a test saves or swaps must be in place before Start.
 * Tests that start more than once destroy the core object between passes.
 */
#include "sdk/ui/vexo_default_ux.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/events/event_log.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/ui/vexo_default_ux_templates.hpp"
#include "sdk/foundation/vexo_sound_switches.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

// Starts the default settings window as the build does, with the build's own settings file and the
// stock templates (unless a test writes its own file).
class VexoDefaultUxTest : public engine::testing::EngineFixture {
 protected:
  // The store is emptied first, so that the templates and the root set afterwards are the ones in
  // force.
  VexoDefaultUxTest() {
    engine::Resources::Reset();
    RegisterDefaultUxTemplates();
    engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
    // Setting a switch notifies its subscribers, so this comes before the subscription below.
    // Otherwise these values would be recorded too and spoil the exact lists that tests compare.
    VexoSoundSwitches::OnSounds = VexoSoundSwitches::OnVibration = true;
    _mirror = VexoSoundSwitches::OnSoundsChanged.Subscribe([this](bool on) { mirroredSounds.push_back(on); });
  }
  ~VexoDefaultUxTest() override {
    // The event is static and outlives the fixture, while its handler holds a pointer to it, so
    // the handler must go first.
    VexoSoundSwitches::OnSoundsChanged.Unsubscribe(_mirror);
    engine::Resources::Reset();
  }

  // Returns the first instance found in the world. A test that starts again must destroy the
  // earlier object first, or it may be handed the old one.
  VexoDefaultUx& Start() {
    VexoDefaultUx::SubsystemRegistration();
    auto* ux = engine::FindFirstObjectOfType<VexoDefaultUx>();
    EXPECT_NE(ux, nullptr);
    return *ux;
  }
  // Points the store at an empty folder holding only `files` (name -> JSON text).
  void UseFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    engine::Resources::SetRoot(DataFolder());
    for (const auto& [name, text] : files) std::ofstream(DataFolder() / (name + ".json")) << text;
  }

  static engine::GameObject& Child(const VexoDefaultUx& ux, const char* name) {
    engine::Transform* t = ux.GetTransform().Find(name);
    // Throws with the missing name, so the test fails with a readable message instead of going
    // through a null pointer.
    if (t == nullptr) throw std::runtime_error(std::string("no child ") + name);
    return t->GetGameObject();
  }
  static VexoUiToggle& Toggle(const VexoDefaultUx& ux, const char* name) {
    engine::Transform* t = Child(ux, VexoDefaultUxSettings::kWindowSettingsName).GetTransform().Find(std::string("Panel/") + name);
    return *t->GetGameObject().GetComponent<VexoUiToggle>();
  }
  // Works for the toggles too, since they carry a Button beside their VexoUiToggle. The control
  // must lie directly under the window's "Panel" child.
  static engine::Button& Button(const VexoDefaultUx& ux, const char* window, const char* name) {
    engine::Transform* t = Child(ux, window).GetTransform().Find(std::string("Panel/") + name);
    return *t->GetGameObject().GetComponent<engine::Button>();
  }

  // Holds each notification in order, repeats included, so a test can tell one write of a value
  // from two.
  std::vector<bool> mirroredSounds;
  engine::SubscriptionId _mirror = 0;
};

TEST_F(VexoDefaultUxTest, FirstRunMakesBothWindowsHiddenOnAPersistentObjectWithBothSwitchesOn) {
  VexoDefaultUx& ux = Start();

  EXPECT_EQ(ux.GetGameObject().Name(), "VexoDefaultUxCore");
  // The object must belong to the persistent scene, which keeps it apart from the scenes that get
  // loaded and unloaded.
  EXPECT_EQ(ux.GetGameObject().GetScene().Handle(), GetWorld().PersistentScene().handle);
  const engine::Transform& core = ux.GetTransform();
  ASSERT_EQ(core.ChildCount(), 2u);
  EXPECT_EQ(core.GetChild(0).GetGameObject().Name(), "WindowSettings");  // made first
  EXPECT_EQ(core.GetChild(1).GetGameObject().Name(), "WindowExitGame");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(core.GetChild(i).GetGameObject().ActiveSelf());
    EXPECT_NE(core.GetChild(i).GetGameObject().GetComponent<engine::Canvas>(), nullptr);  // renders on its own
  }
  EXPECT_TRUE(VexoSoundSwitches::OnSounds);
  EXPECT_TRUE(VexoSoundSwitches::OnVibration);
  EXPECT_TRUE(Toggle(ux, "ToggleSound").StateToggle());
  EXPECT_TRUE(Toggle(ux, "ToggleVibro").StateToggle());
  EXPECT_FALSE(engine::AudioListener::IsPaused());
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "VexoDefaultUx: System loaded..."));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoDefaultUxTest, SavedOffSwitchesShowOffAndTheWiredToggleTakesTheAudioPauseAtStart) {
  // The fixture sets both switches on, so finding them off after Start proves that the values came
  // from the save file.
  platform::SaveFile::Save("OnSounds", false);
  platform::SaveFile::Save("OnVibration", false);
  VexoDefaultUx& ux = Start();

  EXPECT_FALSE(VexoSoundSwitches::OnSounds);
  EXPECT_FALSE(VexoSoundSwitches::OnVibration);
  VexoUiToggle& sound = Toggle(ux, "ToggleSound");
  EXPECT_FALSE(sound.StateToggle());
  // The picture is checked apart from the state, since a restored toggle could hold the right
  // value and still show the wrong sprite.
  EXPECT_EQ(sound.imageController->GetSprite(), sound.offToggle);
  EXPECT_FALSE(Toggle(ux, "ToggleVibro").StateToggle());
  // The stock toggle is wired to SetStateSoundGame, so the restored off state pauses all audio.
  EXPECT_TRUE(engine::AudioListener::IsPaused());
  EXPECT_EQ(mirroredSounds, (std::vector<bool>{false, false}));  // restored, then switched by the toggle
}

TEST_F(VexoDefaultUxTest, EachBackPressShowsTheExitWindowAndRaisesTheEventWhileActiveOnly) {
  VexoDefaultUx& ux = Start();
  int raised = 0;
  ux.Settings()->eventOpenWindow.handleOpenWindowExit.Subscribe([&] { ++raised; });
  // The second press comes while the exit window is already open, and it still raises the event:
  // two presses give a count of 2.
  input.KeyPress(2, engine::KeyCode::Escape).KeyPress(4, engine::KeyCode::Escape);
  Step(6);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(Child(ux, "WindowExitGame").ActiveSelf());
  EXPECT_FALSE(Child(ux, "WindowSettings").ActiveSelf());

  ux.GetGameObject().SetActive(false);
  EXPECT_FALSE(ux.InputActions()->Input().Back().enabled());
  // Steps 7 to 9 run while the object is inactive, so this press falls into the disabled stretch.
  // Activating the object afterwards must not deliver it late, and the count stays at 2.
  input.KeyPress(8, engine::KeyCode::Escape);
  Step(3);
  ux.GetGameObject().SetActive(true);
  EXPECT_TRUE(ux.InputActions()->Input().Back().enabled());
  EXPECT_EQ(raised, 2);
}

TEST_F(VexoDefaultUxTest, TheSoundSwitchPausesOrResumesAllAudioRaisesItsEventAndSaves) {
  VexoDefaultUx& ux = Start();
  VexoDefaultUxSettings& settings = *ux.Settings();
  std::vector<std::string> events;
  settings.eventSoundSettings.handleEnablingSound.Subscribe([&] { events.push_back("on"); });
  settings.eventSoundSettings.handleShutdownSound.Subscribe([&] { events.push_back("off"); });

  for (bool state : {false, false, true}) {  // the same state again still writes, raises and saves
    // With the key removed before each call, finding it afterwards proves that this very call
    // saved, even when the state did not change.
    platform::SaveFile::DeleteKey("OnSounds");
    settings.SetStateSoundGame(state);
    EXPECT_EQ(VexoSoundSwitches::OnSounds, state);
    EXPECT_EQ(engine::AudioListener::IsPaused(), !state);
    ASSERT_TRUE(platform::SaveFile::KeyExists("OnSounds"));
    // The fallback is the opposite of the expected value, so a missing or unread key cannot pass
    // for a saved one.
    EXPECT_EQ(platform::SaveFile::Load("OnSounds", !state), state);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"off", "off", "on"}));
}

TEST_F(VexoDefaultUxTest, TheVibrationSwitchSetsTheFlagTheGameReadsAndSaves) {
  VexoDefaultUx& ux = Start();
  std::vector<bool> mirrored;
  engine::SubscriptionId id = VexoSoundSwitches::OnVibrationChanged.Subscribe([&](bool on) { mirrored.push_back(on); });
  ux.Settings()->SetStateVibrationGame(false);
  // The handler refers to a local vector and the event is static, so it is removed before the test
  // returns.
  VexoSoundSwitches::OnVibrationChanged.Unsubscribe(id);
  EXPECT_FALSE(VexoSoundSwitches::OnVibration);
  EXPECT_EQ(mirrored, std::vector<bool>{false});
  // A fallback of true makes a missing entry fail the check.
  EXPECT_FALSE(platform::SaveFile::Load("OnVibration", true));
  EXPECT_FALSE(engine::AudioListener::IsPaused());  // vibration leaves the audio alone
}

TEST_F(VexoDefaultUxTest, TheStockControlsOpenCloseQuitAndFlipTheSwitches) {
  // A settings file of the test's own fixes the privacy address, so the opened link can be
  // compared exactly.
  UseFiles({{"VexoDefaultUxSettings",
             R"({"prefabWindowSettings": "[Vexo] WindowSettings", "prefabWindowExitGame": "[Vexo] WindowExitGame",
                 "eventOpenPrivacyPolicy": {"privacyPolicyUrl": "https://vexo.games/privacy"}})"}});
  // The list of opened links belongs to the whole application. Clearing it lets the check below
  // demand exactly one entry.
  engine::Application::ClearOpenedURLs();
  VexoDefaultUx& ux = Start();
  VexoDefaultUxSettings& settings = *ux.Settings();
  int settingsOpened = 0;
  settings.eventOpenWindow.handleOpenWindowSettings.Subscribe([&] { ++settingsOpened; });

  settings.OpenWindowSettings();
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_TRUE(Child(ux, "WindowSettings").ActiveSelf());
  // A click goes through the same wiring as a player's tap: both switches start on, so one click
  // each turns them off, and sound also pauses the audio.
  EXPECT_TRUE(Button(ux, "WindowSettings", "ToggleSound").Click());
  EXPECT_FALSE(VexoSoundSwitches::OnSounds);
  EXPECT_TRUE(engine::AudioListener::IsPaused());
  EXPECT_TRUE(Button(ux, "WindowSettings", "ToggleVibro").Click());
  EXPECT_FALSE(platform::SaveFile::Load("OnVibration", true));
  EXPECT_TRUE(Button(ux, "WindowSettings", "ButtonPrivacyPolicy").Click());
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://vexo.games/privacy"});
  EXPECT_TRUE(Button(ux, "WindowSettings", "ButtonClose").Click());
  EXPECT_FALSE(Child(ux, "WindowSettings").ActiveSelf());

  // Calls the back handler directly, without a key event or a frame step, and the window is open
  // at once.
  ux.ClickEscape();
  EXPECT_TRUE(Button(ux, "WindowExitGame", "ButtonClose").Click());
  EXPECT_FALSE(Child(ux, "WindowExitGame").ActiveSelf());
  // Clears any earlier quit request, so the one seen below can come only from the exit button. It
  // is cleared again at the end for the tests that expect none.
  engine::Application::ResetQuit();
  ux.ClickEscape();
  EXPECT_TRUE(Button(ux, "WindowExitGame", "ButtonExit").Click());
  EXPECT_TRUE(engine::Application::QuitRequested());
  engine::Application::ResetQuit();
}

TEST_F(VexoDefaultUxTest, ASecondInitSystemCreatesNothing) {
  VexoDefaultUx& ux = Start();
  engine::GameObject& elsewhere = engine::GameObject::Create("Elsewhere");
  // A repeated call with another parent is ignored altogether: the first parent stays, no third
  // window appears there, and nothing is created under the new one.
  ux.Settings()->InitSystem(elsewhere.GetTransform());
  EXPECT_EQ(ux.Settings()->CurrentParent(), &ux.GetTransform());
  EXPECT_EQ(ux.GetTransform().ChildCount(), 2u);
  EXPECT_EQ(elsewhere.GetTransform().ChildCount(), 0u);
}

TEST_F(VexoDefaultUxTest, WithoutSettingsItSaysSoAndTheBackKeyDoesNothing) {
  // The store's folder stays empty, so the lookup of the settings finds nothing. The core object
  // is still created, but without settings or windows.
  UseFiles({});
  VexoDefaultUx& ux = Start();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "VexoDefaultUx: Settings not found!"));
  EXPECT_EQ(ux.Settings(), nullptr);
  EXPECT_EQ(ux.GetTransform().ChildCount(), 0u);
  input.KeyPress(2, engine::KeyCode::Escape);
  Step(4);
  EXPECT_FALSE(LogCapture().Contains(engine::LogType::Exception, ""));
  // Without settings the start must leave the save file alone, so no default value is written for
  // the sound switch.
  EXPECT_FALSE(platform::SaveFile::KeyExists("OnSounds"));
}

TEST_F(VexoDefaultUxTest, AMalformedSettingsFileNamesItsFieldAndCountsAsMissing) {
  // The four texts fail in different ways: the exit template is absent, the settings template is
  // null, the exit template names nothing registered, and the privacy address is a number where
  // text is needed. All must end as missing settings with no windows.
  for (const char* text : {R"({"prefabWindowSettings": "[Vexo] WindowSettings"})",
                           R"({"prefabWindowSettings": null, "prefabWindowExitGame": "[Vexo] WindowExitGame"})",
                           R"({"prefabWindowSettings": "[Vexo] WindowSettings", "prefabWindowExitGame": "NoSuchTemplate"})",
                           R"({"prefabWindowSettings": "[Vexo] WindowSettings", "prefabWindowExitGame": "[Vexo] WindowExitGame",
                               "eventOpenPrivacyPolicy": {"privacyPolicyUrl": 3}})"}) {
    SCOPED_TRACE(text);
    // The log is emptied so that the messages found below belong to this pass.
    LogCapture().Clear();
    // Drops loaded assets so that each pass reads its own text; the templates registered in code
    // remain available.
    engine::Resources::UnloadAll();
    UseFiles({{"VexoDefaultUxSettings", text}});
    VexoDefaultUx& ux = Start();
    EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "VexoDefaultUxSettings.json"));
    EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "VexoDefaultUx: Settings not found!"));
    EXPECT_EQ(ux.GetTransform().ChildCount(), 0u);
    // Destroyed at once, not at the end of a frame, so that the next Start finds its own object.
    engine::DestroyImmediate(ux.GetGameObject());
  }
}

TEST_F(VexoDefaultUxTest, TheExitWindowOpensByTheBackKeyAndClosesByATapOnItsCloseControl) {
  std::vector<std::string> ui;
  // Keeps only the lines from the "ui" source, joined as event and window name. The handler refers
  // to the local vector, so it is removed before the vector goes.
  const int listener = platform::EventLog::AddListener([&ui](const nlohmann::json& line) {
    if (line["source"] == "ui") ui.push_back(line["event"].get<std::string>() + " " + line["window"].get<std::string>());
  });
  // All three sizes share the reference shape of 9 to 16, so one factor scales both axes: 1 for
  // 1080, 2/3 for 720 and 4/3 for 1440.
  for (auto [w, h] : {std::pair{1080, 1920}, {720, 1280}, {1440, 2560}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetResolution(w, h);
    VexoDefaultUx& ux = Start();
    engine::GameObject& exit = Child(ux, "WindowExitGame");
    const float s = static_cast<float>(w) / 1080;
    // The frame counter runs on across the passes, so input is queued relative to the current
    // frame. A fixed frame number would already lie in the past on the second pass.
    const int f = engine::Time::FrameCount();
    input.KeyPress(f + 1, engine::KeyCode::Escape);
    Step(3);
    ASSERT_TRUE(exit.ActiveSelf());
    // The close control stands 180 px below the centre of the reference screen.
    const engine::Vector2 close = *engine::UiScreenCenter(Button(ux, "WindowExitGame", "ButtonClose").GetGameObject());
    EXPECT_NEAR(close.x, 540 * s, 0.01f);
    // The reference centre is at 960, and 960 - 180 = 780. At 720 by 1280 that becomes 520.
    EXPECT_NEAR(close.y, 780 * s, 0.01f);
    // A tap on the dimmed backdrop and one on the panel beside the buttons do nothing.
    for (engine::Vector2 p : {engine::Vector2{60 * s, 60 * s}, engine::Vector2{150 * s, 780 * s}}) {
      // A tap is a press and a release at one point on successive frames, and the three steps
      // below cover both.
      input.At(engine::Time::FrameCount() + 1, engine::InputEvent::PointerDown({p.x, p.y}))
          .At(engine::Time::FrameCount() + 2, engine::InputEvent::PointerUp({p.x, p.y}));
      Step(3);
      EXPECT_TRUE(exit.ActiveSelf());
    }
    input.At(engine::Time::FrameCount() + 1, engine::InputEvent::PointerDown({540 * s, 780 * s}))
        .At(engine::Time::FrameCount() + 2, engine::InputEvent::PointerUp({540 * s, 780 * s}));
    Step(3);
    EXPECT_FALSE(exit.ActiveSelf());
    // The close control must only hide the window, not ask the application to quit as the exit
    // button does.
    EXPECT_FALSE(engine::Application::QuitRequested());
    engine::DestroyImmediate(ux.GetGameObject());
    engine::Resources::UnloadAll();
  }
  platform::EventLog::RemoveListener(listener);
  // Three passes give one shown and one hidden line each. The two stray taps, the window left
  // hidden at start and the destroyed object must add none.
  EXPECT_EQ(ui.size(), 6u);
  EXPECT_EQ(ui.front(), "WindowShown WindowExitGame");
  EXPECT_EQ(ui.back(), "WindowHidden WindowExitGame");
  engine::Screen::Reset();
}

// The title on top and the close control at the bottom stay on the screen: each panel lies inside it,
// on phones of either orientation and on wider and taller shapes.
TEST_F(VexoDefaultUxTest, BothWindowsFitTheScreenWhateverItsShape) {
  for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1920, 1080}, {2400, 1080}, {1080, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetResolution(w, h);
    VexoDefaultUx& ux = Start();
    // Both windows are opened together, since each has a canvas of its own and is laid out
    // independently of the other.
    ux.Settings()->OpenWindowSettings();
    ux.Settings()->OpenWindowExitGame();
    Step(1);
    // The numbers are the panel heights on the 1080 by 1920 reference screen, against which the
    // measured heights are divided below.
    for (auto [window, referenceHeight] : {std::pair{"WindowSettings", 1000.0f}, {"WindowExitGame", 700.0f}}) {
      SCOPED_TRACE(window);
      const engine::ScreenRect panel =
          Child(ux, window).GetTransform().Find("Panel")->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRectNow();
      // A hundredth of a pixel is allowed at each edge for rounding in the scaled layout.
      EXPECT_GE(panel.x, -0.01f);
      EXPECT_GE(panel.y, -0.01f);
      EXPECT_LE(panel.x + panel.width, static_cast<float>(w) + 0.01f);
      EXPECT_LE(panel.y + panel.height, static_cast<float>(h) + 0.01f);
      // Centred, at the reference size times the smaller of the two ratios.
      EXPECT_NEAR(panel.x + panel.width / 2, static_cast<float>(w) / 2, 0.01f);
      // The tighter side decides. At 1920 by 1080 the ratios are 1.78 and 0.5625, so the settings
      // panel is 562.5 high. At 1080 by 2400 they are 1 and 1.25, so it keeps its 1000.
      EXPECT_NEAR(panel.height / referenceHeight, std::min(static_cast<float>(w) / 1080, static_cast<float>(h) / 1920), 1e-4f);
    }
    engine::DestroyImmediate(ux.GetGameObject());
    engine::Resources::UnloadAll();
  }
  engine::Screen::Reset();
}

TEST_F(VexoDefaultUxTest, ATapOnTheSoundToggleSwitchesTheSoundOff) {
  VexoDefaultUx& ux = Start();
  ux.Settings()->OpenWindowSettings();
  // The window was hidden until now, so frames must pass before its layout can be asked for the
  // toggle's centre.
  Step(2);
  const engine::Vector2 p = *engine::UiScreenCenter(Toggle(ux, "ToggleSound").GetGameObject());
  input.At(engine::Time::FrameCount() + 1, engine::InputEvent::PointerDown({p.x, p.y}))
      .At(engine::Time::FrameCount() + 2, engine::InputEvent::PointerUp({p.x, p.y}));
  Step(3);
  EXPECT_FALSE(VexoSoundSwitches::OnSounds);
  // With a fallback of true, false can only come from the value the tap saved.
  EXPECT_FALSE(platform::SaveFile::Load("OnSounds", true));
  EXPECT_TRUE(VexoSoundSwitches::OnVibration);
  // Switching the sound off paused all audio, and that pause is lifted so it does not outlast the
  // test.
  engine::AudioListener::SetPause(false);
}

TEST_F(VexoDefaultUxTest, AFailingExitTemplateKeepsTheSavedSwitchesAndTheSettingsWindow) {
  // The template is registered, so the settings file that names it loads without error. The
  // exception comes only later, when the exit window is built from it.
  engine::Resources::Register("BrokenExit", std::make_shared<engine::PrefabAsset>(engine::Prefab{
                                                "BrokenExit", [](engine::GameObject&) { throw std::runtime_error("no panel"); }}));
  UseFiles({{"VexoDefaultUxSettings",
             R"({"prefabWindowSettings": "[Vexo] WindowSettings", "prefabWindowExitGame": "BrokenExit"})"}});
  // Saved before Start, so the checks show that the switches are still restored when a window
  // fails: sound comes back off, while vibration has no saved value and stays on.
  platform::SaveFile::Save("OnSounds", false);
  VexoDefaultUx& ux = Start();
  EXPECT_FALSE(VexoSoundSwitches::OnSounds);
  EXPECT_TRUE(VexoSoundSwitches::OnVibration);
  EXPECT_FALSE(Toggle(ux, "ToggleSound").StateToggle());
  // The log entry names the window, its template and the exception's own text, which is enough to
  // find the broken prefab.
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "WindowExitGame (template 'BrokenExit'): no panel"));
  EXPECT_NE(ux.Settings()->CurrentWindowSettings(), nullptr);
  // The failed window leaves a null pointer, so code that uses it must expect null even though the
  // settings themselves loaded.
  EXPECT_EQ(ux.Settings()->CurrentWindowExitGame(), nullptr);
  ux.Settings()->OpenWindowSettings();
  EXPECT_TRUE(Child(ux, "WindowSettings").ActiveSelf());
  engine::AudioListener::SetPause(false);
}

TEST_F(VexoDefaultUxTest, TheBackActionIsBuiltFromItsDescription) {
  VexoDefaultUxInput actions;
  VexoDefaultUxInput::InputAction& back = actions.Input().Back();
  EXPECT_EQ(back.name, "Back");
  EXPECT_EQ(back.type, "Button");
  EXPECT_EQ(back.interactions, "Press");
  ASSERT_EQ(back.bindings.size(), 2u);
  EXPECT_EQ(back.bindings[0].groups, "Keyboard");
  EXPECT_EQ(back.bindings[1].groups, "Touch");
  for (const auto& b : back.bindings) EXPECT_EQ(b.key, engine::KeyCode::Escape);
  EXPECT_EQ(actions.KeyboardScheme().devices, std::vector<std::string>{"<Keyboard>"});
  EXPECT_EQ(actions.TouchScheme().devices, std::vector<std::string>{"<Touchscreen>"});
  // An action is found by its map and name joined with a slash, or by its id. An unknown name
  // gives null unless the second argument asks for an exception.
  EXPECT_EQ(actions.FindAction("Input/Back"), &back);
  EXPECT_EQ(actions.FindAction(back.id), &back);
  EXPECT_EQ(actions.FindAction("Jump"), nullptr);
  EXPECT_THROW(actions.FindAction("Jump", true), std::invalid_argument);
  // A new set of actions starts disabled, so nothing is reported until Enable is called further
  // down.
  EXPECT_FALSE(actions.Input().enabled());

  struct Listener : VexoDefaultUxInput::IInputActions {
    std::vector<VexoDefaultUxInput::InputActionPhase> phases;
    void OnBack(const VexoDefaultUxInput::CallbackContext& c) override { phases.push_back(c.phase); }
  } first, second;
  actions.Input().SetCallbacks(&first);
  actions.Input().SetCallbacks(&second);  // replaces the first
  actions.Enable();
  // Injected keys take effect with NewFrame, and Update then reads them, so the order of these
  // three calls matters. The release needs a frame of its own, or no separate press would be seen.
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  engine::Input::NewFrame();
  actions.Update();
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  engine::Input::NewFrame();
  actions.Update();
  using P = VexoDefaultUxInput::InputActionPhase;
  EXPECT_TRUE(first.phases.empty());
  // A press and its release give three phases in this order, and all of them reach the second
  // listener. The first gets none, because setting callbacks replaces the listener and does not
  // add one.
  EXPECT_EQ(second.phases, (std::vector<P>{P::Started, P::Performed, P::Canceled}));

  actions.Dispose();
  // After Dispose the action can no longer be reached, and asking for it throws instead of
  // returning a dangling reference. The reference taken at the top must not be used from here on.
  EXPECT_THROW(actions.Input().Back(), std::logic_error);
}

}  // namespace
}  // namespace vexo
