// Scene files can hold the progress icons, the rewarded pad, animals and the feedback texts, with
// their editor fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/scene/engine_components.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/ads_components.hpp"
#include "game/ads/button_ads_factory.hpp"
#include "game/animals/animal_controller.hpp"
#include "game/animals/animals_components.hpp"
#include "game/core/core_components.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/update_manager.hpp"
#include "game/factories/factories_components.hpp"
#include "game/feedback/feedback_components.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/feedback/message_controller.hpp"
#include "game/level/level_components.hpp"
#include "game/paint/paint_components.hpp"
#include "game/painting/icons_controller.hpp"
#include "game/painting/painting_components.hpp"
#include "game/player/player_components.hpp"
#include "game/production/production_components.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

// Feeds scene files written as JSON strings through the parser and checks either the built
// components or the error text. Setup fills the fixture's own registry with component types, and
// registers the layer names and player data that the strings refer to. Build gives back an empty
// string on success and the parser's message for a refused file; after a frame, Only fetches the
// single component of a type for the checks. A test that needs further types registers them before
// it calls Build.
class SceneTypesTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
    RegisterPlayerContent();
    GameLayers::Register();
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterProductionComponents(registry);
    RegisterPaintComponents(registry);
    RegisterPaintingComponents(registry);
    RegisterFactoriesComponents(registry);
    RegisterAdsComponents(registry);
    RegisterAnimalsComponents(registry);
    RegisterFeedbackComponents(registry);
  }
  void TearDown() override {
    // The base teardown runs first. The resource root and the layer names are static and would
    // otherwise carry over into the next test of the process.
    EngineFixture::TearDown();
    engine::Resources::Reset();
    engine::LayerMask::ResetLayerNames();
  }
  std::string Build(const std::string& json) {
    // Just SceneFileError becomes text; another exception leaves Build and fails the test.
    // Level.json is a label for the messages, not a file that is opened, which is why the expected
    // errors begin with it.
    try {
      engine::SceneFiles::ParseScene(json, "Level.json", registry).Build();
    } catch (const engine::SceneFileError& e) {
      return e.what();
    }
    return "";
  }
  template <class T>
  T& Only() {
    // A wrong count is recorded without stopping: with two matches the first is returned, with
    // none at(0) throws and ends the test.
    auto all = engine::FindObjectsOfType<T>(true);
    EXPECT_EQ(all.size(), 1u);
    return *all.at(0);
  }

  engine::ComponentRegistry registry;
};

TEST_F(SceneTypesTest, AScenePlacesIconsAPadAnAnimalAndTheFeedbackTexts) {
  // References go by id and may point forward: the pad's _window names ring, declared among its
  // children further down, and the cow's _renderer names the id its own object gets after its
  // component list.
  const std::string error = Build(R"({"objects": [
    {"name": "Factory", "components": [{"type": "FactoryProduction", "_playerData": "PlayerData", "_resourceInput": "Corn"}],
     "children": [{"name": "AdsPad", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.2, 2]},
         {"type": "ButtonAdsFactory", "_layerMask": ["Player"], "_playerData": "PlayerData", "_window": "ring",
          "_cooldownAds": 7, "_rewardResource": 12, "_maxCountImpressions": 2, "_iconResource": "icon", "_canvas": "offer"}],
       "children": [{"name": "Ring", "id": "ring", "components": [{"type": "SpriteRenderer"}]},
                    {"name": "Offer", "id": "offer", "components": [{"type": "Canvas"}],
                     "children": [{"name": "Icon", "id": "icon", "components": [{"type": "Image"}]}]}]}]},
    {"name": "Cow", "components": [
       {"type": "MeshRenderer", "materials": [{"name": "Hide"}]},
       {"type": "AnimationObject"},
       {"type": "DrawingObject", "_paints": [{"TColor": "Red", "MaxPaint": 3, "NumMaterialFromModel": 0}], "_renderer": "cow",
        "_playerData": "PlayerData"},
       {"type": "AnimalController", "_points": [[0, 0, 0], [6, 0, 0], [6, 0, 6], [0, 0, 6]], "_stepIteration": 0.5,
        "_speed": 2, "_timeIdle": 4, "_idleAnim": "Graze", "_moveAnim": "Walk", "_radius": 5, "_color": "#ff0000"}],
     "id": "cow",
     "children": [{"name": "Icons", "components": [
         {"type": "SphereCollider", "isTrigger": true, "radius": 3},
         {"type": "IconsController", "_layerMask": ["Player"], "_iconsWindow": "window", "_activeScale": [0.5, 0.5, 0.5],
          "_defaultScale": [0.3, 0.3, 0.3], "_icons": ["firstIcon"], "_playerData": "PlayerData"}],
       "children": [{"name": "Window", "id": "window", "components": [{"type": "SpriteRenderer"}],
                     "children": [{"name": "Icon", "id": "firstIcon", "components": [{"type": "SpriteRenderer"}],
                                   "children": [{"name": "Percent", "components": [{"type": "Text"}]}]}]}]}]},
    {"name": "Praise", "components": [{"type": "Text"}, {"type": "FeedbackPlayer", "_steps": [
        {"kind": "Scale", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.2},
        {"kind": "Fade", "from": [1, 0, 0], "to": [0, 0, 0], "delay": 1, "duration": 0.5}]}, {"type": "MessageController"}]},
    {"name": "FloatingNumber", "components": [{"type": "Text"}, {"type": "FeedbackPlayer"}, {"type": "FeedbacksText"}]}
  ]})");
  ASSERT_EQ(error, "");
  Step();
  auto& pad = Only<ButtonAdsFactory>();
  EXPECT_FLOAT_EQ(pad.CooldownAds(), 7);
  // The pad's entry names no factory; the one it reports is recognised by its Corn input as the
  // component on the parent object.
  EXPECT_EQ(pad.Factory()->ResourceInput(), ResourceType::Corn);
  EXPECT_EQ(pad.Canvas()->Name(), "Offer");
  EXPECT_FALSE(pad.OfferShown());
  EXPECT_EQ(pad.CurrentState(), ButtonAdsFactory::State::WaitTimer);

  auto& icons = Only<IconsController>();
  EXPECT_EQ(icons.Icons().size(), 1u);
  // Neither the interaction nor the counter is named in the file. The first is found on the parent
  // Cow; the second is the Percent text below the icon, which reads 0% while nothing is painted.
  EXPECT_EQ(icons.Interaction()->GetGameObject().Name(), "Cow");
  EXPECT_EQ(icons.Counters().at(0)->GetText(), "0%");

  auto& cow = Only<AnimalController>();
  // Four points give four sides, one more than an open path would have, so the last point joins
  // the first. The centre matches their mean: (0 + 6 + 6 + 0) / 4 = 3 on x and (0 + 0 + 6 + 6) / 4
  // = 3 on z.
  EXPECT_EQ(cow.Sides().size(), 4u);
  EXPECT_EQ(cow.Centre(), (engine::Vector3{3, 0, 3}));

  auto praise = engine::FindObjectsOfType<FeedbackPlayer>(true);
  // Praise and FloatingNumber have one player each. Index 0 below relies on the search giving them
  // in file order, Praise first.
  ASSERT_EQ(praise.size(), 2u);
  EXPECT_EQ(praise[0]->Steps().size(), 2u);
  // Delays count from the start of the sequence and steps may overlap: Scale ends at 0.2 and Fade
  // at 1 + 0.5 = 1.5, so the total is the latest end, not the sum of 1.7.
  EXPECT_FLOAT_EQ(praise[0]->TotalDuration(), 1.5f);
  Only<MessageController>().PlayMessage();
  Only<FeedbacksText>().SetText("+", 3);
  EXPECT_EQ(Only<FeedbacksText>().NumberText()->GetText(), "+3");
  EXPECT_EQ(LoggedProblems(), "");
}

// An event's calls in a file reach the named component's method: a button's click, the end of a
// feedback sequence; a call whose target is gone is reported, not undefined.
TEST_F(SceneTypesTest, EventCallsInAFileReachTheirTargetsMethod) {
  const std::string error = Build(R"({"objects": [
    {"name": "Word", "id": "word", "components": [{"type": "Text"}, {"type": "FeedbackPlayer",
       "_steps": [{"kind": "Scale", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.1}]}, {"type": "MessageController"}]},
    {"name": "Tap", "components": [{"type": "Button", "onClick": [{"target": "word", "method": "MessageController.PlayMessage"},
                                                                   {"target": "word", "method": "FeedbackPlayer.StopFeedbacks"}]}]},
    {"name": "Rise", "id": "rise", "components": [{"type": "Text"}, {"type": "FeedbacksText"},
       {"type": "FeedbackPlayer", "_steps": [{"kind": "Move", "to": [0, 1, 0], "duration": 0.1}],
        "Ended": [{"target": "word", "method": "MessageController.PlayMessage"}]}]}
  ]})");
  ASSERT_EQ(error, "");
  Step();
  auto& word = Only<MessageController>();
  auto* button = engine::FindFirstObjectOfType<engine::Button>();
  ASSERT_TRUE(button->Click());
  const std::string said = word.MessageText()->GetText();
  EXPECT_TRUE(said == "good" || said == "nice" || said == "cool") << said;
  // No frame has run since the click, so the 0.1 second step cannot have ended by itself; with the
  // two calls in the other order the player would still be playing.
  EXPECT_FALSE(word.GetComponent<FeedbackPlayer>()->IsPlaying()) << "the second call ran after the first";

  // The text is emptied first, so whatever stands there later was put by the rise's Ended call.
  // Setting the number starts the 0.1 second Move, and 0.3 seconds leave room for its end.
  word.MessageText()->SetText("");
  Only<FeedbacksText>().SetText("+", 2);
  StepSeconds(0.3);
  EXPECT_NE(word.MessageText()->GetText(), "") << "the rise's end called the praise";

  engine::Destroy(word.GetGameObject());
  Step();
  EXPECT_TRUE(button->Click());
  EXPECT_NE(LoggedProblems().find("MissingReference"), std::string::npos) << LoggedProblems();
}

TEST_F(SceneTypesTest, BadFieldsAreRefusedWithTheirObjectAndField) {
  // A case holds one component's JSON and the start of the message that follows the object's name.
  // Index and key are part of it, so a bad kind in the first step is expected as
  // FeedbackPlayer._steps[0].kind.
  struct Case {
    std::string components;
    std::string expected;
  } cases[] = {
      {R"({"type": "AnimalController", "_stepIteration": 0})", "field 'AnimalController._stepIteration'"},
      {R"({"type": "FeedbackPlayer", "_steps": [{"kind": "Spin"}]})", "field 'FeedbackPlayer._steps[0].kind'"},
      {R"({"type": "FeedbackPlayer", "_steps": [{"kind": "Move", "to": [1, 2]}]})", "field 'FeedbackPlayer._steps[0].to'"},
      {R"({"type": "ButtonAdsFactory", "_cooldownAds": "soon"})", "field 'ButtonAdsFactory._cooldownAds'"},
      {R"({"type": "Button", "onClick": [{"target": "nobody", "method": "MessageController.PlayMessage"}]})",
       "field 'Button.onClick[0].target': no object with id 'nobody'"},
      {R"({"type": "Button", "onClick": [{"target": "a", "method": "MessageController.PlayMessage"}]})",
       "field 'Button.onClick[0].target': object 'a' has no MessageController"},
      {R"({"type": "Button", "onClick": [{"target": "a", "method": "Button.Explode"}]})", "field 'Button.onClick[0].method'"},
      {R"({"type": "Button", "onClick": [{"target": "a", "method": "PlayMessage"}]})", "field 'Button.onClick[0].method'"},
      {R"({"type": "Button", "onClick": [{"target": "a", "method": "Button.Click", "when": 1}]})", "field 'Button.onClick[0].when'"},
      {R"({"type": "FeedbackPlayer", "Ended": {"target": "a"}})", "field 'FeedbackPlayer.Ended'"},
  };
  for (const Case& c : cases) {
    // The object gets the id a, so a call aimed at a finds its target and fails on the component,
    // the method or an extra key, while nobody fails on the lookup. An accepted file gives an
    // empty string, in which the search finds nothing, so that fails the test too.
    const std::string error = Build(R"({"objects": [{"name": "A", "id": "a", "components": [)" + c.components + "]}]}");
    EXPECT_NE(error.find("Level.json: object 'A': " + c.expected), std::string::npos) << error;
  }
}

// A paintable object or buy window of a scene file whose entry gives no fixed m_UUID gets a new id each
// run, so what it saves is lost at the next launch: the load names the scene and the object.
TEST_F(SceneTypesTest, ASavedObjectWithoutAFixedIdIsReportedNamingSceneAndObject) {
  // The scene is made active before Build so that the built objects belong to it; the report then
  // carries this scene's path, not the Level.json label given to the parser.
  engine::SceneData& level = GetWorld().CreateScene("Level09", "Assets/Scenes/Level09.scene", 9);
  level.loaded = true;
  GetWorld().SetActiveSceneHandle(level.handle);
  const std::string error = Build(R"({"objects": [
    {"name": "Farm", "children": [
      {"name": "Bush", "components": [{"type": "MeshRenderer"}, {"type": "AnimationObject"}, {"type": "UUID"},
        {"type": "DrawingObject", "_paints": [{"TColor": "Red", "MaxPaint": 3, "NumMaterialFromModel": 0}], "_playerData": "PlayerData"}]},
      {"name": "Tree", "components": [{"type": "MeshRenderer"}, {"type": "AnimationObject"},
        {"type": "UUID", "m_UUID": "34bb4597-0000-4000-8000-0000000000aa"},
        {"type": "DrawingObject", "_paints": [{"TColor": "Red", "MaxPaint": 3, "NumMaterialFromModel": 0}], "_playerData": "PlayerData"}]}]}
  ]})");
  ASSERT_EQ(error, "");
  Step();
  // The log is compared as a whole, so a line about Tree, which has a fixed id, or a second one
  // about Bush would fail. The object's path runs from the root down.
  EXPECT_EQ(LoggedProblems(), "Assets/Scenes/Level09.scene: object 'Farm/Bush': no fixed m_UUID (a new id each run), so its "
                              "paint is forgotten at the next launch\n");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A rescue object's editor fields are checked when the file is read, naming the object and the field.
TEST_F(SceneTypesTest, ARescueObjectsFieldsOutsideTheirRangeAreRefused) {
  // The fixture's setup leaves the level's types out, so without this call the registry would not
  // know RescueObject and its field checks would not be reached.
  RegisterLevelComponents(registry);
  // The limits differ at their edge: _speedScale must be above 0, so 0 itself is refused, while
  // _delay may be 0 and _timeAnim may be 4.
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("_speedScale": -1)", "field 'RescueObject._speedScale': RescueObject._speedScale must be above 0, got -1"},
      {R"("_speedScale": 0)", "RescueObject._speedScale must be above 0"},
      {R"("_timeAnim": 3.5)", "field 'RescueObject._timeAnim': RescueObject._timeAnim must be at least 4, got 3.5"},
      {R"("_delay": -0.5)", "RescueObject._delay must be at least 0"},
  };
  for (const Case& c : cases) {
    const std::string error =
        Build(std::string(R"({"objects": [{"name": "Rescue", "components": [{"type": "RescueObject", )") + c.fields + "}]}]}");
    EXPECT_TRUE(error.starts_with("Level.json: object 'Rescue': ")) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game::testing
