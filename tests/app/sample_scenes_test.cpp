// The SDK's sample screens as a person uses them: vexo-farm --scene NAME opens the screen once the
// start-up is through, a file of taps (tests/app/scene_taps/NAME.txt) works its controls, the event
// log shows what each tap did, and the screenshots show the screen (lit stars, the open tab, icons
// rather than plain white squares).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gfx/image_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

// Plays each sample scene by running the farm binary as a child process and judges the run from
// outside, by its exit status, its event log and its saved PNG frames. Play builds the command and
// loads the log, Of picks events out of it in order, and Frame reads a screenshot whose pixels At,
// Gold, Grey and Drawn sort. Runs within one test share a data folder, so a second Play meets what
// the first one saved. The frame numbers and pixel positions checked below hang on the tap files
// and the scenes' layouts, and must move with them.
const std::filesystem::path kTaps = std::filesystem::path(VEXO_SOURCE_DIR) / "tests" / "app" / "scene_taps";

struct SceneRun {
  // Holds what std::system returns, not a bare exit code; 0 means the command succeeded, and -1
  // stands until Play has run it.
  int status = -1;
  std::vector<nlohmann::json> events;
  std::string output;  // stdout and stderr
  // Play asks for a picture every 30 frames, so Frame is asked only for multiples of 30, such as
  // 330 or 390.
  std::filesystem::path shots;

  // The events of one source (and name, when given), in order.
  std::vector<nlohmann::json> Of(const std::string& source, const std::string& event = "") const {
    // The events are const here, and a const [] lookup needs the key to exist, so every event line
    // must carry "source"; "event" is read only when a name was given and the source matched.
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e["source"] == source && (event.empty() || e["event"] == event)) out.push_back(e);
    return out;
  }
  engine::gfx::ImagePixels Frame(int frame) const {
    char name[32];
    // Frame 330 gives frame_000330.png; the zero padding must match the names the binary writes.
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return engine::gfx::ReadPng(shots / name);
  }
};

class SampleScenes : public ::testing::Test {
 protected:
  SceneRun Play(const std::string& scene, int frames, const std::string& extra = "") {
    SceneRun run;
    // The counter keeps a second run of the same scene from overwriting the first one's events,
    // output and pictures. The data folder carries no tag, which is what lets saved state reach
    // the next run.
    const std::string tag = scene + std::to_string(++_runs);
    const auto events = data.Path() / (tag + ".jsonl");
    const auto output = data.Path() / (tag + ".txt");
    run.shots = data.Path() / (tag + "-shots");
    // The scene's name also picks its tap file. The extra arguments go in unquoted, so one string
    // can hold several options, and the caller quotes any path inside it.
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames " + std::to_string(frames) + " --scene " +
                                scene + " --data '" + (data.Path() / "data").string() + "' --input '" +
                                (kTaps / (scene + ".txt")).string() + "' --events '" + events.string() +
                                "' --screenshot-every 30 '" + run.shots.string() + "' " + extra + " > '" + output.string() +
                                "' 2>&1";
    // The call returns only after the child has ended, so the files read next are complete.
    run.status = std::system(command.c_str());
    // If the run wrote no event file the loop ends at once and the list stays empty; a line that
    // is not valid JSON throws and fails the test.
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) run.events.push_back(nlohmann::json::parse(line));
    std::stringstream text;
    // An empty output file sets the stream's fail bit, yet str() still returns the empty string.
    text << std::ifstream(output).rdbuf();
    run.output = text.str();
    return run;
  }
  engine::testing::TempDir data;

 private:
  int _runs = 0;
};

// Pixels lie row by row, and the checks take a larger y as higher on the screen. at() throws
// beyond the whole image, but an x past the width would silently read the next row.
engine::Color32 At(const engine::gfx::ImagePixels& image, int x, int y) {
  return image.pixels.at(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x));
}
// The low blue limit is what keeps white from passing as gold.
bool Gold(engine::Color32 c) { return c.r > 200 && c.g > 140 && c.b < 90; }
// Pure white passes as grey too; the floor on red shuts out dark pixels.
bool Grey(engine::Color32 c) { return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 25 && c.r > 110; }
// A square of `half` pixels around (x, y) that shows a drawn image: several colours, not mostly white.
bool Drawn(const engine::gfx::ImagePixels& image, int x, int y, int half) {
  // Samples every fourth pixel both ways: a half of 60 gives 31 by 31, or 961 samples.
  int white = 0, total = 0;
  std::vector<engine::Color32> seen;
  for (int j = y - half; j <= y + half; j += 4)
    for (int i = x - half; i <= x + half; i += 4) {
      engine::Color32 c = At(image, i, j);
      ++total;
      if (c.r > 245 && c.g > 245 && c.b > 245) ++white;
      bool known = false;
      // Colours whose channel differences add up to less than 30 count as one, so (200, 200, 200)
      // and (209, 209, 209) are the same while (210, 210, 210) is new. Slight shading thus adds
      // few colours.
      for (const auto& s : seen) known = known || (std::abs(s.r - c.r) + std::abs(s.g - c.g) + std::abs(s.b - c.b) < 30);
      if (!known) seen.push_back(c);
    }
  // With 961 samples, 480 white ones still pass and 481 do not. A flat panel fails on the second
  // condition, as it shows a single colour.
  return white * 2 < total && seen.size() >= 3;
}
std::string Describe(engine::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_F(SampleScenes, TheReviewWindowOpensLightsTheTappedStarsAndCloses) {
  SceneRun run = Play("SampleReview", 600);
  ASSERT_EQ(run.status, 0) << run.output;
  auto ui = run.Of("ui");
  ASSERT_EQ(ui.size(), 4u) << run.output;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ui[i]["event"], i % 2 == 0 ? "WindowShown" : "WindowHidden");
    EXPECT_EQ(ui[i]["window"], "[Vexo] WindowReview");
  }
  EXPECT_EQ(ui[0]["frame"], 242);
  EXPECT_EQ(ui[1]["frame"], 362);
  // The third star acts on a low rating: the empty feedback link, which the system refuses.
  auto links = run.Of("openurl");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]["frame"], 302);
  EXPECT_EQ(links[0]["url"], "");

  auto threeLit = run.Frame(330);  // stars at x 200, 370, 540, 710, 880 and y 980
  // Frame 330 lies between the third star's tap, logged at 302, and the closing at 362.
  for (int star = 0; star < 5; ++star) {
    engine::Color32 c = At(threeLit, 200 + 170 * star, 970);
    EXPECT_TRUE(star < 3 ? Gold(c) : Grey(c)) << "star " << star + 1 << " " << Describe(c);
  }
  auto allLit = run.Frame(510);
  // The fifth star was grey at frame 330, so its gold can only come from the second opening.
  EXPECT_TRUE(Gold(At(allLit, 880, 970))) << Describe(At(allLit, 880, 970));
  auto closed = run.Frame(390);
  EXPECT_FALSE(Gold(At(closed, 200, 970))) << "the window is gone";
}

TEST_F(SampleScenes, TheTabBarOpensThePageOfTheTappedTabAndFollowsASwipe) {
  SceneRun run = Play("SampleTabs", 600);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<int> pages;
  for (const auto& e : run.Of("ui", "PageSelected")) pages.push_back(e["page"].get<int>());
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 1})) << "start, tap Chests, tap Stars, swipe back to Chests";
  // Four selections but three windows: the swipe back to page 1 must not show its window again.
  EXPECT_EQ(run.Of("ui", "WindowShown").size(), 3u) << "each page shows its window";

  // The open tab's back is gold, the closed ones grey (tab buttons at x 220, 540, 860; y 140).
  auto chests = run.Frame(300);
  auto stars = run.Frame(420);
  for (int tab = 0; tab < 3; ++tab) {
    // Samples 120 px left of each button's centre. Reading both frames makes tab 1 turn gold and
    // then grey again.
    engine::Color32 c = At(chests, 100 + 320 * tab, 140), d = At(stars, 100 + 320 * tab, 140);
    EXPECT_TRUE(tab == 1 ? Gold(c) : Grey(c)) << "tab " << tab << " at Chests " << Describe(c);
    EXPECT_TRUE(tab == 2 ? Gold(d) : Grey(d)) << "tab " << tab << " at Stars " << Describe(d);
  }
  EXPECT_TRUE(Drawn(chests, 540, 1110, 150)) << "the Chests page shows its chest";
}

TEST_F(SampleScenes, TheInventoryAddsWeaponsShowsThemAndSwitchesItsTabs) {
  SceneRun run = Play("SampleInventory", 600);
  ASSERT_EQ(run.status, 0) << run.output;
  auto added = run.Of("samples", "ItemAdded");
  ASSERT_EQ(added.size(), 3u) << run.output;
  EXPECT_EQ(added[2]["count"], 3);
  // Tabs opened up to frame 240 belong to the scene's start and are left out, so the list holds
  // only what the taps opened.
  std::vector<int> tabs;
  for (const auto& e : run.Of("ui", "TabOpened"))
    if (e["frame"].get<int>() > 240) tabs.push_back(e["tab"].get<int>());
  EXPECT_EQ(tabs, (std::vector<int>{1, 0, 1})) << "Armour, Weapons, loadout 2";

  auto shown = run.Frame(390);  // three cells from x 180, 420, 660 at y 1270; icons 25 above
  for (int cell = 0; cell < 3; ++cell) EXPECT_TRUE(Drawn(shown, 180 + 240 * cell, 1295, 60)) << "cell " << cell << "'s icon";
  EXPECT_FALSE(Drawn(shown, 900, 1295, 60)) << "no fourth cell";
  // The tools panel marks the selected first cell: its frame shows just outside the cell's left edge,
  // and nothing 600 px below the cell, where a panel anchored at its parent's centre stood.
  auto differs = [](engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
  };
  // The empty place of a fourth cell, on the same row, serves as the background to compare with.
  EXPECT_TRUE(differs(At(shown, 74, 1270), At(shown, 900, 1270))) << "no tools panel on the selected cell";
  EXPECT_FALSE(differs(At(shown, 180, 670), At(shown, 900, 670))) << "the tools panel stands below the cell";
  EXPECT_TRUE(Gold(At(shown, 340, 1660))) << "the Weapons tab is open " << Describe(At(shown, 340, 1660));
  auto armour = run.Frame(450);
  EXPECT_FALSE(Drawn(armour, 180, 1295, 60)) << "the Armour tab hides the weapons";
  EXPECT_TRUE(Gold(At(armour, 740, 1660))) << Describe(At(armour, 740, 1660));
}

TEST_F(SampleScenes, AChestOpensAtATapOnceItsTimeHasRunOut) {
  SceneRun run = Play("SampleChests", 1020);
  ASSERT_EQ(run.status, 0) << run.output;
  auto opened = run.Of("samples", "ChestOpened");
  ASSERT_EQ(opened.size(), 1u) << "the tap at 420 came before the ten seconds were up; the second chest still counts";
  EXPECT_EQ(opened[0]["frame"], 962);
  auto counting = run.Frame(390);
  EXPECT_TRUE(Drawn(counting, 240, 1540, 80)) << "the first chest's icon";
  EXPECT_TRUE(Drawn(counting, 240, 1270, 80)) << "the second chest's icon";
  auto after = run.Frame(990);
  // The upper place is drawn before and after, so the emptied lower place is what proves the move.
  EXPECT_FALSE(Drawn(after, 240, 1270, 80)) << "the opened cell is gone and the second moved up";
  EXPECT_TRUE(Drawn(after, 240, 1540, 80));
}

TEST_F(SampleScenes, TheSettingsScreenOpensItsThreeLinksAndThePublishedUpdate) {
  SceneRun run = Play("SampleSettings", 480,
                 "--platform android --remote-config '" + (kTaps / "SampleSettings.remote.json").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> urls;
  for (const auto& e : run.Of("openurl", "OpenURL")) {
    urls.push_back(e["url"].get<std::string>());
    EXPECT_EQ(e["outcome"], "opened");
  }
  // Comparing the whole list also catches a link opened twice or out of order.
  EXPECT_EQ(urls, (std::vector<std::string>{"https://vexo.games/farm", "https://www.youtube.com/@vexogames", "https://discord.gg/vexo",
                                            "https://play.google.com/store/apps/details?id=com.vexo.farm"}));
}

TEST_F(SampleScenes, AUserSettingSwitchedByItsToggleIsSavedAndKeptForTheNextRun) {
  SceneRun run = Play("SampleUserSettings", 420);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> saved;
  for (const auto& e : run.Of("usersettings", "SetupSaved"))
    saved.push_back(e["id"].get<std::string>() + (e["state"].get<bool>() ? " on" : " off"));
  EXPECT_EQ(saved, (std::vector<std::string>{"vexo.sample.music on", "vexo.sample.notifications on", "vexo.sample.hints on",
                                             "vexo.sample.notifications off", "vexo.sample.music off", "vexo.sample.music on"}))
      << "loaded and saved at start, then the three flips";
  auto shot = run.Frame(390);  // toggles at x 840, the knob right when on: Music on (green), Notifications off (grey)
  // Each sample lies 50 px from the toggle's centre on the side away from the knob, so it reads
  // the track's colour.
  engine::Color32 music = At(shot, 790, 1530), notifications = At(shot, 890, 1340);
  EXPECT_TRUE(music.g > music.r + 40) << Describe(music);
  EXPECT_TRUE(Grey(notifications)) << Describe(notifications);

  SceneRun again = Play("SampleUserSettings", 200);
  auto reloaded = again.Of("usersettings", "SetupSaved");
  // Three events are the start-up saves alone; a flip during this shorter run would add a fourth.
  ASSERT_EQ(reloaded.size(), 3u);
  EXPECT_EQ(reloaded[1]["id"], "vexo.sample.notifications");
  EXPECT_EQ(reloaded[1]["state"], false) << "the next run starts with the saved state";
}

TEST_F(SampleScenes, TheDailyRewardsPanelClaimsTheDueDayOnceAndShowsItReceived) {
  SceneRun run = Play("SampleDailyRewards", 420);
  ASSERT_EQ(run.status, 0) << run.output;
  auto claims = run.Of("dailyrewards", "RewardClaimed");
  ASSERT_EQ(claims.size(), 1u) << "day 2 waits and the second tap on day 1 comes on the same day";
  EXPECT_EQ(claims[0]["day"], 1);
  EXPECT_EQ(claims[0]["frame"], 302);
  // Day 1 at x 165, day 2 at x 415, y 1450: blue before the claim, day 1 green after it.
  engine::Color32 before = At(run.Frame(270), 95, 1450), day1 = At(run.Frame(390), 95, 1450), day2 = At(run.Frame(390), 345, 1450);
  EXPECT_TRUE(before.b > before.g && before.b > before.r) << Describe(before);
  EXPECT_TRUE(day1.g > day1.r + 40 && day1.g > day1.b) << Describe(day1);
  EXPECT_TRUE(day2.b > day2.g && day2.b > day2.r) << Describe(day2);

  SceneRun again = Play("SampleDailyRewards", 420);
  EXPECT_TRUE(again.Of("dailyrewards").empty()) << "the next run on the same day claims nothing";
  // Frame 270 comes before the frame at which the first run claimed, so the green must come from
  // the saved state, not from a new claim.
  engine::Color32 kept = At(again.Frame(270), 95, 1450);
  EXPECT_TRUE(kept.g > kept.r + 40) << "day 1 stays received " << Describe(kept);
}

}  // namespace
}  // namespace app
