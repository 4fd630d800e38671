// Virtual cameras, the camera brain and the main-camera lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/virtual_camera.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

// Checks, frame by frame, which virtual camera is live and what pose the real camera takes from
// it. SetUp makes one tagged camera with a brain and a target transform, and Rig adds virtual
// cameras that follow that target. A test changes priorities, offsets or the target between steps;
// the real camera is read after a step, while VirtualCamera::Live() is also asked without one.
// Switches are recorded in order, so a test can compare the whole history.
class VirtualCameraTest : public EngineFixture {
 protected:
  void SetUp() override {
    auto& go = GameObject::Create("Main Camera");
    go.SetTag(Camera::kMainCameraTag);
    camera = &go.AddComponent<Camera>();
    brain = &go.AddComponent<CameraBrain>();
    // The priority is read when the event fires, so an entry keeps the value of that moment:
    // "Lifted:13" stays although Lifted goes back to 9.
    brain->liveCameraChanged.Subscribe([this](VirtualCamera& c) { changes.push_back(c.Name() + ":" + std::to_string(c.Priority())); });
    target = &GameObject::Create("Player").GetTransform();
  }
  VirtualCamera& Rig(const std::string& name, int priority, Vector3 offset) {
    auto& vc = GameObject::Create(name).AddComponent<VirtualCamera>();
    vc.SetFollow(target);
    vc.followOffset = offset;
    vc.SetPriority(priority);
    return vc;
  }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
  std::vector<std::string> changes;
};

TEST_F(VirtualCameraTest, MainIsTheActiveCameraTaggedMainCamera) {
  GameObject::Create("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  // The untagged camera "Other" is still active here, so the null below shows that the lookup does
  // not fall back to it.
  camera->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(VirtualCameraTest, TheHighestPriorityIsLiveAndTheCameraTakesItsPose) {
  auto& follow = Rig("Follow", 11, {0, 12, -9});
  auto& lifted = Rig("Lifted", 9, {0, 20, -5});
  lifted.fieldOfView = 40;
  target->SetPosition({3, 0, 4});
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &follow);
  // Target (3, 0, 4) plus offset (0, 12, -9).
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{3, 12, -5}));

  lifted.SetPriority(13);
  target->SetPosition({4, 0, 4});
  Step();
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{4, 20, -1})) << "a cut: no blend by default";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  lifted.SetPriority(9);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &follow);
  EXPECT_EQ(changes, (std::vector<std::string>{"Follow:11", "Lifted:13", "Follow:11"}));
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheLastActivatedAndInactiveOnesNeverLive) {
  auto& a = Rig("A", 10, {});
  auto& b = Rig("B", 10, {});
  EXPECT_EQ(VirtualCamera::Live(), &b);
  // Switching the object off and on counts as a new activation, which moves A ahead of B at the
  // same priority.
  a.GetGameObject().SetActive(false);
  a.GetGameObject().SetActive(true);
  EXPECT_EQ(VirtualCamera::Live(), &a);
  auto& top = Rig("Top", 100, {});
  top.SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(), &a);
  Destroy(a.GetGameObject());
  Step();
  EXPECT_EQ(VirtualCamera::Live(), &b);
}

TEST_F(VirtualCameraTest, ABlendEasesFromTheOldPoseToTheNewOne) {
  brain->defaultBlend = 1;
  Rig("Low", 1, {0, 0, 0});
  // Gives the blend an old pose to start from; High is made only afterwards.
  Step();
  auto& high = Rig("High", 5, {10, 0, 0});
  high.SetLookAtTarget(target);
  StepSeconds(0.5);
  EXPECT_TRUE(brain->IsBlending());
  // Smoothstep at 0.5 is 3 * 0.25 - 2 * 0.125 = 0.5, so x is 5. The curve is steepest there, and a
  // frame of 0.02 s moves x by about 0.3, hence the tolerance.
  EXPECT_NEAR(camera->GetTransform().Position().x, 5, 0.4f) << "halfway through the smoothstep";
  StepSeconds(0.6);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{10, 0, 0}));
  EXPECT_TRUE(ApproximatelyEqual(camera->GetTransform().Forward(), Vector3{-1, 0, 0})) << "looks at the target";
}

TEST(TransformMath, LookAtAndMoveTowards) {
  // The distance is 5, so a step of 10 would overshoot, while the step of 1 below covers a fifth
  // of the way: (0.6, 0.8, 0).
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), (Vector3{3, 4, 0})) << "within the step: lands on it";
  EXPECT_TRUE(ApproximatelyEqual(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), Vector3{0.6f, 0.8f, 0}));
  // Start and goal coincide, so there is no direction to normalise; the point itself must come
  // back.
  EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), (Vector3{1, 1, 1}));
}

TEST_F(VirtualCameraTest, TransformLookAtTurnsForwardToThePoint) {
  auto& t = GameObject::Create("Eye").GetTransform();
  t.SetPosition({0, 5, 0});
  t.LookAt(Vector3{0, 5, 10});
  EXPECT_TRUE(ApproximatelyEqual(t.Forward(), Vector3{0, 0, 1}));
  t.LookAt(*target);  // straight down: a safe up is chosen
  EXPECT_TRUE(ApproximatelyEqual(t.Forward(), Vector3{0, -1, 0}));
  const Quaternion before = t.Rotation();
  t.LookAt(Vector3{0, 5, 0});
  EXPECT_EQ(t.Rotation(), before) << "its own position changes nothing";
}

}  // namespace
}  // namespace engine::testing
