// Trigger contacts: enter, stay and exit on both objects, the pairing rules, and contacts whose
// collider goes away in the middle.
#include <gmock/gmock.h>

#include "tests/engine/physics/physics_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsTriggers : public EngineFixture {
 protected:
  // A kinematic player with a sphere, and a static trigger pad 3 units along x.
  PhysicsTriggers()
      : player(MakeSphere("player", {0, 0, 0}, 0.5f)),
        body(player.GetGameObject().AddComponent<Rigidbody>()),
        pad(MakeBox("pad", {3, 0, 0}, {1, 1, 1})) {
    body.isKinematic = true;
    pad.isTrigger = true;
    playerProbe = &player.GetGameObject().AddComponent<TriggerProbe>(j, "P");
    padProbe = &pad.GetGameObject().AddComponent<TriggerProbe>(j, "Z");
  }
  void MoveTo(float x) { player.GetTransform().SetPosition({x, 0, 0}); }

  Journal j;
  SphereCollider& player;
  Rigidbody& body;
  BoxCollider& pad;
  TriggerProbe* playerProbe;
  TriggerProbe* padProbe;
};

TEST_F(PhysicsTriggers, EnterThenStayEachStepThenExitOnBothObjects) {
  Step();
  EXPECT_THAT(j.lines, IsEmpty());
  MoveTo(2.2f);  // sphere reaches x 2.7 > the pad's face at 2.5
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P enter pad", "Z enter player"));
  j.Clear();
  Step(2);
  EXPECT_THAT(j.lines, ElementsAre("P stay pad", "Z stay player", "P stay pad", "Z stay player"));
  j.Clear();
  MoveTo(0);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P exit pad", "Z exit player"));
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, IsEmpty());
}

TEST_F(PhysicsTriggers, AMoveInThePhysicsStepIsSeenByThatStepsContacts) {
  struct Mover : Component {
    Rigidbody* b = nullptr;
    void OnPhysicsStep() override { b->MovePosition(b->Position() + Vector3{0.5f, 0, 0}); }
  };
  player.GetGameObject().AddComponent<Mover>().b = &body;
  Step(3);  // x 1.5: the sphere ends at 2.0, short of the pad's face at 2.5
  EXPECT_THAT(j.lines, IsEmpty());
  Step();  // x 2.0: touching counts
  EXPECT_THAT(j.lines, ElementsAre("P enter pad", "Z enter player"));
  EXPECT_TRUE(ApproximatelyEqual(body.Position(), {2.0f, 0, 0}));
}

TEST_F(PhysicsTriggers, PairingRules) {
  MoveTo(3);
  struct Case {
    const char* what;
    std::function<void()> setup;
    bool contact;
  };
  const Case cases[] = {
      {"kinematic body and trigger", [] {}, true},
      {"neither is a trigger", [&] { pad.isTrigger = false; }, false},
      {"no rigid body on either", [&] { body.SetEnabled(false); }, false},
      {"both are triggers of one body", [&] { pad.GetTransform().SetParent(&player.GetTransform()); }, false},
      {"ignored layer pair", [&] {
         pad.GetGameObject().SetLayer(9);
         Physics::IgnoreLayerCollision(0, 9);
       }, false},
      {"dynamic body without gravity", [&] {
         body.isKinematic = false;
         body.useGravity = false;
       }, true},
  };
  for (const auto& c : cases) {
    c.setup();
    Step();
    EXPECT_EQ(!j.lines.empty(), c.contact) << c.what;
    // undo for the next case
    pad.isTrigger = true;
    body.SetEnabled(true);
    pad.GetTransform().SetParent(nullptr);
    pad.GetTransform().SetPosition({3, 0, 0});
    pad.GetGameObject().SetLayer(0);
    Physics::IgnoreLayerCollision(0, 9, false);
    MoveTo(-10);
    Step();
    MoveTo(3);
    j.Clear();
  }
}

TEST_F(PhysicsTriggers, ABodyOnAParentHearsItsChildCollidersContacts) {
  auto& root = GameObject::Create("root");
  root.AddComponent<Rigidbody>().isKinematic = true;
  root.AddComponent<TriggerProbe>(j, "R");
  auto& child = MakeSphere("child", {3, 0, 0}, 0.5f);
  child.GetTransform().SetParent(&root.GetTransform());
  player.GetGameObject().SetActive(false);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("Z enter child", "R enter pad"));  // the older collider first
}

// Components that override some of the trigger hooks, publicly or through a base class, hear those.
TEST_F(PhysicsTriggers, ComponentsWithSomeOfTheHooksHearThem) {
  struct Entered : Component {
    Journal* j = nullptr;
    void OnTriggerEntered(Collider& o) override { j->Add("entered " + o.GetGameObject().Name()); }
  };
  struct Staying : Component {
    Journal* j = nullptr;
    void OnTriggerStaying(Collider& o) override { j->Add("staying " + o.GetGameObject().Name()); }
  };
  struct Exited : Component {
    Journal* j = nullptr;
    void OnTriggerExited(Collider& o) override { j->Add("exited " + o.GetGameObject().Name()); }
  };
  struct FromABase : Exited {};
  GameObject& go = pad.GetGameObject();
  padProbe->SetEnabled(false);
  playerProbe->SetEnabled(false);
  go.AddComponent<Entered>().j = &j;
  go.AddComponent<Staying>().j = &j;
  go.AddComponent<Exited>().j = &j;
  go.AddComponent<FromABase>().j = &j;
  MoveTo(3);
  Step(2);
  MoveTo(0);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("entered player", "staying player", "exited player", "exited player"));
}

TEST_F(PhysicsTriggers, DisabledReceiversHearNothing) {
  padProbe->SetEnabled(false);
  MoveTo(3);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P enter pad"));
}

TEST_F(PhysicsTriggers, DisablingOrDeactivatingAColliderReportsItsExitsAtTheNextStep) {
  MoveTo(3);
  Step();
  j.Clear();
  pad.SetEnabled(false);  // the pad's own components still listen
  EXPECT_THAT(j.lines, IsEmpty());
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P exit pad", "Z exit player"));
  j.Clear();
  pad.SetEnabled(true);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P enter pad", "Z enter player"));
  j.Clear();
  pad.GetGameObject().SetActive(false);  // the pad's components are inactive now
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P exit pad"));
}

TEST_F(PhysicsTriggers, DestroyingAColliderMidContactReportsTheExitWhileItStillExists) {
  MoveTo(3);
  Step();
  j.Clear();
  std::string seenName;
  playerProbe->onExited = [&](Collider& other) { seenName = other.GetGameObject().Name(); };
  Destroy(pad.GetGameObject());
  Step();  // deferred destroy at the end of this frame's step
  EXPECT_THAT(j.lines, ElementsAre("P stay pad", "Z stay player", "P exit pad"));
  EXPECT_EQ(seenName, "pad");
  j.Clear();
  Step(2);
  EXPECT_THAT(j.lines, IsEmpty());
}

TEST_F(PhysicsTriggers, CallbacksThatDestroyAtOnceOrDeactivateTouchNoFreedMemory) {
  // A second pad overlapping the first one's spot; the first enter destroys the second pad at once,
  // and the player's own enter deactivates the player.
  auto& pad2 = MakeBox("pad2", {3, 0, 0}, {1, 1, 1});
  pad2.isTrigger = true;
  pad2.GetGameObject().AddComponent<TriggerProbe>(j, "Y");
  Ref<Collider> pad2Ref = &pad2;
  padProbe->onEntered = [&](Collider&) {
    if (auto* p = pad2Ref.TryGet()) DestroyImmediate(p->GetGameObject());
  };
  MoveTo(3);
  Step();
  EXPECT_FALSE(pad2Ref.IsAlive());
  // pad2's contact was made this step and ended by its destruction: its exit is reported at once.
  EXPECT_THAT(j.lines, ElementsAre("P enter pad", "Z enter player", "P exit pad2"));
  j.Clear();
  playerProbe->onStaying = [&](Collider&) { player.GetGameObject().SetActive(false); };
  Step();
  EXPECT_THAT(j.lines, ElementsAre("P stay pad"));  // the pad's stay is skipped: the contact ended
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, ElementsAre("Z exit player"));
}

// An exit callback that destroys another collider at once has that collider's exits told before
// the rest of its own, in contact order, however many both have.
TEST_F(PhysicsTriggers, ExitsOfAColliderDestroyedInsideAnExitComeBeforeTheRestOfTheFirstOnes) {
  auto& other = MakeSphere("other", {3, 0, 0}, 0.5f);
  other.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
  Ref<Collider> otherRef = &other;
  constexpr int kPads = 40;
  std::vector<TriggerProbe*> probes{padProbe};
  for (int i = 1; i < kPads; ++i) {
    auto& extra = MakeBox("pad" + std::to_string(i), {3, 0, 0}, {1, 1, 1});
    extra.isTrigger = true;
    probes.push_back(&extra.GetGameObject().AddComponent<TriggerProbe>(j, "Z" + std::to_string(i)));
  }
  bool destroyed = false;  // once: the pad hears the other's exits too, while it is being destroyed
  padProbe->onExited = [&](Collider&) {
    if (std::exchange(destroyed, true)) return;
    DestroyImmediate(otherRef->GetGameObject());
  };
  MoveTo(3);
  Step();
  j.Clear();
  DestroyImmediate(player.GetGameObject());
  std::vector<std::string> expected{"Z exit player"};
  for (int i = 0; i < kPads; ++i) expected.push_back((i == 0 ? "Z" : "Z" + std::to_string(i)) + " exit other");
  for (int i = 1; i < kPads; ++i) expected.push_back("Z" + std::to_string(i) + " exit player");
  EXPECT_EQ(j.lines, expected);
  EXPECT_FALSE(otherRef.IsAlive());
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, IsEmpty());
}

// An exit told as a collider's object is being destroyed, whose callback destroys that object again:
// the teardown under way finishes it, and the exit is told once.
TEST_F(PhysicsTriggers, DestroyingTheObjectAgainFromTheExitItsTeardownTellsIsTheSameTeardown) {
  MoveTo(-10);  // the fixture's pair stays out of the way
  for (const bool moverGoes : {true, false}) {
    SCOPED_TRACE(moverGoes ? "the body, from the trigger's exit" : "the trigger, from the body's exit");
    auto& mover = MakeSphere("mover", {3, 5, 0}, 0.5f);
    mover.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    auto& gate = MakeBox("gate", {3, 5, 0}, {1, 1, 1});
    gate.isTrigger = true;
    auto& moverProbe = mover.GetGameObject().AddComponent<TriggerProbe>(j, "M");
    auto& gateProbe = gate.GetGameObject().AddComponent<TriggerProbe>(j, "G");
    Step();
    j.Clear();
    Ref<GameObject> going = &(moverGoes ? mover : static_cast<Collider&>(gate)).GetGameObject();
    Ref<GameObject> staying = &(moverGoes ? static_cast<Collider&>(gate) : mover).GetGameObject();
    (moverGoes ? gateProbe : moverProbe).onExited = [](Collider& other) { DestroyImmediate(other.GetGameObject()); };
    DestroyImmediate(*going);
    EXPECT_THAT(j.lines, ElementsAre(moverGoes ? "G exit mover" : "M exit gate"));
    EXPECT_FALSE(going.IsAlive());
    j.Clear();
    Step();
    EXPECT_THAT(j.lines, IsEmpty());
    DestroyImmediate(*staying);
  }
}

TEST_F(PhysicsTriggers, DestroyingTheWholeSceneMidContactIsSafe) {
  MoveTo(3);
  Step();
  j.Clear();
  DestroyImmediate(player.GetGameObject());
  EXPECT_THAT(j.lines, ElementsAre("Z exit player"));
  Step();
}

}  // namespace
}  // namespace engine::testing
