/*
 * Checks that a label takes the font of the UI settings in its first frame, and that it gets no
 * TextFont component when the manager, the font or its own Text is missing. The manager has to be
 * running with its settings before the label's first frame.
 */
#include "sdk/ui/vexo_ui_text.hpp"

#include <gtest/gtest.h>

#include "engine/ui/font.hpp"
#include "engine/ui/ui_elements.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"

namespace vexo {
namespace {

class VexoUITextTest : public testing::UiFixture {
 protected:
  engine::GameObject& MakeText(bool withText = true) {
    auto& go = engine::GameObject::Create("Label");
    if (withText) go.AddComponent<engine::Text>();
    go.AddComponent<VexoUIText>();
    return go;
  }
  // Null means either no TextFont component or one without a font. Tests that need to tell these
  // apart look for the component itself.
  static engine::Font* FontOf(const engine::GameObject& go) {
    auto* textFont = go.GetComponent<engine::TextFont>();
    return textFont != nullptr ? textFont->font.get() : nullptr;
  }
};

TEST_F(VexoUITextTest, GivesItsTextTheFontOfTheUiSettingsAtStart) {
  auto settings = RegisterSettings({});
  settings->fontAsset = std::make_shared<engine::Font>("Main", "Roboto");
  StartManager();
  auto& go = MakeText();
  EXPECT_EQ(FontOf(go), nullptr);  // before its first frame
  Step(1);
  EXPECT_EQ(FontOf(go), settings->fontAsset.get());
}

TEST_F(VexoUITextTest, KeepsTheFontWithoutTextManagerSettingsOrFont) {
  // No manager has been started at this point, so there are no settings to ask for a font.
  auto& noManager = MakeText();
  Step(1);
  EXPECT_EQ(noManager.GetComponent<engine::TextFont>(), nullptr);

  auto settings = RegisterSettings({});  // no font in the settings
  StartManager();
  auto& noFont = MakeText();
  auto& noText = MakeText(false);
  Step(1);
  EXPECT_EQ(noFont.GetComponent<engine::TextFont>(), nullptr);

  settings->fontAsset = std::make_shared<engine::Font>("Main");
  Step(1);
  EXPECT_EQ(noText.GetComponent<engine::TextFont>(), nullptr);
}

}  // namespace
}  // namespace vexo
