// Instantiate of a live object: the copied tree, its hooks, and originals that cannot be copied.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/world.hpp"
#include "tests/engine/core/recorder.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Copies its label; on creation it writes what it sees of its object (children are there already).
class Labelled : public Component {
 public:
  Labelled(Journal& journal, std::string name) : label(std::move(name)), _j(journal) {}
  // The copy is built by adding a new component to the target, so only the journal and the label
  // pass over. `created` is left out and starts at 0, which lets a test count the copy's own hooks
  // apart from the original's.
  Component* CopyTo(GameObject& target) const override { return &target.AddComponent<Labelled>(_j, label); }

  std::string label;
  int created = 0;

 protected:
  void OnCreate() override {
    ++created;
    _j.Add(label + ".OnCreate children=" + std::to_string(GetTransform().ChildCount()));
  }

 private:
  Journal& _j;
};

// Gives no CopyTo of its own, so a tree that holds one makes Instantiate throw.
class Uncopyable : public Component {};

class InstantiateCopy : public EngineFixture {
 protected:
  // Builds Window > Icon > {Counter, Hidden} and returns Icon, the object the tests copy. Window
  // stands at x = 5, so Icon's local and world places differ: local (1, 2, 3) is world (6, 2, 3),
  // and a copy that mixes them up shows it.
  GameObject& Tree() {
    auto& parent = GameObject::Create("Window");
    parent.GetTransform().SetPosition({5, 0, 0});
    auto& icon = GameObject::Create("Icon");
    icon.GetTransform().SetParent(&parent.GetTransform(), false);
    icon.GetTransform().SetLocalPosition({1, 2, 3});
    icon.GetTransform().SetLocalScale({2, 2, 2});
    icon.GetTransform().SetLocalEulerAngles({0, 90, 0});
    icon.SetLayer(5);
    icon.SetTag("Icon");
    icon.AddComponent<Labelled>(j, "icon");
    auto& text = GameObject::Create("Counter");
    text.GetTransform().SetParent(&icon.GetTransform(), false);
    text.GetTransform().SetLocalPosition({0, -1, 0});
    text.AddComponent<Labelled>(j, "text");
    auto& hidden = GameObject::Create("Hidden");
    hidden.GetTransform().SetParent(&icon.GetTransform(), false);
    hidden.SetActive(false);
    // Drops the lines the originals wrote on creation; what a test reads later comes from the
    // copies.
    j.Clear();
    return icon;
  }
  Journal j;
};

TEST_F(InstantiateCopy, UnderAParentTheCopyKeepsLocalValuesAndItsHooksRunOnceTheTreeIsWhole) {
  auto& icon = Tree();
  auto& window = *icon.GetTransform().Parent();
  GameObject& copy = Instantiate(icon, &window);

  EXPECT_EQ(copy.Name(), "Icon(Clone)");
  EXPECT_EQ(copy.GetTransform().Parent(), &window);
  // The original and its copy, side by side.
  EXPECT_EQ(window.ChildCount(), 2u);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copy.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(Quaternion::Angle(copy.GetTransform().LocalRotation(), icon.GetTransform().LocalRotation()), 0, 1e-3);
  EXPECT_EQ(copy.Layer(), 5);
  EXPECT_EQ(copy.Tag(), "Icon");
  ASSERT_EQ(copy.GetTransform().ChildCount(), 2u);
  GameObject& text = copy.GetTransform().GetChild(0).GetGameObject();
  EXPECT_EQ(text.Name(), "Counter");
  EXPECT_EQ(text.GetTransform().LocalPosition(), (Vector3{0, -1, 0}));
  EXPECT_EQ(text.GetComponent<Labelled>()->label, "text");
  EXPECT_FALSE(copy.GetTransform().GetChild(1).GetGameObject().ActiveSelf());
  EXPECT_NE(copy.GetComponent<Labelled>(), icon.GetComponent<Labelled>());
  // The count of 2 shows that both children already hung under the copy when its OnCreate ran;
  // hooks run while the tree was still growing would report fewer. The parent's hook comes before
  // the child's.
  EXPECT_THAT(j.lines, ElementsAre("icon.OnCreate children=2", "text.OnCreate children=0"));
}

TEST_F(InstantiateCopy, WithoutAParentTheCopyIsARootAtTheOriginalsWorldPlace) {
  auto& icon = Tree();
  // With no parent to be local to, the copy must land at (6, 2, 3), the icon's world place, and
  // not at its local (1, 2, 3).
  GameObject& copy = Instantiate(icon);
  EXPECT_EQ(copy.GetTransform().Parent(), nullptr);
  Vector3 p = copy.GetTransform().Position(), q = icon.GetTransform().Position();
  EXPECT_NEAR(p.x, q.x, 1e-5);
  EXPECT_NEAR(p.z, q.z, 1e-5);
  GameObject& moved = Instantiate(icon, {.position = Vector3{0, 7, 0}});
  EXPECT_EQ(moved.GetTransform().Position(), (Vector3{0, 7, 0}));
}

TEST_F(InstantiateCopy, AnInactiveOriginalGivesAnInactiveCopyWhoseHooksWait) {
  auto& icon = Tree();
  icon.SetActive(false);
  // Window itself stays active, so it is the copy's own flag, taken over from the icon, that holds
  // its hooks back.
  GameObject& copy = Instantiate(icon, icon.GetTransform().Parent());
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_EQ(copy.GetComponent<Labelled>()->created, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Labelled>()->created, 1);
}

TEST_F(InstantiateCopy, AComponentThatCannotBeCopiedNamesItselfAndLeavesNothing) {
  auto& icon = Tree();
  // Put on Counter and not on the icon passed in, so the message has to name the object that
  // really holds the part.
  icon.GetTransform().GetChild(0).GetGameObject().AddComponent<Uncopyable>();
  // Taken once the originals stand, so an equal count afterwards means the failed copy left no
  // object behind.
  size_t before = GetWorld().LiveObjectCount();
  try {
    Instantiate(icon);
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Uncopyable"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'Counter'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(GetWorld().LiveObjectCount(), before);
  EXPECT_TRUE(j.lines.empty()) << "no hook ran on the half-made copy";
}

}  // namespace
}  // namespace engine::testing
