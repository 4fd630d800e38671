// Ad event senders: format, step and keys of each, and failures that never reach the caller.
#include "sdk/analytics/vexo_analytics_ad.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/sdk/analytics/sender_expectations.hpp"

namespace vexo {
namespace {

using testing::Entries;
using testing::Kinds;
using testing::SenderEntries;
using testing::Show;
using Ad = VexoAnalyticsAd;
using Reason = VexoAnalyticsAdErrorType;

// Adds nothing to the shared sender fixture. A suite name of its own groups these tests, which
// rely on the fixture's SendOne, recorder and log capture.
class VexoAnalyticsAdTest : public testing::SenderFixture {};

// One row of the sender table. The whole call sits in a closure, so senders with different
// argument lists and orders can share one loop.
struct AdCase {
  const char* name;
  std::function<void()> send;
  // Compared with the text from Kinds. "2/0/0/0/0/6/5" for BannerLoad reads as category 2, format
  // 6 and step 5, and the four zeros between them assert that the other kinds stay at 0.
  const char* kinds;  // category 2 (Ad), format, step
};

// Arguments: placement "p", network "net", level 7, reason NoFill (3), reward "coins".
const char* const kPlnNet = R"(placement="p", missionID=7, adProvider="net")";
// An enumeration value is shown as its type name and number, not its enumerator. Renaming the type
// or renumbering NoFill therefore changes every expected text built from this.
const char* const kNoFill = "vexo::VexoAnalyticsAdErrorType(3)";

// Compares kinds and entries as text, so a key added in another position fails just as a wrong
// value does. The order is not uniform: RewardVideoClick puts adProvider before missionID, while
// the other rewarded senders that use both put missionID first. Show and Start share step 2, so
// the step alone does not tell them apart.
TEST_F(VexoAnalyticsAdTest, EachSenderSendsItsFormatStepAndKeysInOrder) {
  // Shared by both full-screen ShowFail senders. InterstitialShowFail takes the level before the
  // reason and RewardVideoShowFail the reverse, yet their entries must come out in the same order.
  const std::string failPln = std::string(R"(placement="p", missionID=7, adProvider="net", adErrorType=)") + kNoFill;
  // The LoadFail senders take no placement argument. The key is still expected, filled with the
  // fixed text "no_placement".
  const std::string loadFail = std::string(R"(placement="no_placement", missionID=7, adProvider="net", adErrorType=)") + kNoFill;
  // Each case with the sender's own entries, in order.
  const std::vector<std::pair<AdCase, std::string>> cases = {
      {{"BannerLoad", [] { Ad::BannerLoad("p", "net"); }, "2/0/0/0/0/6/5"}, R"(placement="p", adProvider="net")"},
      {{"BannerLoadFail", [] { Ad::BannerLoadFail("net", Reason::NoFill); }, "2/0/0/0/0/6/6"},
       std::string(R"(placement="no_placement", adErrorType=)") + kNoFill + R"(, adProvider="net")"},
      {{"BannerShow", [] { Ad::BannerShow("p", "net"); }, "2/0/0/0/0/6/2"}, R"(placement="p", adProvider="net")"},
      {{"BannerShowFail", [] { Ad::BannerShowFail("p", "net", Reason::NoFill); }, "2/0/0/0/0/6/3"},
       std::string(R"(placement="p", adProvider="net", adErrorType=)") + kNoFill},
      {{"BannerHide", [] { Ad::BannerHide("p"); }, "2/0/0/0/0/6/7"}, R"(placement="p")"},
      {{"InterstitialLoad", [] { Ad::InterstitialLoad("p", "net", 7); }, "2/0/0/0/0/4/5"}, kPlnNet},
      {{"InterstitialLoadFail", [] { Ad::InterstitialLoadFail("net", Reason::NoFill, 7); }, "2/0/0/0/0/4/6"}, loadFail},
      {{"InterstitialShow", [] { Ad::InterstitialShow("p", "net", 7); }, "2/0/0/0/0/4/2"}, kPlnNet},
      {{"InterstitialShowFail", [] { Ad::InterstitialShowFail("p", "net", 7, Reason::NoFill); }, "2/0/0/0/0/4/3"}, failPln},
      {{"InterstitialStart", [] { Ad::InterstitialStart("p", "net", 7); }, "2/0/0/0/0/4/2"}, kPlnNet},
      {{"InterstitialEnd", [] { Ad::InterstitialEnd("p", "net", 7); }, "2/0/0/0/0/4/7"}, kPlnNet},
      {{"InterstitialClick", [] { Ad::InterstitialClick("p", "net", 7); }, "2/0/0/0/0/4/1"}, kPlnNet},
      {{"RewardVideoLoad", [] { Ad::RewardVideoLoad("p", "net", 7); }, "2/0/0/0/0/2/5"}, kPlnNet},
      {{"RewardVideoLoadFail", [] { Ad::RewardVideoLoadFail("net", 7, Reason::NoFill); }, "2/0/0/0/0/2/6"}, loadFail},
      {{"RewardVideoShow", [] { Ad::RewardVideoShow("p", "net", 7); }, "2/0/0/0/0/2/2"}, kPlnNet},
      {{"RewardVideoShowFail", [] { Ad::RewardVideoShowFail("p", "net", Reason::NoFill, 7); }, "2/0/0/0/0/2/3"}, failPln},
      {{"RewardVideoStart", [] { Ad::RewardVideoStart("p", "net", 7); }, "2/0/0/0/0/2/2"}, kPlnNet},
      {{"RewardVideoEnd", [] { Ad::RewardVideoEnd("p", "net", 7); }, "2/0/0/0/0/2/7"}, kPlnNet},
      {{"RewardVideoClick", [] { Ad::RewardVideoClick("p", "net", 7); }, "2/0/0/0/0/2/1"},
       R"(placement="p", adProvider="net", missionID=7)"},
      {{"RewardVideoCollect", [] { Ad::RewardVideoCollect("p", "coins", 7); }, "2/0/0/0/0/2/4"},
       R"(placement="p", missionID=7, reward="coins")"},
  };
  // The trace puts the sender's name into any failure message, since the expectations in the loop
  // are the same for every row.
  for (const auto& [c, params] : cases) {
    SCOPED_TRACE(c.name);
    const auto got = SendOne(c.send);
    EXPECT_EQ(Kinds(got.event), c.kinds);
    EXPECT_EQ(Show(SenderEntries(got)), params);
    // Counts the whole map against the sender's own entries. BannerHide, for example, has one key
    // of its own and must end up with 1 + 3 = 4 entries.
    EXPECT_EQ(got.params.size(), SenderEntries(got).size() + 3) << "only the sender's keys and the stamps";
  }
  // Senders log their failures instead of throwing them, so an empty log is what shows that no row
  // failed silently.
  EXPECT_EQ(LoggedProblems(), "");
}

// An absent text, level or reward does not shorten the map here. A subscriber finds the same keys
// in the same order and must be ready for null values.
TEST_F(VexoAnalyticsAdTest, NullArgumentsStillAddTheirKeysWithNullValues) {
  auto got = SendOne([] { Ad::InterstitialShow(std::nullopt, std::nullopt, nullptr); });
  EXPECT_EQ(Show(SenderEntries(got)), "placement=null, missionID=null, adProvider=null");
  got = SendOne([] { Ad::RewardVideoCollect(std::nullopt, nullptr, nullptr); });
  EXPECT_EQ(Show(SenderEntries(got)), "placement=null, missionID=null, reward=null");
}

// The level and reward parameters accept values of different types, and the type handed in has to
// survive. The level goes in as the text "7" here and is read back as text, though other cases
// pass an integer.
TEST_F(VexoAnalyticsAdTest, LevelAndRewardAreStoredAsHandedIn) {
  struct Prize {
    int coins = 5;
  };
  // Comparing shared pointers compares addresses, so the check below fails if the sender stores a
  // copy of the prize instead of the object itself.
  auto prize = std::make_shared<Prize>();
  const auto got = SendOne([&] { Ad::RewardVideoCollect("p", MakeObjectParam(prize), std::string("7")); });
  EXPECT_EQ(got.event.TryGetParam<std::shared_ptr<Prize>>(EventParam::Reward), prize);
  EXPECT_EQ(got.event.TryGetParam<std::string>(EventParam::MissionID), "7");
  // The reason keeps its enumeration type; a provider may read it as a number.
  const auto fail = SendOne([] { Ad::RewardVideoShowFail("p", "net", Reason::Offline, 1); });
  // The same entry is read twice, as its own type and then as int32_t, where Offline must come out
  // as 2.
  EXPECT_EQ(fail.event.TryGetParam<VexoAnalyticsAdErrorType>(EventParam::ADErrorType), Reason::Offline);
  EXPECT_EQ(fail.event.TryGetParam<int32_t>(EventParam::ADErrorType), 2);
}

// A subscriber cannot tell Start from Show by kinds or keys. Both carry step 2 and the same three
// entries, so only the sequence of events can separate them.
TEST_F(VexoAnalyticsAdTest, StartAndShowDifferOnlyInTheStamps) {
  const std::pair<std::function<void()>, std::function<void()>> pairs[] = {
      {[] { Ad::InterstitialStart("p", "net", 3); }, [] { Ad::InterstitialShow("p", "net", 3); }},
      {[] { Ad::RewardVideoStart("p", "net", 3); }, [] { Ad::RewardVideoShow("p", "net", 3); }},
  };
  for (const auto& [start, show] : pairs) {
    const auto a = SendOne(start);
    const auto b = SendOne(show);
    EXPECT_EQ(Kinds(a.event), Kinds(b.event));
    EXPECT_EQ(SenderEntries(a), SenderEntries(b));
    // Placement, level and provider make three entries, and the stamps bring the map to six.
    // BannerHide below has only its placement, so it ends at four.
    EXPECT_EQ(a.params.size(), 6u);
  }
  EXPECT_EQ(SendOne([] { Ad::BannerHide("p"); }).params.size(), 4u);
}

// Without the recorder, which keeps every event: a subscriber that reads each event and keeps only
// those it is told to.
class VexoAnalyticsAdReuseTest : public testing::AnalyticsFixture {
 protected:
  // Members are initialised before this body runs, so _reader is ready to be subscribed. The
  // destructor body runs before members are destroyed, so the delegate, which captures this, is
  // removed while seen and kept still exist.
  VexoAnalyticsAdReuseTest() { VexoAnalytics::OnLogEvent += _reader; }
  ~VexoAnalyticsAdReuseTest() override { VexoAnalytics::OnLogEvent -= _reader; }

  // What the reader notes about one event. The address serves only as an identity to compare and
  // does not keep the map alive, which would spoil the reuse under test. The entries are turned
  // into text at once, because the map may be refilled later.
  struct Seen {
    const VexoEventParams* map;
    std::string entries;  // the sender's
  };
  std::vector<Seen> seen;
  // Copies of events, which hold on to their parameter maps and so keep those maps from being
  // taken again.
  std::vector<VexoGameEvent> kept;
  // Applies to one event only: the reader clears it as it reads it.
  bool keepNext = false;

 private:
  // Subtracting three from end() cuts off the stamps, so every event that gets here must already
  // have them. The event arrives by value, and unless it is pushed into kept that copy is gone
  // when the handler returns.
  VexoEventDelegate _reader = VexoEventDelegate::From([this](VexoGameEvent e) {
    seen.push_back({e.EventParams.get(), Show(Entries(e.EventParams->begin(), e.EventParams->end() - 3))});
    if (std::exchange(keepNext, false)) kept.push_back(e);
  });
};

// Sends four events and compares the addresses of their maps. The second takes over the first
// one's map and is kept, the third therefore needs another map, and the fourth reuses the third's.
// The entries must show nothing left from an earlier use, such as the reward of the first event
// turning up in the second.
TEST_F(VexoAnalyticsAdReuseTest, AMapNobodyKeptIsFilledAgainWithNothingOfItsLastEventAndAKeptOneIsLeftAlone) {
  struct Prize {};
  auto prize = std::make_shared<Prize>();
  // The weak pointer watches the prize without owning it. The test's own reference is moved into
  // the call, so the prize expires only if the event and its map both let go of it.
  std::weak_ptr<Prize> prizeSeen = prize;
  Ad::RewardVideoCollect("a placement longer than its room", MakeObjectParam(std::move(prize)), 7);
  EXPECT_TRUE(prizeSeen.expired()) << "an event nobody kept lets go of what it referred to as it goes";
  // Marks the RewardVideoShowFail event. The two sends after it are not kept.
  keepNext = true;
  Ad::RewardVideoShowFail("p", "net", Reason::NoFill, nullptr);
  Ad::BannerHide(std::nullopt);
  Ad::RewardVideoCollect("reward", nullptr, 3);

  // Stops the test here if an event is missing, because the lines below index up to seen[3].
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].map, seen[0].map) << "a map nobody holds is taken again";
  EXPECT_NE(seen[2].map, seen[1].map) << "the map of an event still held is not";
  EXPECT_EQ(seen[3].map, seen[2].map);
  EXPECT_EQ(seen[0].entries, R"(placement="a placement longer than its room", missionID=7, reward=object )" +
                                 engine::TypeNameOf<Prize>());
  const std::string showFail = std::string(R"(placement="p", missionID=null, adProvider="net", adErrorType=)") + kNoFill;
  EXPECT_EQ(seen[1].entries, showFail);
  EXPECT_EQ(seen[2].entries, "placement=null");
  EXPECT_EQ(seen[3].entries, R"(placement="reward", missionID=3, reward=null)");
  ASSERT_EQ(kept.size(), 1u);
  // Read from the map again after two more sends, unlike seen[1].entries, which was fixed as text
  // during the second send. A reuse of the held map would show up here.
  EXPECT_EQ(Show(Entries(kept[0].EventParams->begin(), kept[0].EventParams->end() - 3)), showFail)
      << "the held event keeps its own entries";
}

// A subscriber that throws must not disturb the game code that sends the event. One sender of each
// format is tried, and the exception has to end up in the log.
TEST_F(VexoAnalyticsAdTest, AFailedSendReturnsNormallyAndIsLoggedAsAnException) {
  auto breaking = VexoEventDelegate::From([](VexoGameEvent) { throw std::runtime_error("provider broke"); });
  VexoAnalytics::OnLogEvent += breaking;
  const std::function<void()> senders[] = {
      [] { Ad::BannerLoadFail("net", Reason::Unknown); },
      [] { Ad::InterstitialShow("p", "net", 1); },
      [] { Ad::RewardVideoCollect("p", nullptr, 1); },
  };
  for (const auto& send : senders) {
    // Cleared for every sender, so the message found below must come from this send and not from
    // an earlier one.
    LogCapture().Clear();
    EXPECT_NO_THROW(send());
    EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "provider broke"));
  }
  VexoAnalytics::OnLogEvent -= breaking;
  EXPECT_EQ(recorder.Events().size(), 3u) << "subscribers before the failing one received each event";
  // The number moves on only after a successful send, so three failures leave it at 0.
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 0);
}

}  // namespace
}  // namespace vexo
