// The player data asset: colour table, icons, saved identifiers under "ID_objects", the joystick link.
#include "game/player/player_data.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/assets/resources.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/player/uuid.hpp"
#include "platform/savefile/save_file.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/game/support/game_test_objects.hpp"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A stand-in for the player's parts.
class FakeStack : public engine::Component {};
// A second type, apart from FakeStack, so that a link can be asked for as the wrong type.
class FakeFlask : public engine::Component {};

// Runs against the asset in the test resources folder and the save file. Tests that need the saved
// identifiers or the joystick call Init on the loaded asset; the others use it as loaded or fill a
// PlayerData of their own.
class PlayerDataTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
    RegisterPlayerContent();
  }
  // The resource root is static, so it is reset to keep this folder from reaching later tests. The
  // engine objects are taken down first, while the resources are still there.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
  }

  // A missing asset is recorded as a failure, but the null pointer is still returned, since a
  // fatal assertion cannot be used in a function that returns a value.
  std::shared_ptr<PlayerData> Load() {
    auto data = engine::Resources::Load<PlayerData>(PlayerData::kResourceName);
    EXPECT_NE(data, nullptr);
    return data;
  }

  // A HUD and a joystick as a level builds them; Init on the asset.
  JoystickVirtual& Hud() {
    auto hud = game::testing::MakePlayerHud();
    _image = hud.swatch;
    _text = hud.amount;
    return *hud.joystick;
  }
  void Init(PlayerData& data) { data.Init(*_image, *_text, Hud()); }

  engine::Image* _image = nullptr;
  engine::Text* _text = nullptr;
};

TEST_F(PlayerDataTest, TheBuildsAssetHasAColourPerTypeAndSevenIconsInTheIconOrder) {
  auto data = Load();
  ASSERT_EQ(data->ColorDatas().size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const auto type = static_cast<ColorType>(i);
    // Row i must hold the type with value i, so the table is complete and in enum order.
    EXPECT_EQ(data->ColorDatas()[static_cast<size_t>(i)].ColorType, type);
    EXPECT_EQ(data->GetColor(type), data->ColorDatas()[static_cast<size_t>(i)].Color);
  }
  struct Case {
    ResourceType type;
    const char* icon;
  };
  // The last two cases lie just outside the seven icons, at 7 and -1. Both fall back to the apple
  // instead of throwing.
  const Case cases[] = {{ResourceType::Strawberry, "Game/Icons/Strawberry"}, {ResourceType::Pumpkin, "Game/Icons/Pumpkin"},
                        {ResourceType::Corn, "Game/Icons/Corn"},             {ResourceType::Carrot, "Game/Icons/Carrot"},
                        {ResourceType::Apple, "Game/Icons/Apple"},           {ResourceType::Diamond, "Game/Icons/Diamond"},
                        {ResourceType::Blueberry, "Game/Icons/Blueberry"},   {static_cast<ResourceType>(7), "Game/Icons/Apple"},
                        {static_cast<ResourceType>(-1), "Game/Icons/Apple"}};
  for (const Case& c : cases) {
    ASSERT_NE(data->GetSprite(c.type), nullptr);
    EXPECT_EQ(data->GetSprite(c.type)->name, c.icon) << static_cast<int>(c.type);
  }
  // Loading the asset does not bring in saved identifiers; that happens in Init.
  EXPECT_THAT(data->IDs(), IsEmpty());
}

TEST_F(PlayerDataTest, ColourLookupTakesTheFirstMatchingRowAndIsOpaqueBlackWithoutOne) {
  // A colour type may be written as a name or as a number. The table has no row for Violet and the
  // asset has no icons, which the last two checks rely on.
  nlohmann::json j = {{"_colorDatas",
                       {{{"ColorType", "Red"}, {"Color", {1, 0, 0, 1}}},
                        {{"ColorType", 1}, {"Color", {0, 1, 0, 1}}},
                        {{"ColorType", "Blue"}, {"Color", {0, 0, 1, 0.5}}}}}};
  PlayerData data;
  engine::JsonReader(j, "PlayerData.json").Read(data);
  EXPECT_EQ(data.GetColor(ColorType::Red), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(data.GetColor(ColorType::Blue), (engine::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(data.GetColor(ColorType::Violet), (engine::Color{0, 0, 0, 1}));
  // The fallback to the apple does not help here, because the icon list itself is too short.
  EXPECT_THROW(data.GetSprite(ResourceType::Apple), std::out_of_range);  // fewer than seven icons
}

TEST_F(PlayerDataTest, AMalformedAssetNamesItsFileAndField) {
  struct Case {
    nlohmann::json json;
    const char* field;
  };
  // In order: an unknown colour name, a number beyond the seven types, a colour with two
  // components, and an icon that does not exist. Positions in the field path count from 0, so the
  // second icon is _sprites[1].
  const Case cases[] = {
      {{{"_colorDatas", {{{"ColorType", "Purple"}}}}}, "_colorDatas[0].ColorType"},
      {{{"_colorDatas", {{{"ColorType", 9}}}}}, "_colorDatas[0].ColorType"},
      {{{"_colorDatas", {{{"Color", {1, 0}}}}}}, "_colorDatas[0].Color"},
      {{{"_sprites", {"Game/Icons/Apple", "Game/Icons/Nothing"}}}, "_sprites[1]"},
  };
  for (const Case& c : cases) {
    PlayerData data;
    try {
      engine::JsonReader(c.json, "PlayerData.json").Read(data);
      // Reached when the malformed asset was read without an exception; the JSON is printed to
      // show which case it was.
      ADD_FAILURE() << c.json.dump();
    } catch (const engine::AssetFormatError& e) {
      EXPECT_EQ(e.File(), "PlayerData.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

TEST_F(PlayerDataTest, InitLoadsTheSavedIdsOnceEachInOrderAndKeepsTheHudAndJoystick) {
  // Written before Init, because that is when the list is read. Repeats are dropped and the first
  // occurrence keeps its place: b, a, b, c, a becomes b, a, c.
  platform::SaveFile::Save(PlayerData::kSaveKey, std::vector<std::string>{"b", "a", "b", "c", "a"});
  auto data = Load();
  Init(*data);
  EXPECT_THAT(data->IDs(), ElementsAre("b", "a", "c"));
  EXPECT_EQ(data->ImagePaint().TryGet(), _image);
  EXPECT_EQ(data->RoundCountPaint().TryGet(), _text);
  EXPECT_FALSE(data->IsMove());

  // A second level start in the same run (a restarted level) does not double the list.
  Init(*data);
  EXPECT_THAT(data->IDs(), ElementsAre("b", "a", "c"));
}

TEST_F(PlayerDataTest, AddedIdsAreSavedAtOnceAndSurviveARestartUntilTheLevelIsCompleted) {
  auto data = Load();
  Init(*data);  // nothing saved yet: an empty list
  EXPECT_THAT(data->IDs(), IsEmpty());
  data->AddIdObject("x");
  data->AddIdObject("y");
  // The default passed to Load is an empty list, so x and y can only have come from the save.
  EXPECT_THAT(platform::SaveFile::Load(PlayerData::kSaveKey, std::vector<std::string>{}), ElementsAre("x", "y"));

  // An id already held is not saved again: a value written behind the asset's back stays.
  platform::SaveFile::Save(PlayerData::kSaveKey, std::vector<std::string>{"marker"});
  data->AddIdObject("x");
  // Had the repeated x caused a save, the marker would have been replaced by x and y.
  EXPECT_THAT(platform::SaveFile::Load(PlayerData::kSaveKey, std::vector<std::string>{}), ElementsAre("marker"));
  // Puts the real list back in place of the marker, since the restart below reads it.
  platform::SaveFile::Save(PlayerData::kSaveKey, data->IDs());

  // The game is closed mid-level and started again: a fresh asset finds what was painted.
  platform::SaveFile::Close();
  // Without unloading, Load could hand back the asset that still holds the list in memory. The old
  // one is kept alive by data, so a different address proves that a new asset was made.
  engine::Resources::UnloadAll();
  auto restarted = Load();
  ASSERT_NE(restarted.get(), data.get());
  Init(*restarted);
  EXPECT_THAT(restarted->IDs(), ElementsAre("x", "y"));

  restarted->ClearSaveIDs();  // level completed
  EXPECT_THAT(restarted->IDs(), IsEmpty());
  EXPECT_TRUE(platform::SaveFile::KeyExists(PlayerData::kSaveKey));
  // The key stays in the save with an empty list as its value. If nothing were stored, Load would
  // return the default entry instead.
  EXPECT_THAT(platform::SaveFile::Load(PlayerData::kSaveKey, std::vector<std::string>{"default"}), IsEmpty());
  EXPECT_EQ(LoggedProblems(), "");
}

// Ids added in play are written into texts made at Init: past that room, and for an id longer than
// the identifier form, the list and the save still hold every id as given, in order.
TEST_F(PlayerDataTest, IdsPastTheRoomMadeAtInitAreKeptAsGiven) {
  auto data = Load();
  Init(*data);
  std::vector<std::string> added;
  // The fourth entry has 60 characters where the usual form has 36. The other 69 are of the usual
  // form.
  for (int i = 0; i < 70; ++i) added.push_back(i == 3 ? std::string(60, 'L') : UUID::NewId());
  for (const std::string& id : added) data->AddIdObject(id);
  // An identifier already held is not added twice, so the list must still match the 70 entries.
  data->AddIdObject(added[0]);
  EXPECT_EQ(data->IDs(), added);
  EXPECT_EQ(platform::SaveFile::Load(PlayerData::kSaveKey, std::vector<std::string>{}), added);
}

TEST_F(PlayerDataTest, IsMoveBeforeInitOrAfterTheJoystickIsGoneThrows) {
  auto data = Load();
  // No joystick is linked before Init, and this is reported as an exception, not as "not moving".
  EXPECT_THROW(data->IsMove(), engine::MissingReferenceError);
  Init(*data);
  engine::Destroy(data->Joystick()->GetGameObject());
  // The destruction is carried out by the end of this step. The link must then count as missing
  // and not lead to the destroyed object.
  Step();
  EXPECT_THROW(data->IsMove(), engine::MissingReferenceError);
}

TEST_F(PlayerDataTest, StackAndFlaskAreTypedLinksThatFailClearly) {
  PlayerData data;
  EXPECT_THROW(data.Stack<FakeStack>(), engine::MissingReferenceError);
  auto& player = engine::GameObject::Create("Player");
  auto& stack = player.AddComponent<FakeStack>();
  auto& flask = player.AddComponent<FakeFlask>();
  data.SetPlayer(&stack, &flask);
  EXPECT_EQ(&data.Stack<FakeStack>(), &stack);
  EXPECT_EQ(&data.Flask<FakeFlask>(), &flask);
  // A stack is linked here but it has another type, so the request fails instead of returning a
  // wrongly cast reference.
  EXPECT_THROW(data.Stack<FakeFlask>(), std::logic_error);
}

TEST(PaintData, CountIsClampedToZeroThroughMaxPaint) {
  struct Case {
    float set, expected;
  };
  // Infinity is cut to the maximum like any large value. NaN needs care, because every comparison
  // with it is false and a plain clamp would let it through; it has to become 0.
  const Case cases[] = {{-3, 0}, {0, 0}, {2.5f, 2.5f}, {10, 10}, {11, 10}, {std::numeric_limits<float>::infinity(), 10},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    PaintData paint;
    // The maximum is set first, since SetCount clamps against it.
    paint.MaxPaint = 10;
    paint.SetCount(c.set);
    EXPECT_EQ(paint.Count(), c.expected) << c.set;
  }
  PaintData copy;
  copy.MaxPaint = 4;
  copy.SetCount(3);
  PaintData other = copy;  // a value record
  other.SetCount(1);
  EXPECT_EQ(copy.Count(), 3);

  nlohmann::json j = {{"TColor", "Violet"}, {"MaxPaint", 5}, {"NumMaterialFromModel", 2}, {"Count", 9}, {"CColor", {1, 0, 1, 1}}};
  PaintData read;
  engine::JsonReader(j, "level.json").Read(read);
  EXPECT_EQ(read.TColor, ColorType::Violet);
  EXPECT_EQ(read.NumMaterialFromModel, 2);
  // The limit holds for values read from a file too: a count of 9 with a maximum of 5 is read as
  // 5.
  EXPECT_EQ(read.Count(), 5);
  EXPECT_EQ(read.CColor, (engine::Color{1, 0, 1, 1}));
}

}  // namespace
}  // namespace game::testing
