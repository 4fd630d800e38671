// What a person meets by touch in the real vexo-farm executable: runs driven by an --input file, read
// back from their --events log (and screenshots where the place of a thing matters).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/savefile/save_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

using nlohmann::json;

class Touch : public ::testing::Test {
 protected:
  // One headless run on the data folder `data` (kept between runs of a test) playing `input`; returns
  // the exit status. `flags` are further options.
  int Run(const std::string& name, const std::string& input, const std::string& flags, const std::string& data = "data") {
    std::ofstream(Path(name + ".input")) << input;
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless " + flags + " --data '" +
                                Path(data).string() + "' --input '" + Path(name + ".input").string() + "' --events '" +
                                Path(name + ".jsonl").string() + "' > '" + Path(name + ".log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::filesystem::path Path(const std::string& name) const { return dir.Path() / name; }
  std::string Output(const std::string& name) const {
    std::ifstream in(Path(name + ".log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The run's event lines of `source`, as "frame event field" with `field` the line's value of that name.
  std::vector<std::string> Lines(const std::string& name, const std::string& source, const std::string& field) const {
    std::vector<std::string> out;
    std::ifstream in(Path(name + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      const json e = json::parse(line);
      if (e["source"] != source) continue;
      out.push_back(std::to_string(e["frame"].get<int>()) + " " + e["event"].get<std::string>() + " " +
                    (e.contains(field) ? e[field].dump() : "-"));
    }
    return out;
  }

  engine::testing::TempDir dir;
};

// Points of the 1080 x 1920 screen: the HUD's gear (top right) and the exit window's "ButtonExit",
// which lies under the splash's logo.
constexpr const char* kGear = "980 1820";
constexpr const char* kExitButton = "540 980";

TEST_F(Touch, NothingUnderTheSplashTakesTapsOrTheBackKeyUntilItIsGone) {
  // The splash is up for about 2.7 s (frame 160 at 60 frames a second); the level loads beneath it.
  const std::string input = std::string("30 down ") + kGear + "\n32 up " + kGear + "\n" +  //
                            "40 key Escape\n" +                                           //
                            "50 down " + kExitButton + "\n52 up " + kExitButton + "\n" +  //
                            "300 key Escape\n";                                            // the splash is gone
  ASSERT_EQ(Run("splash", input, "--no-draw --frames 320"), 0) << Output("splash");
  // Only the back key after the splash shows a window: the run lived on to it.
  EXPECT_EQ(Lines("splash", "ui", "window"), (std::vector<std::string>{"300 WindowShown \"WindowExitGame\""}));
}

TEST_F(Touch, VibrationSwitchedOffInTheSettingsSilencesTheBootHapticOfTheNextLaunch) {
  // The gear, then the settings window's "ToggleVibro" at (690, 1030) and its "ButtonClose" at (540, 630).
  const std::string input = std::string("400 down ") + kGear + "\n402 up " + kGear + "\n" +
                            "440 down 690 1030\n442 up 690 1030\n480 down 540 630\n482 up 540 630\n";
  ASSERT_EQ(Run("on", input, "--no-draw --frames 520"), 0) << Output("on");
  ASSERT_EQ(Lines("on", "ui", "window"),
            (std::vector<std::string>{"402 WindowShown \"WindowSettings\"", "482 WindowHidden \"WindowSettings\""}));
  const std::vector<std::string> first = Lines("on", "haptics", "pattern");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front().substr(first.front().find(' ')), " Play \"LightImpact\"") << "the boot's pulse";

  ASSERT_EQ(Run("off", "", "--no-draw --frames 400"), 0) << Output("off");
  EXPECT_EQ(Lines("off", "haptics", "pattern"), std::vector<std::string>{}) << "a haptic played with vibration off";
}

TEST_F(Touch, OnALandscapeScreenTheSettingsWindowFitsAndItsControlsAnswerWhereTheyAreDrawn) {
  // At 1920 x 1080 the window is scaled by height (0.5625) about the screen's centre (960, 540): its
  // sound toggle, 150 and 220 reference units right of and above the centre, and its close control,
  // 330 below. The HUD's gear stays at the top right.
  const std::string input = "300 down 1820 980\n302 up 1820 980\n"
                            "340 down 1044 664\n342 up 1044 664\n"
                            "380 down 960 354\n382 up 960 354\n";
  ASSERT_EQ(Run("landscape", input, "--no-draw --frames 400 --screen 1920x1080"), 0) << Output("landscape");
  EXPECT_EQ(Lines("landscape", "ui", "window"),
            (std::vector<std::string>{"302 WindowShown \"WindowSettings\"", "382 WindowHidden \"WindowSettings\""}));
  platform::SaveFile::Open(Path("data") / "savefile.sqlite");
  EXPECT_FALSE(platform::SaveFile::Load("OnSounds", true)) << "the tap missed the sound toggle";
  platform::SaveFile::Close();
}

}  // namespace
}  // namespace app
