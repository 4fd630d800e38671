#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "tests/engine/core/recorder.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Objects : public EngineFixture {
 protected:
  Journal j;
};

TEST_F(Objects, RefIsLiveUntilEndOfFrameThenNullAndThrows) {
  auto& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(j, "a");
  Ref<GameObject> goRef(go);
  Ref<Recorder> compRef(r);
  Ref<Component> baseRef = compRef;
  Destroy(go);
  EXPECT_TRUE(goRef.IsAlive());  // deferred to the end of the frame
  Step();
  EXPECT_TRUE(goRef == nullptr);
  EXPECT_TRUE(compRef == nullptr);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(goRef.TryGet(), nullptr);
  EXPECT_THROW(goRef->Name(), MissingReferenceError);
  EXPECT_THROW(*compRef, MissingReferenceError);
  EXPECT_THROW(Ref<GameObject>()->Name(), MissingReferenceError);
}

TEST_F(Objects, DestroyRunsDeactivateThenDestroyedChildrenBeforeParents) {
  auto& p = GameObject::Create("P");
  p.AddComponent<Recorder>(j, "p");
  auto& c = GameObject::Create("C");
  c.GetTransform().SetParent(&p.GetTransform());
  c.AddComponent<Recorder>(j, "c");
  auto& off = GameObject::Create("D");
  off.GetTransform().SetParent(&p.GetTransform());
  off.SetActive(false);
  off.AddComponent<Recorder>(j, "d");
  j.Clear();
  Destroy(p);
  Destroy(p);  // twice is once
  Step();
  std::erase_if(j.lines, [](const std::string& s) { return s.find("Update") != std::string::npos ||
                                                           s.find("Start") != std::string::npos ||
                                                           s.find("Physics") != std::string::npos; });
  EXPECT_THAT(j.lines, ElementsAre("c.OnDeactivated", "c.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"))
      << "d never ran OnCreate, so it gets no OnDestroyed";
  EXPECT_EQ(GetWorld().LiveObjectCount(), 0u);
}

TEST_F(Objects, DestroyWithDelayFollowsScaledTime) {
  auto& go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  Destroy(go, 0.1f);
  Step(4);  // 0.08 s
  EXPECT_TRUE(ref.IsAlive());
  Time::SetTimeScale(0);
  Step(50);
  EXPECT_TRUE(ref.IsAlive());
  Time::SetTimeScale(1);
  Step(1);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(Objects, DestroyedComponentLeavesItsObject) {
  auto& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(j, "a");
  Destroy(r);
  Step();
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go.Components().size(), 1u);  // the transform
  Destroy(go.GetTransform());
  Step();
  EXPECT_TRUE(LogCapture().Contains(LogType::Error, "Transform cannot be destroyed"));
  EXPECT_TRUE(go.IsAlive());
}

TEST_F(Objects, PrefabInstantiateBuildsTreeAndRunsHooksBeforeReturning) {
  Prefab prefab{"Strawberry", [&](GameObject& root) {
                  root.AddComponent<Recorder>(j, "root");
                  auto& leaf = GameObject::Create("Leaf");
                  leaf.GetTransform().SetParent(&root.GetTransform(), false);
                  leaf.AddComponent<Recorder>(j, "leaf");
                  EXPECT_TRUE(j.lines.empty()) << "hooks wait until the tree is built";
                }};
  auto& parent = GameObject::Create("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  GameObject& a = Instantiate(prefab, Vector3{1, 2, 3}, Quaternion::Identity(), &parent.GetTransform());
  EXPECT_THAT(j.lines, ElementsAre("root.OnCreate", "root.OnActivated", "leaf.OnCreate", "leaf.OnActivated"));
  EXPECT_EQ(a.Name(), "Strawberry");
  EXPECT_EQ(&a.GetTransform().Parent()->GetGameObject(), &parent);
  EXPECT_TRUE(ApproximatelyEqual(a.GetTransform().Position(), {1, 2, 3}));
  j.Clear();
  GameObject& b = Instantiate(prefab);
  EXPECT_NE(&a, &b);
  EXPECT_NE(b.GetTransform().Find("Leaf"), nullptr);
}

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};
class Greeter : public Component, public IGreeter {
 public:
  int Greet() override { return 7; }
};

TEST_F(Objects, FindByTypeSeesInterfacesAndRespectsInactive) {
  auto& root = GameObject::Create("Root");
  auto& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&root.GetTransform());
  auto& g = child.AddComponent<Greeter>();
  EXPECT_EQ(FindFirstObjectOfType<IGreeter>(), &g);
  EXPECT_EQ(root.GetComponentInChildren<IGreeter>(), &g);
  EXPECT_EQ(child.GetComponentInParent<Transform>(), &child.GetTransform());
  EXPECT_EQ(g.GetComponentInParent<Greeter>(), &g);
  Ref<IGreeter> ref(&g);
  EXPECT_EQ(ref->Greet(), 7);
  child.SetActive(false);
  EXPECT_EQ(FindFirstObjectOfType<IGreeter>(), nullptr);
  EXPECT_EQ(FindFirstObjectOfType<IGreeter>(true), &g);
  EXPECT_EQ(root.GetComponentInChildren<Greeter>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Greeter>(true), &g);
  EXPECT_EQ(child.GetComponentInParent<Greeter>(), nullptr);
  EXPECT_EQ(child.GetComponentInParent<Greeter>(true), &g);
}

TEST_F(Objects, LayersTagsAndHideFlags) {
  auto& go = GameObject::Create("A");
  go.SetLayer(31);
  EXPECT_THROW(go.SetLayer(32), std::out_of_range);
  EXPECT_EQ(go.Layer(), 31);
  EXPECT_TRUE(go.CompareTag("Untagged"));
  go.SetTag("Player");
  EXPECT_TRUE(go.CompareTag("Player"));
  go.SetHideFlags(HideFlags::DontSave);
  EXPECT_EQ(static_cast<int>(go.GetHideFlags()), 52);
  EXPECT_TRUE(HasFlag(go.GetHideFlags(), HideFlags::DontSaveInBuild));
}

TEST_F(Objects, DontDestroyOnLoadMovesRootIntoPersistentScene) {
  auto& go = GameObject::Create("Keep");
  auto& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&go.GetTransform());
  DontDestroyOnLoad(child);  // only roots
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "root objects"));
  DontDestroyOnLoad(go);
  EXPECT_EQ(go.GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(child.GetScene(), go.GetScene());
}

}  // namespace
}  // namespace engine::testing
