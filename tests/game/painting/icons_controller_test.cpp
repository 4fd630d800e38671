// The paint-progress window: merged colours, the column layout, percentages, removal, scaling, facing.
#include "game/painting/icons_controller.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/events/event_log.hpp"
#include "tests/game/painting/painting_fixture.hpp"

namespace game::testing {
namespace {

constexpr int kPlayerLayer = 8;
constexpr engine::Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr engine::Color kBlue{0.1f, 0.2f, 0.9f, 1};
constexpr engine::Color kGreen{0.2f, 0.8f, 0.2f, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};
// The y of 0.5 matters: a lone icon keeps it, while several icons are centred around 0, so the two
// layouts can be told apart.
constexpr engine::Vector3 kIconPos{0.3f, 0.5f, 0};
constexpr engine::Vector2 kWindowSize{2, 2.5f};

// Puts a progress window on a painted object and drives it either through real paint steps or by
// raising the object's events by hand. Raising PaintedAdd directly moves the window's counts
// without touching the object's own slots.
class IconsControllerTest : public PaintingFixture {
 protected:
  void SetUp() override {
    PaintingFixture::SetUp();
    auto rgba = [](engine::Color c) { return nlohmann::json{c.r, c.g, c.b, c.a}; };
    nlohmann::json j = {{"_colorDatas",
                         {{{"ColorType", "Red"}, {"Color", rgba(kRed)}},
                          {{"ColorType", "Blue"}, {"Color", rgba(kBlue)}},
                          {{"ColorType", "Green"}, {"Color", rgba(kGreen)}},
                          {{"ColorType", "Yellow"}, {"Color", rgba(kYellow)}}}}};
    // The colour table is read before Build activates a controller, whose icons take their colours
    // from it.
    data->Read(engine::JsonReader(j, "PlayerData.json"));
  }

  // Editor values first, then the component on the active holder (as a scene file does).
  IconsController& Build(std::vector<PaintData> paints, engine::Vector3 defaultScale = {1, 1, 1},
                         engine::Vector3 activeScale = {2, 2, 2}, bool onObject = false) {
    std::vector<std::shared_ptr<engine::Material>> slots;
    // One material per paint, because PaintObject throws when a paint names a slot the renderer
    // lacks.
    for (size_t i = 0; i < paints.size(); ++i) slots.push_back(std::make_shared<engine::Material>("Slot"));
    obj = &Make(std::move(paints));
    renderer->SetSharedMaterials(slots);
    engine::GameObject* holder = &obj->GetGameObject();
    // By default the window hangs on a child holder 3 units above the object. With onObject the
    // controller shares the painted object itself, and then removing the window must not remove
    // its holder.
    if (!onObject) {
      holder = &engine::GameObject::Create("Icons");
      holder->GetTransform().SetParent(&obj->GetTransform(), false);
      holder->GetTransform().SetLocalPosition({0, 3, 0});
    }
    auto& window = engine::GameObject::Create("Window");
    window.GetTransform().SetParent(&holder->GetTransform(), false);
    background = &window.AddComponent<engine::SpriteRenderer>();
    background->size = kWindowSize;
    auto& icon = engine::GameObject::Create("Icon");
    icon.GetTransform().SetParent(&window.GetTransform(), false);
    icon.GetTransform().SetLocalPosition(kIconPos);
    // The tilt is there to be lost: copies of this icon must stand upright, which an untilted
    // source could not show.
    icon.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& iconSprite = icon.AddComponent<engine::SpriteRenderer>();
    auto& text = engine::GameObject::Create("Percent");
    // The counter sits under the icon, and the controller ends up with a text for each icon
    // although just one is built here.
    text.GetTransform().SetParent(&icon.GetTransform(), false);
    text.AddComponent<engine::Text>();
    if (!onObject) holder->AddComponent<engine::SphereCollider>().isTrigger = true;
    // Switched off while the controller is added and filled in, so it wakes with its values set.
    // With onObject this also switches off the painted object, whose handlers leave and come back.
    holder->SetActive(false);
    auto& c = holder->AddComponent<IconsController>();
    c.SetLayerMask(engine::LayerMask::FromLayers({kPlayerLayer}));
    c.SetIconsWindow(&window.GetTransform());
    c.SetDefaultScale(defaultScale);
    c.SetActiveScale(activeScale);
    // Just the first icon is handed over. The controller makes the others, one per further colour.
    c.SetIcons({&iconSprite});
    c.SetPlayerData(data);
    holder->SetActive(true);
    return c;
  }

  static std::vector<std::string> Texts(const IconsController& c) {
    std::vector<std::string> out;
    for (const auto& t : c.Counters()) out.push_back(t->GetText());
    return out;
  }
  static float IconY(const IconsController& c, size_t i) { return c.Icons()[i]->GetTransform().LocalPosition().y; }

  // A player collider on the player layer (the trigger's other side).
  engine::Collider& PlayerCollider() {
    auto& p = engine::GameObject::Create("Player");
    p.SetLayer(kPlayerLayer);
    // Far from the object, so the trigger calls the test makes by hand are what the controller
    // reacts to.
    p.GetTransform().SetPosition({50, 0, 0});
    return p.AddComponent<engine::SphereCollider>();
  }

  DrawingObject* obj = nullptr;
  engine::SpriteRenderer* background = nullptr;
};

TEST_F(IconsControllerTest, OneToFourColoursStandInAColumnWithTheBackgroundGrowingPerExtraIcon) {
  const std::vector<ColorType> colours = {ColorType::Red, ColorType::Blue, ColorType::Green, ColorType::Yellow};
  const std::vector<engine::Color> shown = {kRed, kBlue, kGreen, kYellow};
  // Icons stand 2.2 apart, centred on 0: icon i of n is at 2.2 * i - 1.1 * (n - 1). For n = 3 that
  // gives -2.2, 0 and 2.2. A single icon does not follow this and keeps its own height.
  struct Case {
    size_t n;
    std::vector<float> heights;
  } cases[] = {
      {1, {kIconPos.y}}, {2, {-1.1f, 1.1f}}, {3, {-2.2f, 0, 2.2f}}, {4, {-3.3f, -1.1f, 1.1f, 3.3f}},
  };
  for (const Case& k : cases) {
    std::vector<PaintData> paints;
    for (size_t i = 0; i < k.n; ++i) paints.push_back(Paint(colours[i], 4, static_cast<int32_t>(i)));
    auto& c = Build(paints);
    SCOPED_TRACE(std::to_string(k.n) + " colours");
    ASSERT_EQ(c.Icons().size(), k.n);
    EXPECT_EQ(Texts(c), std::vector<std::string>(k.n, "0%"));
    EXPECT_FLOAT_EQ(background->size.x, kWindowSize.x);
    // The height grows by 2.4 per extra icon: four colours give 2.5 + 7.2 = 9.7. The width stays
    // as it was.
    EXPECT_NEAR(background->size.y, kWindowSize.y + 2.4f * static_cast<float>(k.n - 1), 1e-5f);
    for (size_t i = 0; i < k.n; ++i) {
      const auto& icon = *c.Icons()[i];
      EXPECT_EQ(icon.color, shown[i]) << "icon " << i;
      EXPECT_NEAR(IconY(c, i), k.heights[i], 1e-5f) << "icon " << i;
      EXPECT_NEAR(icon.GetTransform().LocalPosition().x, kIconPos.x, 1e-6f);
      EXPECT_EQ(icon.GetTransform().Parent(), &c.IconsWindow()->GetTransform());
      // Icon 0 is the tilted one from the scene, so the upright check starts at the first copy.
      if (i > 0) {
        EXPECT_NEAR(engine::Quaternion::Angle(icon.GetTransform().LocalRotation(), engine::Quaternion::Identity()), 0,
                    1e-3f)
            << "copies stand upright";
      }
    }
    // Build makes a new object and overwrites obj, so this round's object is destroyed while it
    // can still be reached.
    engine::DestroyImmediate(obj->GetGameObject());
  }
}

TEST_F(IconsControllerTest, SlotsOfOneColourMergeAndACompletedColourGivesItsPlaceToTheNext) {
  // The two red slots add up to one entry of 3 + 5 = 8, so three paints give two rows.
  auto& c = Build({Paint(ColorType::Red, 3, 0), Paint(ColorType::Red, 5, 1), Paint(ColorType::Blue, 4, 2)});
  ASSERT_EQ(c.Paints().size(), 2u);
  EXPECT_EQ(c.Paints()[0].TColor, ColorType::Red);
  EXPECT_FLOAT_EQ(c.Paints()[0].MaxPaint, 8);
  EXPECT_FLOAT_EQ(c.Paints()[1].MaxPaint, 4);
  EXPECT_NEAR(IconY(c, 0), -1.1f, 1e-5f);
  EXPECT_NEAR(IconY(c, 1), 1.1f, 1e-5f);
  EXPECT_NEAR(background->size.y, kWindowSize.y + 2.4f, 1e-5f);
  // Taken before the steps, because the red icon leaves the controller's list when its colour
  // completes.
  engine::Ref<engine::SpriteRenderer> redIcon = c.Icons()[0], blueIcon = c.Icons()[1];

  // 7.999 of 8 is 99.99 percent and must read 99%: the text is cut off, not rounded, so an
  // unfinished colour does not show 100%.
  obj->PaintedAdd.Invoke(7.999f, ColorType::Red);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"99%", "0%"}));
  obj->PaintedAdd.Invoke(1, ColorType::Blue);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"99%", "25%"}));
  obj->PaintedAdd.Invoke(0.5f, ColorType::Red);  // past the total: clamped, complete
  ASSERT_EQ(c.Icons().size(), 1u);
  EXPECT_EQ(c.Icons()[0], blueIcon);
  // The finished icon is switched off rather than destroyed, so the reference still works here.
  EXPECT_FALSE(redIcon->GetGameObject().ActiveSelf());
  // With one icon left the layout is that of a single icon again: the scene's position and the
  // original background height.
  EXPECT_EQ(blueIcon->GetTransform().LocalPosition(), kIconPos);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"25%"}));
  EXPECT_FLOAT_EQ(background->size.y, kWindowSize.y);

  obj->PaintedAdd.Invoke(3, ColorType::Red);    // no red left: nothing changes
  obj->PaintedAdd.Invoke(3, ColorType::Green);  // never needed: nothing changes
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"25%"}));
  EXPECT_FLOAT_EQ(c.Paints()[0].Count(), 1);
}

TEST_F(IconsControllerTest, AColourWithNoCapacityShowsZeroAndGoesAtItsFirstStep) {
  auto& c = Build({Paint(ColorType::Green, 0, 0), Paint(ColorType::Red, 2, 1)});
  // Zero of zero must read 0% instead of coming from a division by zero.
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"0%", "0%"}));
  // With a total of 0, this first step already completes green, and its row goes while red stays.
  obj->PaintedAdd.Invoke(0.5f, ColorType::Green);
  ASSERT_EQ(c.Paints().size(), 1u);
  EXPECT_EQ(c.Paints()[0].TColor, ColorType::Red);
}

TEST_F(IconsControllerTest, PaintingTheObjectRemovesTheWindowAndLeavesTheObject) {
  std::vector<nlohmann::json> logged;
  // The listener writes into a local vector, so it has to be removed before the test returns. That
  // happens ahead of the ASSERT, which would leave the function early if it failed.
  int listener = platform::EventLog::AddListener([&](const nlohmann::json& line) {
    if (line["event"] == "IconsRemoved") logged.push_back(line);
  });
  auto& c = Build({Paint(ColorType::Red, 1, 0)});
  // The controller and its holder are gone after the next frame. A Ref can still be asked then,
  // while c must not be used.
  engine::Ref<engine::GameObject> holder(c.GetGameObject());
  obj->CheckState(ColorType::Red, 5);
  obj->PaintObject(0.6f);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"60%"}));
  // 0.6 + 0.6 passes the capacity of 1, so this step completes the slot and the object is painted.
  obj->PaintObject(0.6f);
  EXPECT_TRUE(obj->IsPainted());
  // The removal is checked one frame later, not straight after the paint step.
  Step();
  EXPECT_FALSE(holder);
  EXPECT_TRUE(obj->IsAlive());
  EXPECT_TRUE(LoggedProblems().empty()) << LoggedProblems();
  platform::EventLog::RemoveListener(listener);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["source"], "game");
  EXPECT_EQ(logged[0]["object"], "Tree");
}

TEST_F(IconsControllerTest, OnAPaintableObjectItselfOnlyTheWindowAndTheControllerGo) {
  auto& c = Build({Paint(ColorType::Red, 1, 0)}, {1, 1, 1}, {2, 2, 2}, /*onObject=*/true);
  engine::Ref<IconsController> ref(c);
  engine::Ref<engine::Transform> window = c.IconsWindow();
  obj->PaintedAdd.Invoke(1, ColorType::Red);
  // Raised by hand, so the object's own paint is not involved. Its GameObject must survive,
  // although the controller sits on it.
  obj->Painted.Invoke();
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(window);
  EXPECT_TRUE(obj->IsAlive());
}

TEST_F(IconsControllerTest, AnObjectRestoredPaintedLosesItsWindowWhenItsZoneOpens) {
  // The id is saved before the object is made, so EnableObject finds it and paints the object with
  // no PaintObject call.
  data->AddIdObject(kId);
  auto& c = Build({Paint(ColorType::Red, 2, 0), Paint(ColorType::Blue, 2, 1)});
  engine::Ref<engine::GameObject> holder(c.GetGameObject());
  obj->EnableObject(0);
  EXPECT_TRUE(obj->IsPainted());
  Step();
  EXPECT_FALSE(holder);
}

TEST_F(IconsControllerTest, AWindowOfDefaultScaleZeroShowsOnlyWhileThePlayerIsNear) {
  auto& c = Build({Paint(ColorType::Red, 2, 0)}, {0, 0, 0}, {1, 1, 1});
  engine::GameObject& window = c.IconsWindow()->GetGameObject();
  engine::Collider& player = PlayerCollider();
  Step();
  EXPECT_FALSE(window.ActiveSelf());
  Step(10);
  EXPECT_FALSE(window.ActiveSelf());

  engine::Collider& stranger = engine::GameObject::Create("Cow").AddComponent<engine::SphereCollider>();
  // The new object was given no layer, and the mask holds layer 8 alone, so the target scale must
  // not change.
  engine::ComponentHooks::TriggerEntered(c, stranger);  // not the player's layer
  Step(5);
  EXPECT_FALSE(window.ActiveSelf());

  engine::ComponentHooks::TriggerEntered(c, player);
  EXPECT_EQ(c.TargetScale(), (engine::Vector3{1, 1, 1}));
  Step();  // the scale moves a tenth of the way (0.02 s x 5), the switch reads it next frame
  EXPECT_NEAR(c.IconsWindow()->LocalScale().x, 0.1f, 1e-5f);
  Step();
  EXPECT_TRUE(window.ActiveSelf());
  Step(60);
  // After 62 steps the gap to 1 is 0.9 to the power of 62, about 0.0015.
  EXPECT_GT(c.IconsWindow()->LocalScale().x, 0.99f);

  engine::ComponentHooks::TriggerExited(c, player);
  int frames = 0;
  // Losing a tenth per frame, the scale falls below 0.01 after about 44 frames. The cap of 200
  // ends the loop if the window never switches off.
  while (window.ActiveSelf() && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(window.ActiveSelf());
  EXPECT_LT(c.IconsWindow()->LocalScale().x, 0.01f);
  EXPECT_GT(frames, 30) << "it shrinks smoothly before it switches off";
}

TEST_F(IconsControllerTest, TheWindowTurnsToTheMainCamera) {
  auto& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({2, 13, -7});
  cam.AddComponent<engine::Camera>();
  auto& c = Build({Paint(ColorType::Red, 2, 0)});
  Step();
  engine::Transform& w = *c.IconsWindow();
  // The window is at (2, 3, 3) and the camera at (2, 13, -7), so the direction is (0, 10, -10), or
  // about (0, 0.707, -0.707) at length 1. The window's forward axis points at the camera, not away
  // from it.
  engine::Vector3 toCamera = cam.GetTransform().Position() - w.Position();
  toCamera = toCamera * (1 / toCamera.Magnitude());
  engine::Vector3 forward = w.Forward();
  EXPECT_NEAR(forward.x, toCamera.x, 1e-4f);
  EXPECT_NEAR(forward.y, toCamera.y, 1e-4f);
  EXPECT_NEAR(forward.z, toCamera.z, 1e-4f);
}

TEST_F(IconsControllerTest, MissingSceneDataIsNamed) {
  auto& lonely = engine::GameObject::Create("Lonely");
  // The holder is active, so the component starts inside this call. The missing object is reported
  // in the log and does not throw.
  lonely.AddComponent<IconsController>();
  EXPECT_NE(LoggedProblems().find("no InteractionObject"), std::string::npos) << LoggedProblems();
}

}  // namespace
}  // namespace game::testing
