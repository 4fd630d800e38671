/*
 * Checks how objects live and die: references that turn null, destroys that are deferred, timed or
 * immediate, and whole trees going down while their hooks move or destroy other objects. Destroy
 * leaves its work to a later Step, whereas DestroyImmediate and DestroyScene finish within the
 * call, which decides where a test has to step before it looks. Recorders write the order of the
 * hooks into the fixture's journal, and LiveObjectCount tells what is left. Further tests cover
 * component storage, copies built from a prefab, lookup by type, layers and tags, and the
 * persistent scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
  // Made from the derived reference, it follows the same component and must turn null along with
  // it, though nobody destroys the component by name.
  Ref<Component> baseRef = compRef;
  Destroy(go);
  EXPECT_TRUE(goRef.IsAlive());  // deferred to the end of the frame
  Step();
  EXPECT_TRUE(goRef == nullptr);
  EXPECT_TRUE(compRef == nullptr);
  EXPECT_FALSE(baseRef);
  // TryGet is the way to ask without an exception: it gives null where -> and * throw.
  EXPECT_EQ(goRef.TryGet(), nullptr);
  EXPECT_THROW(goRef->Name(), MissingReferenceError);
  EXPECT_THROW(*compRef, MissingReferenceError);
  // A reference that was never set throws the same error as one whose object has died.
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
  // Turned off before its recorder is added, so that recorder's OnCreate never runs, and without
  // it there is nothing to undo.
  off.SetActive(false);
  off.AddComponent<Recorder>(j, "d");
  j.Clear();
  Destroy(p);
  Destroy(p);  // twice is once
  Step();
  // The destroy comes at the end of a whole frame, so the same Step first writes start, physics
  // and update lines. They are taken out to leave the teardown alone.
  std::erase_if(j.lines, [](const std::string& s) { return s.find("Update") != std::string::npos ||
                                                           s.find("Start") != std::string::npos ||
                                                           s.find("Physics") != std::string::npos; });
  EXPECT_THAT(j.lines, ElementsAre("c.OnDeactivated", "c.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"))
      << "d never ran OnCreate, so it gets no OnDestroyed";
  EXPECT_EQ(GetWorld().LiveObjectCount(), 0u);
}

// Trees both wide and deep, destroyed by a scene's end and by Destroy: every component's hooks run
// once, OnDeactivated before OnDestroyed, every object after all its descendants, and the scene's
// roots and each parent's children are emptied as the objects go.
TEST_F(Objects, TreesGoChildrenBeforeParentsWithEveryHookOnce) {
  struct Node {
    std::string tag;
    int parent;  // index of its parent, -1 for a root
  };
  // `nodes` and `made` grow together: index i in both is the object tagged "n" + i.
  std::vector<Node> nodes;
  std::vector<GameObject*> made;
  std::vector<std::vector<std::string>> childTags;  // seen empty when the parent's OnDestroyed runs
  // Makes one object with a recorder and returns its index, so calls can be nested:
  // add(add(mixed)) hangs a leaf under a new child.
  auto add = [&](int parent) {
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({"n" + std::to_string(index), parent});
    auto& go = GameObject::Create(nodes.back().tag);
    if (parent >= 0) go.GetTransform().SetParent(&made[static_cast<size_t>(parent)]->GetTransform());
    auto& r = go.AddComponent<Recorder>(j, nodes.back().tag);
    Transform* t = &go.GetTransform();
    // `t` is captured by value because it is a local of `add`, gone long before the hook runs; the
    // fixture's and the test's own variables outlive the call and can go by reference.
    r.onDestroy = [&, t] { EXPECT_EQ(t->ChildCount(), 0u) << t->Name() << " still has children"; };
    made.push_back(&go);
    return index;
  };
  // The indexes come out as 0 with children 1 to 6 (wide), 7 to 13 each under the one before
  // (deep), and 14 with children 15, 17 and 19 that carry the leaves 16, 18 and 20 (mixed): 21
  // objects in all.
  const int wide = add(-1);
  for (int i = 0; i < 6; ++i) add(wide);
  int chain = add(-1);
  for (int i = 0; i < 6; ++i) chain = add(chain);
  const int mixed = add(-1);
  for (int i = 0; i < 3; ++i) add(add(mixed));
  Step();

  // Reads the journal from front to back and notes each tag at its OnDestroyed. A second
  // OnDestroyed, or an OnDeactivated that comes after it, finds the tag noted already and fails.
  // The order of the notes then serves to compare objects with their ancestors.
  auto check = [&](const std::vector<int>& expected) {
    std::vector<std::string> destroyed;
    for (const std::string& line : j.lines) {
      // "n3.OnDestroyed" splits into the tag "n3" and the hook "OnDestroyed".
      const size_t dot = line.find('.');
      const std::string tag = line.substr(0, dot), hook = line.substr(dot + 1);
      if (hook == "OnDeactivated") {
        EXPECT_TRUE(std::find(destroyed.begin(), destroyed.end(), tag) == destroyed.end()) << tag;
      } else if (hook == "OnDestroyed") {
        EXPECT_TRUE(std::find(destroyed.begin(), destroyed.end(), tag) == destroyed.end()) << tag << " twice";
        destroyed.push_back(tag);
      }
    }
    // With doubles ruled out above and each expected tag looked up below, equal sizes also mean
    // that no object outside the expected set was destroyed.
    ASSERT_EQ(destroyed.size(), expected.size());
    for (int index : expected) {
      auto at = [&](int i) { return std::find(destroyed.begin(), destroyed.end(), nodes[static_cast<size_t>(i)].tag); };
      ASSERT_NE(at(index), destroyed.end()) << nodes[static_cast<size_t>(index)].tag << " got no OnDestroyed";
      // Climbs the whole chain to the root, not just to the parent. For n13 that is n12 down to
      // n7, and n13 must stand before each of them.
      for (int up = nodes[static_cast<size_t>(index)].parent; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
        EXPECT_LT(at(index), at(up)) << nodes[static_cast<size_t>(index)].tag << " after its ancestor";
    }
  };
  // The mixed tree by Destroy, the others by the scene's end.
  std::vector<int> mixedTree;
  // Climbs from each object, itself included, and takes it if the way up passes `mixed`. Here that
  // gives 14 to 20, seven objects.
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    for (int up = i; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
      if (up == mixed) mixedTree.push_back(i);
  j.Clear();
  Destroy(*made[static_cast<size_t>(mixed)]);
  Step();
  check(mixedTree);
  // 21 made less 7 gone leaves 14, and the roots still there are the wide and the deep tree's.
  EXPECT_EQ(GetWorld().LiveObjectCount(), nodes.size() - mixedTree.size());
  EXPECT_EQ(GetWorld().ActiveScene().RootCount(), 2u);

  std::vector<int> rest;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (std::find(mixedTree.begin(), mixedTree.end(), i) == mixedTree.end()) rest.push_back(i);
  j.Clear();
  // The scene goes within the call, so the check follows with no Step between.
  GetWorld().DestroyScene(GetWorld().ActiveScene().Handle());
  check(rest);
  EXPECT_EQ(GetWorld().LiveObjectCount(), 0u);
}

// A hook that runs as a tree goes down may move objects out of it: the object moved away lives on
// where it was put, with its world pose, and the one that moved itself away still goes, leaving no
// trace in its new parent.
TEST_F(Objects, ObjectsMovedOutOfATreeAsItGoesDown) {
  auto& keeper = GameObject::Create("keeper");
  keeper.GetTransform().SetPosition({0, 10, 0});
  auto& p = GameObject::Create("P");
  p.GetTransform().SetPosition({5, 0, 0});
  auto& a = GameObject::Create("A");
  a.GetTransform().SetParent(&p.GetTransform());
  a.GetTransform().SetLocalPosition({1, 0, 0});
  a.AddComponent<Recorder>(j, "a");
  auto& b = GameObject::Create("B");
  b.GetTransform().SetParent(&p.GetTransform());
  auto& rb = b.AddComponent<Recorder>(j, "b");
  // B goes first (the last child first); as it goes it takes itself and A under the keeper.
  rb.onDestroy = [&] {
    // B is already being destroyed: its move must not save it, nor leave a dead child under the
    // keeper. A's teardown has not begun, so its move does save it.
    b.GetTransform().SetParent(&keeper.GetTransform());
    a.GetTransform().SetParent(&keeper.GetTransform());
  };
  // Liveness is asked through these and not through the plain C++ references, which must not be
  // used once their object is gone.
  Ref<GameObject> aRef(a), bRef(b), pRef(p);
  Ref<Transform> bTransform(b.GetTransform());
  Step();
  j.Clear();
  Destroy(p);
  Step();
  EXPECT_TRUE(pRef == nullptr);
  EXPECT_TRUE(bRef == nullptr);
  EXPECT_TRUE(bTransform == nullptr);
  // An ASSERT, because the lines below use `a` directly.
  ASSERT_TRUE(aRef.IsAlive());
  ASSERT_EQ(keeper.GetTransform().ChildCount(), 1u);
  EXPECT_EQ(&keeper.GetTransform().GetChild(0), &a.GetTransform());
  // SetParent with one argument keeps the world pose. A stood at (5, 0, 0) + (1, 0, 0) = (6, 0,
  // 0); under the keeper at (0, 10, 0) that is local (6, -10, 0).
  EXPECT_TRUE(ApproximatelyEqual(a.GetTransform().Position(), {6, 0, 0}));
  EXPECT_TRUE(ApproximatelyEqual(a.GetTransform().LocalPosition(), {6, -10, 0}));
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "a.OnDestroyed"), 0);
  // The keeper and A.
  EXPECT_EQ(GetWorld().LiveObjectCount(), 2u);
  GetWorld().DestroyScene(GetWorld().ActiveScene().Handle());
  // A was told nothing when P went, so its one OnDestroyed comes now, with the scene.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "a.OnDestroyed"), 1);
  EXPECT_EQ(GetWorld().LiveObjectCount(), 0u);
}

// Timed destroys that fall due in the same frame go together, in the order they were asked for;
// the others wait their time.
TEST_F(Objects, TimedDestroysDueTogetherGoInOrderAndTheRestWait) {
  std::vector<Ref<GameObject>> soon, later;
  for (int i = 0; i < 6; ++i) {
    auto& go = GameObject::Create("o" + std::to_string(i));
    go.AddComponent<Recorder>(j, "o" + std::to_string(i));
    // o0, o2 and o4 fall due early, o1, o3 and o5 late. Mixing them means the early ones are not
    // neighbours in the order of asking.
    const bool early = i % 2 == 0;
    (early ? soon : later).emplace_back(go);
    Destroy(go, early ? 0.05f : 0.5f);
  }
  Step();
  j.Clear();
  // A step is 0.02 s, so the clock moves from 0.02 s to 0.10 s and passes 0.05 s on the way, well
  // short of 0.5 s.
  Step(4);  // past 0.05 s
  std::vector<std::string> destroyed;
  for (const std::string& line : j.lines)
    if (line.ends_with(".OnDestroyed")) destroyed.push_back(line);
  EXPECT_THAT(destroyed, ElementsAre("o0.OnDestroyed", "o2.OnDestroyed", "o4.OnDestroyed"));
  for (auto& r : soon) EXPECT_FALSE(r.IsAlive());
  for (auto& r : later) EXPECT_TRUE(r.IsAlive());
  // 35 steps by now, 0.7 s, so the late ones are due as well.
  Step(30);
  for (auto& r : later) EXPECT_FALSE(r.IsAlive());
}

TEST_F(Objects, DestroyWithDelayFollowsScaledTime) {
  auto& go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  Destroy(go, 0.1f);
  Step(4);  // 0.08 s
  EXPECT_TRUE(ref.IsAlive());
  // At scale 0 the fifty frames add no scaled time, and the wait stays at 0.08 s of 0.1 s.
  Time::SetTimeScale(0);
  Step(50);
  EXPECT_TRUE(ref.IsAlive());
  Time::SetTimeScale(1);
  // The fifth counted step brings the time to 0.1 s, and the object goes.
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
  // A transform cannot go without its object: the request ends in a logged error and both stay.
  Destroy(go.GetTransform());
  Step();
  EXPECT_TRUE(LogCapture().Contains(LogType::Error, "Transform cannot be destroyed"));
  EXPECT_TRUE(go.IsAlive());
}

// A destroy asked for from a hook of a teardown already under way (of the object, an ancestor, a
// component, or the scene) is not a second teardown: the running one finishes what it reaches, what
// it cannot reach goes as soon as it ends, and every hook is told once, in the usual order.
TEST_F(Objects, DestroyFromInsideATeardownTellsEveryHookOnce) {
  // P {p, q} with children C {c} and D {d}; R {r} another root of the scene.
  const std::vector<std::string> whole{"d.OnDeactivated", "d.OnDestroyed", "c.OnDeactivated", "c.OnDestroyed",
                                       "q.OnDeactivated", "q.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"};
  // One row of the table: `first` starts a teardown, and when `hook` runs in it, `act` asks for
  // another destroy.
  struct Case {
    const char* what;
    const char* first;  // what DestroyImmediate is given: "P", "C", "p" or "q"
    const char* hook;   // "<recorder>.OnDeactivated" or "<recorder>.OnDestroyed"
    const char* act;    // "immediate <target>", "deferred <target>" or "scene"
    std::vector<std::string> told;
    size_t left;  // live objects afterwards
  };
  // What counts is whether the running teardown reaches the target. With P going down, "immediate
  // P" from c's hook adds nothing and the order stays `whole`. With C destroyed alone, the same
  // request reaches beyond C, so d, q and p follow once c has been told. `left` is 1 when only R
  // survives, 4 when only a component went, and 0 when the scene went.
  const Case cases[] = {
      {"its own object, from its OnDestroyed", "P", "p.OnDestroyed", "immediate P", whole, 1},
      {"its own object, from its OnDeactivated", "P", "p.OnDeactivated", "immediate P", whole, 1},
      {"the ancestor being torn down, from a child's OnDestroyed", "P", "c.OnDestroyed", "immediate P", whole, 1},
      {"the ancestor being torn down, from a child's OnDeactivated", "P", "c.OnDeactivated", "immediate P", whole, 1},
      {"the child being torn down, from its OnDestroyed", "P", "c.OnDestroyed", "immediate C", whole, 1},
      {"a child the teardown will reach", "P", "d.OnDestroyed", "immediate C", whole, 1},
      {"another component the teardown will reach", "P", "q.OnDestroyed", "immediate p", whole, 1},
      {"the component being torn down, in its object's teardown", "P", "p.OnDestroyed", "immediate p", whole, 1},
      {"the parent, from the OnDestroyed of a child destroyed alone", "C", "c.OnDestroyed", "immediate P",
       {"c.OnDeactivated", "c.OnDestroyed", "d.OnDeactivated", "d.OnDestroyed", "q.OnDeactivated", "q.OnDestroyed",
        "p.OnDeactivated", "p.OnDestroyed"},
       1},
      {"the component destroyed alone, from its OnDestroyed", "p", "p.OnDestroyed", "immediate p",
       {"p.OnDeactivated", "p.OnDestroyed"}, 4},
      {"the object of a component destroyed alone, from its OnDeactivated", "q", "q.OnDeactivated", "immediate P",
       {"q.OnDeactivated", "q.OnDestroyed", "d.OnDeactivated", "d.OnDestroyed", "c.OnDeactivated", "c.OnDestroyed",
        "p.OnDeactivated", "p.OnDestroyed"},
       1},
      {"its own object, deferred", "P", "p.OnDestroyed", "deferred P", whole, 1},
      {"a component of the object, deferred", "P", "c.OnDestroyed", "deferred p", whole, 1},
      {"the scene, from a child's OnDestroyed", "P", "c.OnDestroyed", "scene",
       {"d.OnDeactivated", "d.OnDestroyed", "c.OnDeactivated", "c.OnDestroyed", "r.OnDeactivated", "r.OnDestroyed",
        "q.OnDeactivated", "q.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"},
       0},
      {"the scene, from the OnDestroyed of a child destroyed alone", "C", "c.OnDestroyed", "scene",
       {"c.OnDeactivated", "c.OnDestroyed", "r.OnDeactivated", "r.OnDestroyed", "d.OnDeactivated", "d.OnDestroyed",
        "q.OnDeactivated", "q.OnDestroyed", "p.OnDeactivated", "p.OnDestroyed"},
       0},
  };
  for (const Case& k : cases) {
    // Names the row in any failure below, since the rows share the same checks.
    SCOPED_TRACE(k.what);
    auto& P = GameObject::Create("P");
    auto& C = GameObject::Create("C");
    auto& D = GameObject::Create("D");
    auto& R = GameObject::Create("R");
    C.GetTransform().SetParent(&P.GetTransform());
    D.GetTransform().SetParent(&P.GetTransform());
    // Capitals are objects and small letters their components, so a row can aim at either through
    // the common Object base.
    std::map<std::string, Object*> named{{"P", &P}, {"C", &C}, {"D", &D}, {"R", &R}};
    std::map<std::string, Recorder*> recorders;
    // P gets p before q. The order matters, since a teardown takes the last component first and
    // the expected lines have q ahead of p.
    for (auto [tag, go] : {std::pair{"p", &P}, {"q", &P}, {"c", &C}, {"d", &D}, {"r", &R}}) {
      recorders[tag] = &go->AddComponent<Recorder>(j, tag);
      named[tag] = recorders[tag];
    }
    const std::string hook = k.hook, act = k.act;
    // The tags are one letter long, so the first character of "c.OnDestroyed" finds the recorder.
    Recorder& teller = *recorders[hook.substr(0, 1)];
    bool done = false;
    (hook.ends_with("OnDestroyed") ? teller.onDestroy : teller.onDeactivate) = [&] {
      // exchange returns the old value, so the act runs on the first call and any repeat is left
      // to show up in the journal. The flag also proves afterwards that the hook ran at all.
      if (std::exchange(done, true)) return;
      // The offsets below skip the verb and its space: 10 characters for "immediate ", 9 for
      // "deferred ".
      if (act == "scene") GetWorld().DestroyScene(GetWorld().ActiveScene().Handle());
      else if (act.starts_with("immediate")) DestroyImmediate(*named[act.substr(10)]);
      else Destroy(*named[act.substr(9)]);
    };
    j.Clear();
    DestroyImmediate(*named[k.first]);
    EXPECT_TRUE(done);
    // Compared right after the call, with no Step: the destroys asked for from the hook, deferred
    // ones included, must be finished by the time it returns.
    EXPECT_EQ(j.lines, k.told);
    EXPECT_EQ(GetWorld().LiveObjectCount(), k.left);
    j.Clear();
    // Gives a request still waiting for the end of the frame its chance to run. Survivors write
    // their usual frame lines here, so only the teardown hooks are kept for the check.
    Step();
    std::erase_if(j.lines, [](const std::string& s) { return !s.ends_with("OnDeactivated") && !s.ends_with("OnDestroyed"); });
    EXPECT_THAT(j.lines, ::testing::IsEmpty()) << "told again at the end of the frame";
    EXPECT_EQ(GetWorld().LiveObjectCount(), k.left);
    // Each row builds its own P, C, D and R and compares absolute counts, so the world has to be
    // empty before the next one.
    GetWorld().DestroyScene(GetWorld().ActiveScene().Handle());
    ASSERT_EQ(GetWorld().LiveObjectCount(), 0u);
  }
}

// Components of one size share blocks and reuse freed places: each keeps its own bytes and its type's
// alignment, whatever sizes are made and freed around it.
template <size_t N, size_t A = alignof(std::max_align_t)>
class Sized : public Component {
 public:
  // The alignment of a member raises that of the whole class: Sized<24, 64> must itself lie at a
  // multiple of 64.
  alignas(A) unsigned char bytes[N];
};
TEST_F(Objects, ComponentsOfEverySizeKeepTheirBytesAndAlignment) {
  struct Made {
    Component* component;
    unsigned char* bytes;
    size_t size;
  };
  std::vector<Made> made;
  auto add = [&](Component& c, unsigned char* bytes, size_t n, size_t align) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&c) % align, 0u);
    // The mark is the component's index in `made`. A round makes 40 * 3 = 120 of them, so the
    // marks 0 to 119 fit in a byte and differ from each other.
    std::fill(bytes, bytes + n, static_cast<unsigned char>(made.size()));
    made.push_back({&c, bytes, n});
  };
  for (int round = 0; round < 3; ++round) {
    auto& go = GameObject::Create("go");
    for (int i = 0; i < 40; ++i) {
      auto& small = go.AddComponent<Sized<8>>();
      add(small, small.bytes, 8, alignof(Sized<8>));
      auto& large = go.AddComponent<Sized<2000>>();
      add(large, large.bytes, 2000, alignof(Sized<2000>));
      auto& aligned = go.AddComponent<Sized<24, 64>>();
      add(aligned, aligned.bytes, 24, 64);
    }
    // The kinds alternate in threes, so steps of two hit each of them: 0 is small, 2 aligned, 4
    // large.
    for (size_t i = 0; i < made.size(); i += 2) Destroy(*made[i].component);  // every other one, then more in their places
    Step();
    // The odd ones live on and must hold their own mark in each byte, whatever was freed beside
    // them.
    for (size_t i = 1; i < made.size(); i += 2)
      EXPECT_EQ(std::count(made[i].bytes, made[i].bytes + made[i].size, static_cast<unsigned char>(i)),
                static_cast<std::ptrdiff_t>(made[i].size))
          << "component " << i << " of round " << round;
    Destroy(go);
    Step();
    // The pointers are dead after the Destroy, and the marks have to start from 0 again.
    made.clear();
  }
}

TEST_F(Objects, PrefabInstantiateBuildsTreeAndRunsHooksBeforeReturning) {
  Prefab prefab{"Strawberry", [&](GameObject& root) {
                  root.AddComponent<Recorder>(j, "root");
                  auto& leaf = GameObject::Create("Leaf");
                  leaf.GetTransform().SetParent(&root.GetTransform(), false);
                  leaf.AddComponent<Recorder>(j, "leaf");
                  // Outside a prefab, AddComponent runs OnCreate before it returns; while the tree
                  // is being built it does not. A build function therefore cannot count on
                  // anything OnCreate sets up.
                  EXPECT_TRUE(j.lines.empty()) << "hooks wait until the tree is built";
                }};
  auto& parent = GameObject::Create("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  GameObject& a = Instantiate(prefab, Vector3{1, 2, 3}, Quaternion::Identity(), &parent.GetTransform());
  // Parent before child, and each component is created and activated before the next one's turn.
  EXPECT_THAT(j.lines, ElementsAre("root.OnCreate", "root.OnActivated", "leaf.OnCreate", "leaf.OnActivated"));
  EXPECT_EQ(a.Name(), "Strawberry");
  EXPECT_EQ(&a.GetTransform().Parent()->GetGameObject(), &parent);
  // The position given is a world one, even with a parent: under a parent at x = 10 the root's
  // local x is -9.
  EXPECT_TRUE(ApproximatelyEqual(a.GetTransform().Position(), {1, 2, 3}));
  // Needed for more than tidiness: the build function runs again below and expects an empty
  // journal.
  j.Clear();
  GameObject& b = Instantiate(prefab);
  EXPECT_NE(&a, &b);
  EXPECT_NE(b.GetTransform().Find("Leaf"), nullptr);
}

// Has no tie to Component, so the lookups and Ref below must reach it through the concrete class.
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
  // The search upwards begins at the object itself: the child's own transform is found, not the
  // root's.
  EXPECT_EQ(child.GetComponentInParent<Transform>(), &child.GetTransform());
  EXPECT_EQ(g.GetComponentInParent<Greeter>(), &g);
  Ref<IGreeter> ref(&g);
  EXPECT_EQ(ref->Greet(), 7);
  // From here on a plain lookup finds nothing, and passing true brings the component back. That
  // holds even for the search that starts on the inactive object itself.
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
  // The refused call leaves the last good layer in place.
  EXPECT_EQ(go.Layer(), 31);
  EXPECT_TRUE(go.CompareTag("Untagged"));
  go.SetTag("Player");
  EXPECT_TRUE(go.CompareTag("Player"));
  // Tags are shared texts: tagging another object leaves this one's tag (and a reference to it) as it was.
  const std::string& tag = go.Tag();
  auto& other = GameObject::Create("B");
  EXPECT_TRUE(other.CompareTag("Untagged"));
  other.SetTag("Enemy");
  EXPECT_EQ(tag, "Player");
  EXPECT_TRUE(other.CompareTag("Enemy"));
  go.SetHideFlags(HideFlags::DontSave);
  EXPECT_EQ(static_cast<int>(go.GetHideFlags()), 52);
  // DontSave takes in DontSaveInBuild, so the test for the narrower flag succeeds too.
  EXPECT_TRUE(HasFlag(go.GetHideFlags(), HideFlags::DontSaveInBuild));
}

TEST_F(Objects, DontDestroyOnLoadMovesRootIntoPersistentScene) {
  auto& go = GameObject::Create("Keep");
  auto& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&go.GetTransform());
  // The child has a parent, so this only logs a warning.
  DontDestroyOnLoad(child);  // only roots
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "root objects"));
  DontDestroyOnLoad(go);
  EXPECT_EQ(go.GetScene().Name(), "DontDestroyOnLoad");
  // The child was never moved by name; it follows its root into the other scene.
  EXPECT_EQ(child.GetScene(), go.GetScene());
}

}  // namespace
}  // namespace engine::testing
