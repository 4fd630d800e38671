#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

class Transforms : public EngineFixture {};

TEST_F(Transforms, SetParentKeepsWorldOrLocalPosition) {
  auto& parent = GameObject::Create("P");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});

  auto& kept = GameObject::Create("Kept");
  kept.GetTransform().SetPosition({1, 2, 3});
  kept.GetTransform().SetParent(&parent.GetTransform(), true);
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().LossyScale(), {1, 1, 1}));

  auto& local = GameObject::Create("Local");
  local.GetTransform().SetPosition({1, 0, 0});
  local.GetTransform().SetParent(&parent.GetTransform(), false);
  EXPECT_TRUE(ApproximatelyEqual(local.GetTransform().LocalPosition(), {1, 0, 0}));
  // Rotated 90 degrees about up, scaled by 2: local +x lands at world -z * 2.
  EXPECT_TRUE(ApproximatelyEqual(local.GetTransform().Position(), {10, 0, -2}));

  kept.GetTransform().SetParent(nullptr, true);
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().Position(), {1, 2, 3}));
}

// The cached world pose follows every change of an ancestor, and a watcher hears of each change that
// comes after it read the pose.
TEST_F(Transforms, CachedWorldPoseFollowsAncestorsAndTellsWatchers) {
  struct Counter : TransformWatcher {
    int changes = 0;
    void OnTransformChanged(Transform&) override { ++changes; }
  } watcher;
  auto& root = GameObject::Create("root").GetTransform();
  auto& mid = GameObject::Create("mid").GetTransform();
  auto& leaf = GameObject::Create("leaf").GetTransform();
  mid.SetParent(&root);
  leaf.SetParent(&mid);
  leaf.SetLocalPosition({1, 0, 0});
  leaf.AddWatcher(watcher);
  leaf.AddWatcher(watcher);  // once only
  EXPECT_TRUE(ApproximatelyEqual(leaf.Position(), {1, 0, 0}));

  root.SetPosition({0, 5, 0});
  mid.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // unread since the last change: no second call
  EXPECT_EQ(watcher.changes, 1);
  EXPECT_TRUE(ApproximatelyEqual(leaf.Position(), {0, 5, -1}));
  root.SetLocalScale({2, 2, 2});
  EXPECT_EQ(watcher.changes, 2);
  EXPECT_TRUE(ApproximatelyEqual(leaf.Position(), {0, 5, -2}));
  EXPECT_TRUE(ApproximatelyEqual(leaf.LossyScale(), {2, 2, 2}));

  leaf.SetParent(nullptr, false);  // the local pose becomes the world pose
  EXPECT_EQ(watcher.changes, 3);
  EXPECT_TRUE(ApproximatelyEqual(leaf.Position(), {1, 0, 0}));
  leaf.RemoveWatcher(watcher);
  leaf.SetPosition({3, 3, 3});
  EXPECT_EQ(watcher.changes, 3);
}

TEST_F(Transforms, ChildrenKeepTheirOrder) {
  auto& p = GameObject::Create("P");
  for (const char* n : {"a", "b", "c"}) GameObject::Create(n).GetTransform().SetParent(&p.GetTransform());
  auto& t = p.GetTransform();
  EXPECT_EQ(t.GetChild(0).Name(), "a");
  EXPECT_EQ(t.GetChild(2).Name(), "c");
  t.GetChild(2).SetAsFirstSibling();
  EXPECT_EQ(t.GetChild(0).Name(), "c");
  EXPECT_EQ(t.GetChild(1).GetSiblingIndex(), 1u);
  EXPECT_THROW(t.GetChild(3), std::out_of_range);
  EXPECT_EQ(t.Find("b")->Name(), "b");
  EXPECT_EQ(t.Find("zzz"), nullptr);
}

TEST_F(Transforms, CannotParentUnderOwnDescendant) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  b.GetTransform().SetParent(&a.GetTransform());
  EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
  EXPECT_THROW(a.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
}


// Watchers are told in the order they came; when the first goes, the next takes its place, and the
// list of the others keeps working as it empties and fills again.
TEST_F(Transforms, SeveralWatchersAreToldInTheOrderTheyCame) {
  std::vector<char> told;
  struct Named : TransformWatcher {
    Named(std::vector<char>& journal, char tag) : log(journal), name(tag) {}
    void OnTransformChanged(Transform&) override { log.push_back(name); }
    std::vector<char>& log;
    char name;
  } a(told, 'a'), b(told, 'b'), c(told, 'c');
  auto& t = GameObject::Create("watched").GetTransform();
  auto change = [&] {
    told.clear();
    (void)t.Position();  // read, so the next change is told
    t.SetLocalPosition(t.LocalPosition() + Vector3{1, 0, 0});
    return std::string(told.begin(), told.end());
  };
  for (auto* w : {&a, &b, &c, &b}) t.AddWatcher(*w);
  EXPECT_EQ(change(), "abc");
  t.RemoveWatcher(a);
  EXPECT_EQ(change(), "bc");
  t.RemoveWatcher(c);
  t.AddWatcher(a);
  EXPECT_EQ(change(), "ba");
  t.RemoveWatcher(b);
  t.RemoveWatcher(a);
  t.RemoveWatcher(a);  // not watching: nothing happens
  EXPECT_EQ(change(), "");
  t.AddWatcher(c);
  t.AddWatcher(a);
  EXPECT_EQ(change(), "ca");
  t.RemoveWatcher(c);
  t.RemoveWatcher(a);
}

// The places of destroyed transforms are handed out again (in a release build most often at once):
// a transform made there starts fresh, with nothing of the old one's pose, family or watchers, and a
// reference to the old one stays dead.
TEST_F(Transforms, ATransformMadeWhereADestroyedOneLayStartsFresh) {
  struct Counter : TransformWatcher {
    int changes = 0;
    void OnTransformChanged(Transform&) override { ++changes; }
  } first, second;
  auto& keeper = GameObject::Create("keeper").GetTransform();
  std::vector<Ref<Transform>> old;
  for (int i = 0; i < 4; ++i) {
    auto& go = GameObject::Create("old");
    Transform& t = go.GetTransform();
    t.SetParent(&keeper);
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quaternion::Euler(0, 45, 0));
    t.SetLocalScale({2, 2, 2});
    GameObject::Create("child").GetTransform().SetParent(&t);
    t.AddWatcher(first);
    t.AddWatcher(second);  // the second one lives in the list of the others
    (void)t.Position();
    old.emplace_back(t);
  }
  for (auto& t : old) Destroy(t->GetGameObject());  // still watched: the watchers outlive them
  Step();
  EXPECT_EQ(keeper.ChildCount(), 0u);
  for (auto& t : old) EXPECT_TRUE(t == nullptr);

  std::vector<Transform*> made;
  for (int i = 0; i < 8; ++i) made.push_back(&GameObject::Create("new").GetTransform());
  for (Transform* t : made) {
    EXPECT_EQ(t->Parent(), nullptr);
    EXPECT_EQ(t->ChildCount(), 0u);
    EXPECT_TRUE(ApproximatelyEqual(t->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(ApproximatelyEqual(t->LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(ApproximatelyEqual(t->Position(), {0, 0, 0}));
    EXPECT_TRUE(ApproximatelyEqual(t->Forward(), Vector3::Forward()));
    EXPECT_TRUE(ApproximatelyEqual(t->LossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Ref<Transform>(t));
    t->SetPosition({5, 5, 5});
  }
  for (auto& t : old) EXPECT_TRUE(t == nullptr) << "a new transform in the old place revived the old reference";
  EXPECT_EQ(first.changes, 0);
  EXPECT_EQ(second.changes, 0);
}

}  // namespace
}  // namespace engine::testing
