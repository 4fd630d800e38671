// The SDK's components in scene files: a window made in a file works by its buttons' calls, and a bad
// SDK field is refused naming the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/build_manifest.hpp"
#include "engine/assets/resources.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_default_ui_templates.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"
#include "tests/app/shipped_assets_fixture.hpp"

namespace app {
namespace {

// Feeds scene text written in the test to the scene reader under the name Screen.json and checks
// both outcomes. Build turns a refusal into its message, so one test expects an empty string and
// goes on to click a button of the built window, while the other looks for the object and field in
// the message. The base fixture registers the shipped component types, sprites and assets before
// each test, and the names used in the texts depend on that.
class SdkSceneTypesTest : public testing::ShippedAssetsFixture {
 protected:
  // Reading and building share the try, so a refusal from either step comes back as text and an
  // empty string means the scene was built. Another type of exception is not caught and fails the
  // test.
  std::string Build(const std::string& json) {
    try {
      engine::SceneFiles::ParseScene(json, "Screen.json").Build();
    } catch (const engine::SceneFileError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SdkSceneTypesTest, AReviewWindowMadeInAFileLightsTheStarsItsButtonsName) {
  std::string stars, buttons;
  // The window's list names ids of objects that stand later in the text, and each such object is
  // both the star's image and its button. The buttons start with a comma because they follow the
  // Row object; the ids need one only from the second on.
  for (int i = 1; i <= 5; ++i) {
    stars += std::string(i > 1 ? ", " : "") + "\"star" + std::to_string(i) + "\"";
    buttons += std::string(R"(, {"name": "Star)") + std::to_string(i) + R"(", "id": "star)" + std::to_string(i) +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [)" +
               R"({"target": "window", "method": "VexoUiWindowReview.ShowEnabledStar", "argument": )" + std::to_string(i) + "}]}]}";
  }
  const std::string error = Build(R"({"objects": [{"name": "Window", "id": "window", "components": [{"type": "RectTransform"},
    {"type": "VexoUiWindowReview", "stars": [)" + stars + R"(], "starEnabled": "StarEnabled", "starDisable": "StarDisable"}],
    "children": [{"name": "Row", "components": [{"type": "RectTransform"}]})" + buttons + "]}]}");
  ASSERT_EQ(error, "");
  Step();
  auto* window = engine::FindFirstObjectOfType<vexo::VexoUiWindowReview>();
  ASSERT_NE(window, nullptr);
  auto lit = [&] {
    int n = 0;
    // Counts by sprite identity, so a star with any other sprite, or none, is unlit.
    for (const auto& star : window->stars) n += star->GetSprite() == window->starEnabled ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lit(), 0) << "showing the window lights no star";
  auto buttonsFound = engine::FindObjectsOfType<engine::Button>(true);
  ASSERT_EQ(buttonsFound.size(), 5u);
  for (engine::Button* b : buttonsFound)
    if (b->GetGameObject().Name() == "Star4") {
      ASSERT_TRUE(b->Click());
    }
  // Without a button named Star4 nothing is clicked and this count stays 0.
  EXPECT_EQ(lit(), 4);
  // The count alone does not say which stars are lit; the fifth, at index 4, must carry the unlit
  // sprite.
  EXPECT_EQ(window->stars[4]->GetSprite(), window->starDisable);
}

TEST_F(SdkSceneTypesTest, BadSdkFieldsAreRefusedWithTheirObjectAndField) {
  struct Case {
    std::string components;
    // The message text after the object's path; it may stop early, as in the receivedSprite case,
    // which names only the field.
    std::string expected;
  } cases[] = {
      {R"({"type": "VexoHttpOpenButton", "urlType": "Tiktok"})", "field 'VexoHttpOpenButton.urlType': unknown value 'Tiktok'"},
      {R"({"type": "VexoTestInventory", "inventoryTabs": {"tabs": [{"button": "a", "open": "a"}]}})",
       "field 'VexoTestInventory.inventoryTabs.tabs[0].open': unknown field"},
      {R"({"type": "VexoTestInventory", "inventoryTabs": {"tabs": [{"button": "a", "activationObject": "a"}]}})",
       "field 'VexoTestInventory.inventoryTabs.tabs[0].button': object 'a' has no engine::Image"},
      {R"({"type": "VexoTabBarNavigation", "page": [{"nameTab": "Home", "window": "Samples/NoSuchWindow"}]})",
       "field 'VexoTabBarNavigation.page[0].window': no template 'Samples/NoSuchWindow'"},
      {R"({"type": "VexoDailyRewardDayUi", "day": 1, "receivedSprite": "Samples/Icons/NoSuchDay"})",
       "field 'VexoDailyRewardDayUi.receivedSprite'"},
      {R"({"type": "Button", "onClick": [{"asset": "VexoUiManagerSettings", "method": "VexoUiManagerSettings.ResultReview"}]})",
       "field 'Button.onClick[0]': VexoUiManagerSettings.ResultReview takes a whole number"},
      {R"({"type": "Button", "onClick": [{"asset": "VexoUiSettings", "method": "VexoUiManagerSettings.OpenReview"}]})",
       "field 'Button.onClick[0].asset': no resource 'VexoUiSettings'"},
  };
  for (const Case& c : cases) {
    // Object A has the id "a", so the cases that name "a" find an object and fail for the intended
    // reason, such as its missing Image.
    const std::string error = Build(R"({"objects": [{"name": "Screen", "children": [{"name": "A", "id": "a", "components": [)" +
                                    c.components + "]}]}]}");
    // A scene that builds gives an empty string, which fails here as well, and the remaining cases
    // still run.
    EXPECT_NE(error.find("Screen.json: object 'Screen/A': " + c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace app
