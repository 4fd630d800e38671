/*
 * Runs the UI manager from start to back navigation and checks what the player would see against
 * the openWindowGroups history. Most tests build windows and groups in memory, register them as
 * settings, start the manager, create the windows, then open groups and compare visibility, flags
 * and history. That order matters: the settings are taken in the manager's first frame, and
 * without them InitWindows creates nothing. The file-based tests at the end feed the same start-up
 * from JSON under a resource root, including malformed input.
 */
#include "sdk/ui/vexo_ui_manager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/ui_elements.hpp"
#include "sdk/foundation/vexo_log.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "sdk/ui/vexo_review.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"

namespace vexo {
namespace {

using engine::LogType;

// GoogleTest builds a new fixture for each test, so open flags and created instances never carry
// over. Group A has two windows so that a test can see a group switch all of its windows, not just
// the first.
class VexoUiManagerTest : public testing::UiFixture {
 protected:
  // The windows must stay declared above the groups: members are initialised in declaration order,
  // and the group initialisers copy these pointers.
  std::shared_ptr<VexoUiWindow> a1 = Window("A1"), a2 = Window("A2"), b1 = Window("B1"), c1 = Window("C1");
  std::shared_ptr<VexoUiWindowGroup> a = Group("GroupA", "A", {a1, a2});
  std::shared_ptr<VexoUiWindowGroup> b = Group("GroupB", "B", {b1});
  std::shared_ptr<VexoUiWindowGroup> c = Group("GroupC", "C", {c1});

  // Flattens the history, oldest first, to raw pointers so that vectors compare by group identity.
  // A group may appear more than once.
  std::vector<VexoUiWindowGroup*> History(const VexoUiManager& m) {
    std::vector<VexoUiWindowGroup*> out;
    for (auto& g : m.openWindowGroups) out.push_back(g.get());
    return out;
  }
  // Builds the expected line with the logger's own formatter, so a test compares the whole message
  // and not a fragment.
  static std::string Error(const std::string& message) {
    return VexoLog::ErrorLine("red", VexoUiManager::SystemName, message);
  }
};

TEST_F(VexoUiManagerTest, TakesTheSettingsGroupListItselfAtStart) {
  auto settings = RegisterSettings({a, b});
  VexoUiManager::InstantiateSingleton(true);
  VexoUiManager& manager = *VexoUiManager::StoredInstance();
  EXPECT_TRUE(manager.windows->empty());  // before its first frame

  Step(1);
  EXPECT_EQ(manager.settings, settings);
  // Compares addresses, not contents. A copy would hold equal groups here but would miss the group
  // pushed on the next line.
  EXPECT_EQ(manager.windows.get(), &settings->windowGroups);
  settings->windowGroups.push_back(c);  // the same list: a group added to the asset is seen
  EXPECT_EQ(manager.windows->size(), 3u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerTest, CreatesEveryWindowHiddenUnderOneCanvasKeptUnderTheManager) {
  RegisterSettings({a, b});
  VexoUiManager& manager = StartManager();
  // Starting the manager takes the settings but creates no windows; that waits for InitWindows.
  EXPECT_FALSE(manager.AwaitInitAllWindow());

  manager.InitWindows();
  EXPECT_TRUE(manager.AwaitInitAllWindow());
  ASSERT_TRUE(manager.mainCanvas);
  engine::Transform& canvas = manager.mainCanvas->GetTransform();
  EXPECT_EQ(canvas.Parent(), &manager.GetTransform());
  EXPECT_EQ(manager.GetTransform().Parent(), VexoRootForSingletons::Instance());
  // Two windows of group A plus one of group B, all direct children of the single canvas.
  ASSERT_EQ(canvas.ChildCount(), 3u);
  for (auto* window : {a1.get(), a2.get(), b1.get()}) {
    ASSERT_NE(window->InitWindow(), nullptr);
    EXPECT_EQ(window->InitWindow()->GetTransform().Parent(), &canvas);
    EXPECT_FALSE(window->InitWindow()->ActiveSelf());
    ASSERT_NE(window->ListVexoUiElements(), nullptr);
  }
  // Kept across scene loads with the singleton root.
  EXPECT_EQ(a1->InitWindow()->GetScene().Handle(), GetWorld().PersistentScene().handle);
  // Children follow the order of the groups, then of the windows in each: index 0 is A1, 1 is A2,
  // 2 is B1.
  EXPECT_EQ(canvas.GetChild(0).GetGameObject().Name(), "A1");
  EXPECT_EQ(canvas.GetChild(2).GetGameObject().Name(), "B1");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerTest, ASecondInitMakesASecondCanvasButLeavesTheWindowsWhereTheyWere) {
  RegisterSettings({a});
  VexoUiManager& manager = StartManagerWithWindows();
  engine::RectTransform* first = manager.mainCanvas.Get();
  engine::GameObject* window = a1->InitWindow();

  // A window that already has an instance keeps it, so the new canvas stays empty. The old canvas
  // is not destroyed, which keeps `first` valid and leaves the manager with two children.
  manager.InitWindows();
  EXPECT_NE(manager.mainCanvas.Get(), first);
  EXPECT_EQ(manager.mainCanvas->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(a1->InitWindow(), window);
  EXPECT_EQ(window->GetTransform().Parent(), &first->GetTransform());
  EXPECT_EQ(manager.GetTransform().ChildCount(), 2u);
}

TEST_F(VexoUiManagerTest, OpeningAGroupHidesTheOpenOneAndExtendsTheHistory) {
  RegisterSettings({a, b});
  VexoUiManager& manager = StartManagerWithWindows();

  a->OpenWindow();
  EXPECT_TRUE(Shown(*a1) && Shown(*a2));
  EXPECT_TRUE(a->IsEnabledWidnow());

  b->OpenWindow();
  EXPECT_FALSE(Shown(*a1) || Shown(*a2));
  EXPECT_FALSE(a->IsEnabledWidnow());
  EXPECT_TRUE(Shown(*b1));
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{a.get(), b.get()}));

  b->OpenWindow();  // already open: nothing, not even a history entry
  EXPECT_EQ(History(manager).size(), 2u);

  // Closed and opened again: a second entry for the same group.
  manager.CloseAllGroup();
  // Closing clears the flags but leaves the history at [A, B]. Whether a group counts as already
  // open follows its state, not the last history entry, so the next open appends B again.
  EXPECT_FALSE(Shown(*b1) || b->isEnabledWindow);
  b->OpenWindow();
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{a.get(), b.get(), b.get()}));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerTest, BackAlternatesBetweenTheLastTwoGroupsAndNeverShortensTheHistory) {
  RegisterSettings({a, b, c});
  VexoUiManager& manager = StartManagerWithWindows();
  c->OpenWindow();
  a->OpenWindow();
  b->OpenWindow();

  b->OpenLastWindow();  // the handler of a window's back control
  EXPECT_TRUE(Shown(*a1) && !Shown(*b1) && !Shown(*c1));
  // Going back opens the entry before the last and appends it, then removes its first occurrence:
  // [C, A, B] becomes [C, A, B, A], then [C, B, A]. The length stays at three.
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{c.get(), b.get(), a.get()}));

  manager.OpenLastWindow();
  EXPECT_TRUE(Shown(*b1) && !Shown(*a1));
  // The same steps from [C, B, A] give [C, B, A, B], then [C, A, B]. C is never second to last, so
  // repeated back calls do not reach it.
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{c.get(), a.get(), b.get()}));

  manager.OpenLastWindow();
  EXPECT_TRUE(Shown(*a1) && !Shown(*b1));
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{c.get(), b.get(), a.get()}));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerTest, BackRemovesTheFirstEntryOfTheReopenedGroup) {
  RegisterSettings({a, b});
  VexoUiManager& manager = StartManagerWithWindows();
  a->OpenWindow();
  b->OpenWindow();
  a->OpenWindow();
  b->OpenWindow();  // [A, B, A, B]

  manager.OpenLastWindow();  // opens A, appends it, then drops A's first entry
  EXPECT_TRUE(Shown(*a1));
  // [A, B, A, B] plus A is [A, B, A, B, A], and dropping index 0 leaves [B, A, B, A]. Dropping the
  // later A at index 2 would leave [A, B, B, A] instead.
  EXPECT_EQ(History(manager), (std::vector<VexoUiWindowGroup*>{b.get(), a.get(), b.get(), a.get()}));
}

TEST_F(VexoUiManagerTest, BackStopsAtALobbyAssetOrAHistoryShorterThanTwo) {
  // The first argument is the asset's name, the second the name the group is opened by. The three
  // groups separate the cases: a plain Lobby asset, one inside a folder, and one called Lobby only
  // by its group name.
  auto lobby = Group("Lobby", "Main", {Window("L1")});
  auto lobbyInFolder = Group("Ui/Lobby", "Start", {Window("L2")});
  auto namedLobby = Group("Home", "Lobby", {Window("H1")});
  RegisterSettings({a, b, lobby, lobbyInFolder, namedLobby});
  VexoUiManager& manager = StartManagerWithWindows();

  manager.OpenLastWindow();  // empty history
  a->OpenWindow();
  manager.OpenLastWindow();  // one entry
  EXPECT_TRUE(Shown(*a1));
  EXPECT_EQ(History(manager).size(), 1u);

  for (auto& top : {lobby, lobbyInFolder}) {
    // Opening B first puts a group before the lobby in the history, so a refusal to go back can't
    // be explained by a history that is too short.
    b->OpenWindow();
    top->OpenWindow();
    auto before = History(manager);
    manager.OpenLastWindow();
    EXPECT_EQ(History(manager), before) << top->name;
    EXPECT_TRUE(top->isEnabledWindow) << top->name;
  }

  // "Lobby" as the name the group is opened by protects nothing: the test is on the asset's name.
  b->OpenWindow();
  namedLobby->OpenWindow();
  manager.OpenLastWindow();
  EXPECT_TRUE(b->isEnabledWindow);
  EXPECT_FALSE(namedLobby->isEnabledWindow);
  // Stricter than LoggedProblems: no log entry of any type is allowed, so stopping at a lobby or
  // at a short history is silent.
  EXPECT_TRUE(LogCapture().Entries().empty());
}

TEST_F(VexoUiManagerTest, FindByNameOpensTheFirstMatchingGroupOrReportsTheName) {
  auto twin = Group("GroupTwin", "A", {Window("T1")});
  // B comes first to show that the search goes by name and not position; the twin comes after A to
  // show that it ends at the first match.
  RegisterSettings({b, a, twin});
  VexoUiManager& manager = StartManagerWithWindows();

  manager.InitWindowFindByName("A");
  EXPECT_TRUE(a->isEnabledWindow);
  EXPECT_FALSE(twin->isEnabledWindow);

  manager.InitWindowFindByName("a");  // exact, case-sensitive
  // A failed lookup leaves the group that was open as it is.
  EXPECT_TRUE(a->isEnabledWindow);
  EXPECT_EQ(LogCapture().Messages(LogType::Error), std::vector<std::string>{Error("Окно a не существует!")});
}

TEST_F(VexoUiManagerTest, WithoutSettingsNothingIsCreatedAndLookupsFailQuietlyButOne) {
  VexoUiManager& manager = StartManager();
  EXPECT_EQ(manager.settings, nullptr);
  // Without settings the list is empty rather than null, so it can still be read.
  EXPECT_TRUE(manager.windows->empty());
  EXPECT_EQ(LogCapture().Messages(LogType::Error), std::vector<std::string>{Error(VexoUiManager::kNotLoadedMessage)});

  // Returns early without throwing: no canvas is made and the ready check stays false.
  manager.InitWindows();
  EXPECT_FALSE(manager.AwaitInitAllWindow());
  EXPECT_FALSE(manager.mainCanvas);
  EXPECT_EQ(manager.GetTransform().ChildCount(), 0u);
  manager.OpenLastWindow();
  EXPECT_EQ(manager.GetUiElement<engine::Image>("Any"), nullptr);

  manager.InitWindowFindByName("Review");
  EXPECT_TRUE(LogCapture().Contains(LogType::Error, Error("Окно Review не существует!")));
}

TEST_F(VexoUiManagerTest, GetUiElementWalksInOrderAndSkipsElementsWithoutTheType) {
  // The object name and the element's name are separate arguments; lookups use the last one. This
  // "Title" has no Image, so the search must pass over it and go on to the next window.
  auto plain = Window("Plain", [](engine::GameObject& root) { AddElement(root, "Label", "Title"); });
  auto withImage = Window("WithImage", [](engine::GameObject& root) {
    AddElement(root, "Icon", "Title").AddComponent<engine::Image>();
    auto& panel = AddElement(root, "Panel", "Panel");
    AddElement(panel, "Deep", "Deep").AddComponent<engine::Image>();  // a grandchild: not collected
  });
  auto later = Window("Later", [](engine::GameObject& root) { AddElement(root, "Icon", "Title").AddComponent<engine::Image>(); });
  RegisterSettings({Group("G1", "G1", {plain, withImage}), Group("G2", "G2", {later})});
  VexoUiManager& manager = StartManager();
  EXPECT_EQ(manager.GetUiElement<engine::Image>("Title"), nullptr);  // before the windows exist

  manager.InitWindows();
  engine::Image* found = manager.GetUiElement<engine::Image>("Title");
  ASSERT_NE(found, nullptr);
  // Both WithImage and Later hold a matching Image. The parent check proves that the earlier
  // window won.
  EXPECT_EQ(&found->GetTransform().Parent()->GetGameObject(), withImage->InitWindow());
  EXPECT_EQ(manager.GetUiElement<engine::Image>("Deep"), nullptr);
  EXPECT_EQ(manager.GetUiElement<engine::Image>("Panel"), nullptr);
  // Shows that Panel is registered, so the null above comes from its lacking an Image, not from an
  // unknown name.
  EXPECT_NE(manager.GetUiElement<VexoUiElement>("Panel"), nullptr);
  // Icon and Panel only: elements are collected from the window root's direct children.
  EXPECT_EQ(withImage->ListVexoUiElements()->size(), 2u);
  EXPECT_TRUE((*withImage->ListVexoUiElements())[0]->GetElement("Title"));
}

TEST_F(VexoUiManagerTest, GroupOperationsDoNothingWithoutAManager) {
  a->OpenWindow();
  EXPECT_FALSE(a->isEnabledWindow);
  // Set by hand so that CloseWindow has something to clear. The flag staying true shows that
  // closing changes nothing without a manager.
  a->isEnabledWindow = true;
  a->CloseWindow();
  EXPECT_TRUE(a->isEnabledWindow);
  a->OpenLastWindow();
  EXPECT_FALSE(VexoUiManager::HasInstance());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerTest, ACanvasTemplateWithoutRectTransformThrowsAndLeavesNothing) {
  auto settings = RegisterSettings({a});
  settings->mainCanvas = std::make_shared<engine::PrefabAsset>(engine::Prefab{"BareCanvas", {}});
  VexoUiManager& manager = StartManager();
  // Counted after the manager exists, so the comparison below covers only what InitWindows creates
  // and must remove when it throws.
  size_t objects = GetWorld().LiveObjectCount();

  EXPECT_THROW(manager.InitWindows(), std::invalid_argument);
  EXPECT_FALSE(manager.AwaitInitAllWindow());
  EXPECT_EQ(GetWorld().LiveObjectCount(), objects);
  // The canvas is checked before any window is created, so the failure leaves no window instance
  // behind.
  EXPECT_EQ(a1->InitWindow(), nullptr);

  // A null template fails with the same exception type as one without a RectTransform.
  settings->mainCanvas = nullptr;
  EXPECT_THROW(manager.InitWindows(), std::invalid_argument);
}

TEST_F(VexoUiManagerTest, AWindowWithoutTemplateCannotBeCreated) {
  // Built directly, without the fixture's helper, so that it has no template. Creating it and
  // listing its elements throw, while ChangeState simply returns.
  auto broken = std::make_shared<VexoUiWindow>();
  broken->name = "Broken";
  EXPECT_THROW(broken->Init(nullptr), std::invalid_argument);
  EXPECT_THROW(broken->GetAllElements(), engine::MissingReferenceError);
  broken->ChangeState(true);  // nothing to show
  EXPECT_EQ(broken->InitWindow(), nullptr);
}

// ---- the settings file ----

class VexoUiManagerFileTest : public testing::UiFixture {
 protected:
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // resource root moves here. Call it before the manager starts, since the settings are read in
  // its first frame.
  void WriteSettings(const std::string& json) {
    std::ofstream(DataFolder() / "VexoUiManagerSettings.json") << json;
    engine::Resources::SetRoot(DataFolder());
  }
};

TEST_F(VexoUiManagerFileTest, TheBuildsSettingsAssetGivesAReviewGroupOnAFullScreenCanvas) {
  engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  VexoUiManager& manager = StartManagerWithWindows();
  ASSERT_TRUE(manager.AwaitInitAllWindow()) << LoggedProblems();
  EXPECT_FLOAT_EQ(manager.mainCanvas->Width(), 1080);
  EXPECT_FLOAT_EQ(manager.mainCanvas->Height(), 1920);

  manager.settings->OpenReview();
  ASSERT_EQ(manager.openWindowGroups.size(), 1u);
  auto& review = manager.openWindowGroups[0];
  EXPECT_EQ(review->nameGroup, "Review");
  EXPECT_EQ(review->ObjectName(), "Review");
  EXPECT_TRUE(Shown(*review->windows.at(0)));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoUiManagerFileTest, GroupsAndWindowsMayBeTheirOwnFilesSharedByEveryone) {
  std::filesystem::create_directories(DataFolder() / "Ui");
  std::ofstream(DataFolder() / "Ui" / "Lobby.json") << R"({"nameGroup": "Main", "windows": ["Ui/WindowMain"]})";
  std::ofstream(DataFolder() / "Ui" / "WindowMain.json") << R"({"prefabWindow": "[Vexo] WindowReview"})";
  WriteSettings(R"({"mainCanvas": "[Vexo] UiMainCanvas", "windowGroups": ["Ui/Lobby"]})");
  VexoUiManager& manager = StartManagerWithWindows();

  ASSERT_EQ(manager.windows->size(), 1u);
  auto group = manager.windows->at(0);
  EXPECT_EQ(group->ObjectName(), "Lobby");
  // Pointer equality: loading the same path again gives the very object the group holds, so files
  // that name one window share it and its instance.
  EXPECT_EQ(group->windows.at(0), engine::Resources::Load<VexoUiWindow>("Ui/WindowMain"));
  EXPECT_FALSE(group->isEnabledWindow);
  EXPECT_NE(group->windows.at(0)->InitWindow(), nullptr);
}

TEST_F(VexoUiManagerFileTest, AMalformedFileIsReportedWithItsFieldAndTreatedAsMissing) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case pairs a broken file with the path expected in the report, indexes included, such as
  // windowGroups[0].windows[0].
  for (const Case& c : {
           Case{R"({"windowGroups": [{"windows": [{"prefabWindow": "NoSuchTemplate"}]}]})", "windowGroups[0].windows[0]"},
           Case{R"({"windowGroups": [{"windows": [{}]}]})", "windowGroups[0].windows[0]"},
           Case{R"({"windowGroups": [{"windows": [{"prefabWindow": null}]}]})", "windowGroups[0].windows[0].prefabWindow"},
           Case{R"({"windowGroups": [null]})", "windowGroups[0]"},
           Case{R"({"windowGroups": [{"nameGroup": 3}]})", "windowGroups[0].nameGroup"},
           Case{R"({"mainCanvas": "NoSuchCanvas"})", "mainCanvas"},
       }) {
    SCOPED_TRACE(c.json);
    // Loaded resources and log entries outlive a pass, so both are cleared before the next file is
    // written. The manager is destroyed at the end of the pass for the same reason.
    engine::Resources::UnloadAll();
    LogCapture().Clear();
    WriteSettings(c.json);
    VexoUiManager::InstantiateSingleton(true);
    VexoUiManager& manager = *VexoUiManager::StoredInstance();
    Step(1);

    EXPECT_EQ(manager.settings, nullptr);
    EXPECT_TRUE(manager.windows->empty());
    auto exceptions = LogCapture().Messages(LogType::Exception);
    // One bad field gives one exception. The assert also guards the index below.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("VexoUiManagerSettings.json"), std::string::npos) << exceptions[0];
    // The closing quote is not part of the search, so a longer path that begins with the expected
    // one matches too.
    EXPECT_NE(exceptions[0].find(std::string("field '") + c.field), std::string::npos) << exceptions[0];
    EXPECT_TRUE(LogCapture().Contains(LogType::Error, VexoUiManager::kNotLoadedMessage));
    engine::DestroyImmediate(manager.GetGameObject());
  }
}

}  // namespace
}  // namespace vexo
