/*
 * Plays through a daily reward cycle by moving a fake clock, pausing and resuming the app, and
 * claiming days. Settings come either from assets registered in memory or from a JSON file, and
 * have to be in place before the singleton first loads them. A resume makes the singleton read the
 * save file again and judge by the local date whether a claim is due. Results are read from the
 * save file, the captured log and a journal, to which rewards and UI hooks write in the order they
 * run.
 */
#include "sdk/engage/vexo_daily_rewards.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/foundation/vexo_log.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using engine::LogType;
using engine::testing::Journal;

// A reward that writes what it grants.
struct JournalReward : VexoDailyRewardSo {
  // Not owned. The journal belongs to the fixture, and null means that no line is written.
  Journal* journal = nullptr;
  std::string label;
  bool fail = false;
  void GetReward() override {
    if (journal) journal->Add("grant " + label);
    // Thrown after the journal line and before the base call, so a failing reward shows that it
    // was tried but does none of the base class's work.
    if (fail) throw std::runtime_error("reward failed");
    VexoDailyRewardSo::GetReward();
  }
};

// A hook for one day. It reads its day when a callback runs, so a test may set the day after
// adding the component.
struct DayItem : VexoDailyRewardInvolved {
  Journal* journal = nullptr;
  void OnUpdateUi() override {
    if (journal) journal->Add("ui day " + std::to_string(day));
  }
  void Clear() override {
    if (journal) journal->Add("clear day " + std::to_string(day));
  }
};

// A hook for the whole reward screen. Unlike the day item it uses the journal without a null
// check, so the pointer must be set before the first callback.
struct Panel : VexoDailyRewardsInvolved {
  Journal* journal = nullptr;
  void OnEnabled() override { journal->Add("enabled"); }
  void OnDisabled() override { journal->Add("disabled"); }
  void OnDailyRewardsChanged() override { journal->Add("changed"); }
};

// Local time is UTC+3 (no daylight saving), so local and UTC calendar dates differ at night.
class DailyRewardsTest : public engine::testing::EngineFixture {
 protected:
  // POSIX zone strings count westward, so XYZ-3 lies three hours ahead of UTC, and tzset makes the
  // C library take it up. The clock source reads the field through this at each call, so a later
  // SetLocalNow needs no new source. The starting time, noon on March 10, is 09:00 UTC.
  DailyRewardsTest() {
    setenv("TZ", "XYZ-3", 1);
    tzset();
    DateTime::SetUtcNowSource([this] { return _utcNow; });
    SetLocalNow(2026, 3, 10, 12, 0);
  }
  // The source captures this, so it is replaced by an empty one before the fixture goes away.
  ~DailyRewardsTest() override { DateTime::SetUtcNowSource({}); }

  // Takes local wall time but keeps UTC ticks, because the clock source has to return UTC. For
  // example, 02:00 on the 11th is kept as 23:00 on the 10th.
  void SetLocalNow(int y, int mo, int d, int h, int mi) {
    _utcNow = DateTime::FromParts(y, mo, d, h, mi, 0, 0, DateTimeKind::Local).ToUniversalTime().Ticks();
  }

  // Registers a settings asset with one JournalReward per listed day.
  std::vector<std::shared_ptr<JournalReward>> UseDays(std::vector<int> days) {
    auto settings = std::make_shared<VexoDailyRewardsSettingsSo>();
    std::vector<std::shared_ptr<JournalReward>> made;
    for (size_t i = 0; i < days.size(); ++i) {
      auto r = std::make_shared<JournalReward>();
      r->day = days[i];
      r->journal = &journal;
      // A day equal to the one before it gets a b, so {1, 1, 2} yields the labels 1, 1b and 2.
      // Equal days must stand next to each other for this to work.
      r->label = std::to_string(days[i]) + (i > 0 && days[i] == days[i - 1] ? "b" : "");
      r->OnCreate();
      settings->rewards.push_back(r);
      // The settings and the returned list share the same objects, so a test can read flags after
      // a claim or change a reward after it was registered.
      made.push_back(r);
    }
    engine::Resources::Register(VexoDailyRewardsSettingsSo::ResourceName, settings);
    return made;
  }

  // Instance() makes the singleton if there is none, so a bare Rewards() call serves as the first
  // load.
  VexoDailyRewards& Rewards() { return *VexoDailyRewards::Instance(); }
  // Moving the clock alone does not change which day can be received; the return from a pause
  // triggers the reload that does.
  void Resume() {
    GetWorld().AppPause(true);
    GetWorld().AppPause(false);
  }
  // -1 tells a key that was never written from a saved day of 0.
  int SavedDay() { return platform::SaveFile::Load(VexoDailyRewards::RewardDayKey, -1); }
  size_t Errors() { return LogCapture().Count(LogType::Error); }

  Journal journal;

 private:
  std::int64_t _utcNow = 0;
};

TEST_F(DailyRewardsTest, FirstRunOffersDayOneAndAClaimIsSavedAtOnce) {
  auto days = UseDays({1, 2, 3});
  EXPECT_TRUE(Rewards().HasRewards());
  // 0 means that nothing has been claimed in this cycle, so day 1 is next.
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  EXPECT_EQ(Rewards().RewardsCount(), 3);
  EXPECT_TRUE(days[0]->CanReceive);
  EXPECT_FALSE(days[1]->CanReceive);

  Rewards().GiveReward(1);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"grant 1"});
  EXPECT_EQ(SavedDay(), 1);
  const auto saved = platform::SaveFile::Load(VexoDailyRewards::LastRewardKey, platform::DateTime{});
  EXPECT_EQ(platform::FormatDateTimeUtc(saved), "2026-03-10T09:00:00Z");  // 12:00 local, stored as UTC
  EXPECT_TRUE(platform::SaveFile::Load(VexoDailyRewardSo::ReceivedKey(1), false));
  EXPECT_TRUE(days[0]->Received());
  EXPECT_TRUE(days[0]->CanReceive);  // recomputed only at the next load
  // HasRewards follows the claim at once, while CanReceive above stays as it was. The two may
  // disagree until the next load.
  EXPECT_FALSE(Rewards().HasRewards());
  EXPECT_EQ(Errors(), 0u) << LoggedProblems();
}

// Claims at local times; each row: the clock, the day claimed, the saved day after it.
struct Claim {
  int month, day, hour, minute;
  int claim;
  // Equal to the claimed day when the claim is granted, and to the earlier day when it is refused.
  int savedAfter;
};
struct Scenario {
  const char* name;
  std::vector<Claim> claims;
};

// What counts is a change of local date, not the hours between claims: 23:50 and 00:10 give two
// claims twenty minutes apart, while 08:00 and 22:00 give only one. Skipped days do not reset the
// cycle, so day 3 can follow on the 16th after day 2 on the 11th.
TEST_F(DailyRewardsTest, OneClaimPerLocalCalendarDayInDayOrder) {
  const std::vector<Scenario> scenarios = {
      {"just before and after midnight", {{3, 10, 23, 50, 1, 1}, {3, 11, 0, 10, 2, 2}}},
      {"same day twice", {{3, 10, 8, 0, 1, 1}, {3, 10, 22, 0, 2, 1}}},
      {"month end", {{3, 31, 12, 0, 1, 1}, {4, 1, 9, 0, 2, 2}}},
      {"four days skipped", {{3, 10, 12, 0, 1, 1}, {3, 11, 12, 0, 2, 2}, {3, 16, 12, 0, 3, 3}}},
      // 02:00 local is still the previous day in UTC: the local date decides.
      {"local date, not UTC", {{3, 10, 20, 0, 1, 1}, {3, 11, 2, 0, 2, 2}}},
  };
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.name);
    platform::SaveFile::DeleteAll();
    UseDays({1, 2, 3});
    // Null in the first scenario, since StoredInstance makes nothing. Later on the singleton has
    // outlived the deleted save file and must drop the previous scenario's progress.
    if (auto* old = VexoDailyRewards::StoredInstance()) old->LoadRewardsState();
    for (const auto& c : s.claims) {
      SetLocalNow(2026, c.month, c.day, c.hour, c.minute);
      Resume();
      Rewards().GiveReward(c.claim);
      EXPECT_EQ(SavedDay(), c.savedAfter) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
  }
  EXPECT_EQ(Errors(), 0u) << LoggedProblems();  // a claim with no new day writes nothing
}

// The wait is the last claim plus 24 hours minus now, and it ignores the calendar date. After a
// claim at 23:50 it still shows 23h 40min at 00:10, although the next reward is already offered.
// At midnight a day later it has run ten minutes past and is negative. It follows the clock
// without a resume.
TEST_F(DailyRewardsTest, TimeToNextRewardCountsFromTheLastClaim) {
  UseDays({1, 2});
  SetLocalNow(2026, 3, 10, 23, 50);
  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 11, 0, 10);
  Resume();
  EXPECT_TRUE(Rewards().HasRewards());
  EXPECT_EQ(Rewards().TimeToNextReward(), 23h + 40min);
  SetLocalNow(2026, 3, 12, 0, 0);
  EXPECT_EQ(Rewards().TimeToNextReward(), -10min);
}

// The error depends on a reward being due. With no new day, a claim is refused without a log line,
// as the scenarios above expect.
TEST_F(DailyRewardsTest, AClaimForTheWrongDayIsAnErrorAndChangesNothing) {
  UseDays({1, 2, 3});
  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 11, 12, 0);
  Resume();
  journal.Clear();
  // Day 2 is due: a later day and the day already received are both refused.
  for (int day : {3, 1}) {
    // Cleared on each pass, so the comparison below sees exactly one line, with this pass's day in
    // it.
    LogCapture().Clear();
    Rewards().GiveReward(day);
    EXPECT_EQ(LogCapture().Messages(LogType::Error),
              std::vector<std::string>{VexoLog::ErrorLine("red", "VexoDailyRewards", "Reward not available " + std::to_string(day) + "!")});
    EXPECT_EQ(SavedDay(), 1) << day;
    EXPECT_EQ(Rewards().LastRewardedDay(), 1) << day;
    EXPECT_TRUE(journal.lines.empty()) << day;
  }
  Rewards().GiveReward(2);
  EXPECT_EQ(SavedDay(), 2);
}

// A local date equal to or earlier than that of the last claim offers nothing, and claims made
// then leave the save alone. The cycle goes on as soon as the date passes the 10th, at 00:00 on
// the 11th.
TEST_F(DailyRewardsTest, AClockSetBackGrantsNothingTwiceAndNeverFails) {
  UseDays({1, 2, 3});
  SetLocalNow(2026, 3, 10, 12, 0);
  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 9, 12, 0);  // a day back
  Resume();
  EXPECT_FALSE(Rewards().HasRewards());
  // The claim at noon on the 10th plus 24 hours is noon on the 11th, which is 48 hours after noon
  // on the 9th.
  EXPECT_EQ(Rewards().TimeToNextReward(), 48h);
  Rewards().GiveReward(2);
  Rewards().GiveReward(1);
  EXPECT_EQ(SavedDay(), 1);
  SetLocalNow(2026, 3, 10, 23, 0);  // the day of the claim again
  Resume();
  EXPECT_FALSE(Rewards().HasRewards());
  SetLocalNow(2026, 3, 11, 0, 0);
  Resume();
  Rewards().GiveReward(2);
  EXPECT_EQ(SavedDay(), 2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant 1", "grant 2"}));

  // The far ends of the calendar: nothing throws.
  SetLocalNow(9999, 12, 31, 23, 0);
  Resume();
  Rewards().GiveReward(3);
  SetLocalNow(1, 1, 2, 0, 0);
  Resume();
  EXPECT_FALSE(Rewards().HasRewards());
  (void)Rewards().TimeToNextReward();
  // The claim of day 3 put the last reward time in the year 9999, so the wait read in year 1 spans
  // almost the whole calendar. Its value is ignored; only the absence of exceptions counts.
  EXPECT_EQ(LogCapture().Count(LogType::Exception), 0u) << LoggedProblems();
}

// A restart needs both a complete cycle and a new local date. It clears the received flags in the
// save file but leaves the saved day at 2, so a reload before the next claim finds a complete
// cycle again and comes to the same restart.
TEST_F(DailyRewardsTest, ANewDayAfterTheLastStartsANewCycleThatGrantsAgain) {
  auto days = UseDays({1, 2});
  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 11, 12, 0);
  Resume();
  Rewards().GiveReward(2);
  EXPECT_TRUE(Rewards().AllRewardsReceived());
  Resume();  // same day: the cycle stays complete
  EXPECT_EQ(Rewards().LastRewardedDay(), 2);

  SetLocalNow(2026, 3, 12, 12, 0);
  Resume();
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  EXPECT_EQ(SavedDay(), 2);  // the restart is in memory until the next claim
  EXPECT_FALSE(days[0]->Received());
  // The default is true, so a missing key would fail here: false has to be stored.
  EXPECT_FALSE(platform::SaveFile::Load(VexoDailyRewardSo::ReceivedKey(2), true));
  EXPECT_TRUE(days[0]->CanReceive);
  Rewards().GiveReward(1);
  EXPECT_EQ(SavedDay(), 1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant 1", "grant 2", "grant 1"}));
}

TEST_F(DailyRewardsTest, ResumeReloadsTheSavedState) {
  auto days = UseDays({1, 2});
  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 11, 12, 0);
  EXPECT_FALSE(days[1]->CanReceive);
  GetWorld().AppPause(true);  // pausing loads nothing
  EXPECT_FALSE(days[1]->CanReceive);
  GetWorld().AppPause(false);
  // The load moves the offer on: day 2 opens, and day 1, still marked since its claim, closes.
  EXPECT_TRUE(days[1]->CanReceive);
  EXPECT_FALSE(days[0]->CanReceive);

  // The singleton holds day 1 in memory, so only reading this key again can lead to the restart
  // below: day 2 of two is saved, the last claim was on the 10th and it is now the 11th.
  platform::SaveFile::Save(VexoDailyRewards::RewardDayKey, 2);  // written elsewhere meanwhile
  Resume();
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);  // a completed cycle on a new day restarts
}

TEST_F(DailyRewardsTest, SavedDaysOutsideTheCycleAreSound) {
  UseDays({1, 2, 3});
  // A saved day past a cycle that has since become shorter: the cycle is complete.
  platform::SaveFile::Save(VexoDailyRewards::RewardDayKey, 7);
  platform::SaveFile::Save(VexoDailyRewards::LastRewardKey, platform::ParseDateTimeUtc("2026-03-09T09:00:00Z").value());
  // The first use loads both keys, so they have to be saved before this call. Day 7 counts as the
  // end of the three-day cycle, and as the last claim was on the 9th and it is now the 10th, the
  // cycle restarts at 0.
  Rewards();
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  // A negative saved day is damage: read as nothing claimed, with a warning.
  platform::SaveFile::Save(VexoDailyRewards::RewardDayKey, -4);
  Resume();
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "below 0"));
  Rewards().GiveReward(1);
  EXPECT_EQ(SavedDay(), 1);
}

TEST_F(DailyRewardsTest, TheLastRewardTimeIsReadFromEveryStoredForm) {
  struct Row {
    const char* text;
    bool dueAtNoonOnTheTenth;  // is a claim due at 2026-03-10 12:00 local?
  };
  const std::vector<Row> rows = {
      {"2026-03-09T23:30:00", true},        // a text without zone is local time
      {"2026-03-09T23:30:00+03:00", true},
      {"2026-03-09T21:30:00Z", false},      // 00:30 local on the 10th
      {"2026-03-10T01:00:00", false},
      {"not a date", false},                // unreadable: now is used
  };
  UseDays({1, 2});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Both keys are written again for each row, with day 1 claimed, so the answer hangs on the
    // stored time alone.
    platform::SaveFile::Save(VexoDailyRewards::RewardDayKey, 1);
    platform::SaveFile::Save(VexoDailyRewards::LastRewardKey, std::string_view(row.text));
    Resume();
    // An unreadable time counts as a claim made just now, so the reward is held back for the day
    // instead of being given early.
    EXPECT_EQ(Rewards().HasRewards(), row.dueAtNoonOnTheTenth);
  }
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "cannot be read; now is used"));
}

TEST_F(DailyRewardsTest, SeveralAssetsOfOneDayAreEachGrantedOnceAndHooksTakeTheLast) {
  auto days = UseDays({1, 2, 2, 3});
  days[2]->SetReceived(true);  // already received: not granted again
  auto& go = engine::GameObject::Create("Item");
  // The object stays inactive until its day is set and the singleton exists. The hook then
  // registers during SetActive(true), which is why Initialized holds below without a frame step.
  go.SetActive(false);
  auto& item = go.AddComponent<DayItem>();
  item.day = 2;
  item.journal = &journal;
  Rewards();
  go.SetActive(true);
  EXPECT_TRUE(item.Initialized());
  // With two assets for day 2 the hook keeps the last one, but it is listed with the first as
  // well.
  EXPECT_EQ(item.RewardSo(), days[2]);
  EXPECT_EQ(days[1]->Involveds().size(), 1u);

  Rewards().GiveReward(1);
  SetLocalNow(2026, 3, 11, 12, 0);
  Resume();
  journal.Clear();
  Rewards().GiveReward(2);
  // The line comes from the first asset of day 2. The second, labelled 2b, is passed over, and the
  // hook is updated once.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant 2", "ui day 2"}));
}

// Assets of one day are tried separately: the exception from 1 is logged, 1b is still granted, and
// the day counts as claimed.
TEST_F(DailyRewardsTest, AFailingRewardDoesNotLoseTheClaim) {
  auto days = UseDays({1, 1, 2});
  days[0]->fail = true;
  Rewards().GiveReward(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant 1", "grant 1b"}));
  EXPECT_EQ(SavedDay(), 1);
  EXPECT_EQ(LogCapture().Count(LogType::Exception, "reward failed"), 1u);
}

TEST_F(DailyRewardsTest, HooksWaitForTheSingletonAndNeverMakeIt) {
  UseDays({1, 2});
  auto& go = engine::GameObject::Create("Panel");
  auto& panel = go.AddComponent<Panel>();
  panel.journal = &journal;
  auto& item = go.AddComponent<DayItem>();
  item.day = 1;
  item.journal = &journal;
  // Ten frames without a singleton: the hooks keep waiting, call nothing back and do not make an
  // instance themselves.
  Step(10);
  EXPECT_FALSE(VexoDailyRewards::HasInstance());
  EXPECT_TRUE(journal.lines.empty());

  VexoDailyRewards::InstantiateSingleton(false);
  Step(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enabled", "clear day 1", "ui day 1"}));
  journal.Clear();
  item.GiveReward();
  // The order of a claim: first the reward itself, then the hook of its day, then the panel.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant 1", "ui day 1", "changed"}));

  journal.Clear();
  go.SetActive(false);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"disabled"});
  SetLocalNow(2026, 3, 11, 12, 0);
  Resume();
  Rewards().GiveReward(2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"disabled", "grant 2"}));  // nobody listens now
}

TEST_F(DailyRewardsTest, AHookDisabledWhileWaitingGivesUpAndAQuickOffOnRegistersOnce) {
  UseDays({1});
  auto& quitter = engine::GameObject::Create("Quitter").AddComponent<Panel>();
  quitter.journal = &journal;
  // Has no journal, which a day item allows. If the wait from before the quick off and on
  // survived, it would register a second time and the count at the end would be 2.
  auto& flicker = engine::GameObject::Create("Flicker").AddComponent<DayItem>();
  flicker.day = 1;
  Step(2);
  quitter.GetGameObject().SetActive(false);  // gives up
  flicker.GetGameObject().SetActive(false);
  flicker.GetGameObject().SetActive(true);  // a new wait; the old ones end
  Step(2);
  VexoDailyRewards::InstantiateSingleton(false);
  Step(3);
  // OnDisabled runs even for a panel that never initialized, so disabled stands here without an
  // enabled before it.
  EXPECT_EQ(journal.lines, std::vector<std::string>{"disabled"});
  EXPECT_FALSE(quitter.Initialized());
  ASSERT_NE(flicker.RewardSo(), nullptr);
  EXPECT_EQ(flicker.RewardSo()->Involveds().size(), 1u);
}

TEST_F(DailyRewardsTest, AMissingSettingsAssetOffersNothing) {
  // No settings asset can be found under this root. The singleton is made all the same, logs one
  // error and then answers as an empty cycle, so claiming and resuming write no day.
  engine::Resources::SetRoot(DataFolder() / "no-resources");
  Rewards();
  EXPECT_EQ(LogCapture().Messages(LogType::Error),
            std::vector<std::string>{VexoLog::ErrorLine("red", "VexoDailyRewards", "JXGameSettings Not Loaded == null")});
  EXPECT_FALSE(Rewards().HasRewards());
  Rewards().GiveReward(1);
  Resume();
  (void)Rewards().TimeToNextReward();
  EXPECT_FALSE(platform::SaveFile::KeyExists(VexoDailyRewards::RewardDayKey));
  EXPECT_EQ(LogCapture().Count(LogType::Exception), 0u);
}

// The settings file read from a resource folder of the test's own.
class DailyRewardsFileTest : public DailyRewardsTest {
 protected:
  void Write(const std::string& json) {
    std::filesystem::create_directories(DataFolder() / "res");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the root points at it.
    std::ofstream(DataFolder() / "res" / "VexoDailyRewardsSettings.json") << json;
    engine::Resources::SetRoot(DataFolder() / "res");
  }
};

TEST_F(DailyRewardsFileTest, ReceivedFlagsAreReadWhenTheAssetLoads) {
  // Saved before the asset loads, because the flag is read during loading and no claim follows
  // here.
  platform::SaveFile::Save(VexoDailyRewardSo::ReceivedKey(2), true);
  Write(R"({"rewards": [{"day": 1}, {"day": 2}, {"day": 3}]})");
  const auto& rewards = Rewards().SettingsSo()->rewards;
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_FALSE(rewards[0]->Received());
  EXPECT_TRUE(rewards[1]->Received());
  EXPECT_EQ(LogCapture().Count(LogType::Warning), 0u);
}

// The number of entries sets the length of the cycle: three entries mean days 1 to 3. Day 5 can
// therefore never come up and day 3 grants nothing, but both are only warnings and the file is
// still used.
TEST_F(DailyRewardsFileTest, DaysThatCannotBeClaimedOrGrantNothingAreNamed) {
  Write(R"({"rewards": [{"day": 1}, {"day": 2}, {"day": 5}]})");
  Rewards();
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "field 'rewards[2].day': day 5 is past the 3 days"));
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "no reward for day 3"));
  EXPECT_EQ(Rewards().RewardsCount(), 3);
}

TEST_F(DailyRewardsFileTest, AMalformedFileIsNamedAndOffersNothing) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {R"({"rewards": [{"day": 1}, null]})", "field 'rewards[1]': expected a reward day, got null"},
      {R"({"rewards": [{"day": 0}]})", "field 'rewards[0].day': expected a day number of 1 or more, got 0"},
      {R"({"rewards": [{}]})", "missing field 'day'"},
      {R"({"rewards": [{"day": "1"}]})", "field 'rewards[0].day'"},
  };
  for (const auto& [json, problem] : rows) {
    SCOPED_TRACE(json);
    // Destroyed at once and not at the end of the frame, so that InstantiateSingleton makes a new
    // instance that loads this row's file.
    if (auto* old = VexoDailyRewards::StoredInstance()) engine::DestroyImmediate(old->GetGameObject());
    LogCapture().Clear();
    Write(json);
    VexoDailyRewards::InstantiateSingleton(false);
    EXPECT_TRUE(LogCapture().Contains(LogType::Error, "VexoDailyRewardsSettings.json"));
    // Indexes in the messages count from 0, so rewards[1] is the second entry. One bad entry
    // rejects the whole file, even when a valid day stands before it.
    EXPECT_TRUE(LogCapture().Contains(LogType::Error, problem)) << LoggedProblems();
    EXPECT_TRUE(LogCapture().Contains(LogType::Error, "JXGameSettings Not Loaded == null"));
    EXPECT_FALSE(VexoDailyRewards::StoredInstance()->HasRewards());
  }
}

class DailyRewardsAsset : public engine::testing::EngineFixture {};

TEST_F(DailyRewardsAsset, TheBuildsSettingsFileLoads) {
  // Loading a reward reads its received flag, so a save file has to be open first.
  platform::SaveFile::Open(DataFolder() / "savefile.sqlite");
  engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  auto settings = engine::Resources::Load<VexoDailyRewardsSettingsSo>(VexoDailyRewardsSettingsSo::ResourceName);
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->rewards.empty());
  // Entry i must carry day i + 1, which rules out gaps, repeats and a wrong order.
  for (size_t i = 0; i < settings->rewards.size(); ++i) EXPECT_EQ(settings->rewards[i]->day, static_cast<int>(i) + 1);
}

}  // namespace
}  // namespace vexo
