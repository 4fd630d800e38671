// Stable identifiers of saved scene objects and the class-level registry.
#include "game/player/uuid.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

constexpr const char* kStored = "3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3f";

class UuidTest : public engine::testing::EngineFixture {
 protected:
  UUID& Saved(const char* name, std::string id = {}) {
    return engine::GameObject::Create(name).AddComponent<UUID>(std::move(id));
  }
};

TEST(UuidFormat, NewIdsAreVersion4InTheLowerCaseHexForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = UUID::NewId();
    ASSERT_TRUE(UUID::IsWellFormed(id)) << id;
    EXPECT_EQ(id[14], '4') << id;                        // version
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;  // RFC 4122 variant
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(UuidFormat, OnlyTheExactFormIsWellFormed) {
  EXPECT_TRUE(UUID::IsWellFormed(kStored));
  for (const char* bad : {"", "3F2B9C1E-8D4A-4B6F-9E21-7C5D0A1B2E3F", "3f2b9c1e8d4a4b6f9e217c5d0a1b2e3f",
                          "{3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3f}", "3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3g",
                          "3f2b9c1e-8d4a4-b6f-9e21-7c5d0a1b2e3f", "3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3"})
    EXPECT_FALSE(UUID::IsWellFormed(bad)) << bad;
}

TEST_F(UuidTest, AStoredIdIsKeptAndAnObjectWithoutOneGetsAFreshOne) {
  UUID& stored = Saved("Barn", kStored);
  UUID& fresh = Saved("Fence");
  EXPECT_EQ(stored.ID(), kStored);
  EXPECT_TRUE(UUID::IsWellFormed(fresh.ID()));
  EXPECT_EQ(UUID::Find(kStored), &stored);
  EXPECT_EQ(UUID::Find(fresh.ID()), &fresh);
  stored.OnBeforeAssetSave();  // already confirmed: nothing changes
  EXPECT_EQ(stored.ID(), kStored);
  EXPECT_EQ(UUID::RegisteredCount(), 2u);
}

TEST_F(UuidTest, ASecondLiveObjectWithTheSameIdGetsANewOneAndLeavesTheFirstRegistered) {
  UUID& first = Saved("Barn", kStored);
  UUID& copy = Saved("Barn (clone)", kStored);
  EXPECT_EQ(first.ID(), kStored);
  EXPECT_NE(copy.ID(), kStored);
  EXPECT_TRUE(UUID::IsWellFormed(copy.ID()));
  EXPECT_EQ(UUID::Find(copy.ID()), &copy);

  // The copy going away does not unregister the object it was copied from.
  engine::Destroy(copy.GetGameObject());
  Step();
  EXPECT_EQ(UUID::Find(kStored), &first);
  EXPECT_EQ(UUID::RegisteredCount(), 1u);
}

TEST_F(UuidTest, AReloadedObjectTakesOverTheIdOfItsDestroyedPredecessor) {
  UUID& before = Saved("Barn", kStored);
  engine::Destroy(before.GetGameObject());
  Step();
  EXPECT_EQ(UUID::Find(kStored), nullptr);
  UUID& after = Saved("Barn", kStored);
  EXPECT_EQ(after.ID(), kStored);
  EXPECT_EQ(UUID::Find(kStored), &after);
}

TEST_F(UuidTest, DestroyingClearsTheIdAndRegisteringAgainKeepsTheRegisteredOne) {
  UUID& a = Saved("A", kStored);
  UUID::RegisterUUID(&a);  // known: stays as registered
  EXPECT_EQ(a.ID(), kStored);
  EXPECT_THROW(UUID::RegisterUUID(nullptr), std::invalid_argument);
  engine::Destroy(a.GetGameObject());
  Step();
  EXPECT_EQ(UUID::RegisteredCount(), 0u);
}

TEST_F(UuidTest, AnObjectBuiltInactiveRegistersOnItsFirstActivation) {
  auto& go = engine::GameObject::Create("Tile");
  go.SetActive(false);
  go.AddComponent<UUID>(kStored);
  EXPECT_EQ(UUID::Find(kStored), nullptr);
  go.SetActive(true);
  EXPECT_NE(UUID::Find(kStored), nullptr);
}

// The registry keeps its entries in room made as the components are made: many identifiers
// in any order, and texts shorter or longer than the well-formed form, are each found as stored, and
// destroying some leaves the others where they were.
TEST_F(UuidTest, ManyIdsOfAnyLengthAreEachFoundAsStoredAfterOthersCameAndWent) {
  std::vector<std::string> ids = {"short", std::string(50, 'x') + "-longer-than-the-form"};
  for (int i = 0; i < 300; ++i) ids.push_back(UUID::NewId());
  std::vector<UUID*> made;
  for (const std::string& id : ids) made.push_back(&Saved("Saved", id));
  for (size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(made[i]->ID(), ids[i]);
    ASSERT_EQ(UUID::Find(ids[i]), made[i]) << ids[i];
  }
  for (size_t i = 0; i < ids.size(); i += 2) engine::Destroy(made[i]->GetGameObject());
  Step();
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(UUID::Find(ids[i]), i % 2 == 0 ? nullptr : made[i]) << ids[i];
  EXPECT_EQ(UUID::RegisteredCount(), ids.size() / 2);

  // A registered component whose identifier is changed gets back the one it was registered with.
  UUID& longer = *made[1];
  longer.SetStoredId(kStored);
  UUID::RegisterUUID(&longer);
  EXPECT_EQ(longer.ID(), ids[1]);
  EXPECT_EQ(UUID::Find(kStored), nullptr);
}

// Identifiers come and go in mixed order while the registry grows under the ones it holds, gone ones
// are stored again, and some are longer than the form: each live one is found as its own component's,
// each gone one not at all.
TEST_F(UuidTest, IdsComingAndGoingInMixedOrderWhileTheRegistryGrowsAreEachFoundOrGone) {
  std::mt19937 rng(25);
  std::map<std::string, UUID*> live;
  std::vector<std::string> gone;
  for (int round = 1; round <= 6; ++round) {
    for (int i = 0; i < 200 * round; ++i) {
      std::string id = i % 53 == 0 ? UUID::NewId() + "-" + std::string(40, static_cast<char>('a' + round)) : UUID::NewId();
      if (i % 3 == 0 && !gone.empty()) {  // a destroyed object's identifier, stored again
        id = gone.back();
        gone.pop_back();
      }
      UUID& made = Saved("Saved", id);
      ASSERT_EQ(made.ID(), id);
      live[id] = &made;
    }
    std::vector<std::string> order;
    for (const auto& [id, uuid] : live) order.push_back(id);
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i = 0; i < order.size() / 3; ++i) {
      engine::Destroy(live[order[i]]->GetGameObject());
      live.erase(order[i]);
      gone.push_back(order[i]);
    }
    Step();
    for (const auto& [id, uuid] : live) ASSERT_EQ(UUID::Find(id), uuid) << "round " << round << ": " << id;
    for (const std::string& id : gone) ASSERT_EQ(UUID::Find(id), nullptr) << "round " << round << ": " << id;
    ASSERT_EQ(UUID::RegisteredCount(), live.size());
  }
}

}  // namespace
}  // namespace game::testing
