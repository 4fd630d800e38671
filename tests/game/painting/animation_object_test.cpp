/*
 * Drives the fall, landing squash and rescale of a painted object's animation frame by frame,
 * checking position, scale, sound and colliders between steps. The fixture hangs two extra
 * colliders under the object, one of them already off, so a fall can be seen to restore the state
 * it found. Step lengths are picked to land just before or after a phase boundary, so a changed
 * speed or delay breaks them.
 */
#include "game/painting/animation_object.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "tests/game/painting/painting_fixture.hpp"

namespace game::testing {
namespace {

class AnimationObjectTest : public PaintingFixture {
 protected:
  void SetUp() override {
    PaintingFixture::SetUp();
    obj = &Make();
    auto& child = engine::GameObject::Create("Branch");
    child.GetTransform().SetParent(&obj->GetTransform());
    childCollider = &child.AddComponent<engine::SphereCollider>();
    offCollider = &child.AddComponent<engine::SphereCollider>();
    offCollider->SetEnabled(false);
    anim->_fallClip = std::make_shared<engine::AudioClip>("Land", 0.3f);
    // The landing squash starts at half height and returns to full, so a y scale below 0.9 shows
    // the landing is still running.
    anim->_scaleY = AnimationCurve{{0, 0.5f}, {1, 1}};
  }
  DrawingObject* obj = nullptr;
  engine::SphereCollider* childCollider = nullptr;
  engine::SphereCollider* offCollider = nullptr;
};

TEST_F(AnimationObjectTest, AFallHoldsAtTheDropHeightForItsDelayFallsLandsAndOnlyThenSwitchesItsCollidersOn) {
  anim->Fall(0.5f);
  EXPECT_FALSE(collider->Enabled());
  EXPECT_FALSE(childCollider->Enabled());
  ExpectNear(obj->GetTransform().Position(), {2, 4, 3});
  engine::Time::SetTimeScale(0);
  StepSeconds(2);  // the delay is scaled time
  engine::Time::SetTimeScale(1);
  // 0.46 s stays inside the 0.5 s delay. Had the 2 s at time scale 0 counted, the object would
  // have landed by now.
  StepSeconds(0.46);
  ExpectNear(obj->GetTransform().Position(), {2, 4, 3});
  // The total is 0.76 s, so the fall is 0.26 s old. At fall speed 2 that is t = 0.52 and a height
  // near 1.9.
  StepSeconds(0.3);  // into the fall: height 4 * (1 - t)
  float y = obj->GetTransform().Position().y;
  EXPECT_GT(y, 0.5f);
  EXPECT_LT(y, 3.5f);
  EXPECT_TRUE(engine::AudioSource::Recording().empty());
  StepSeconds(0.3);
  ExpectNear(obj->GetTransform().Position(), {2, 0, 3});
  ASSERT_EQ(engine::AudioSource::Recording().size(), 1u);
  EXPECT_EQ(engine::AudioSource::Recording()[0].clip, "Land");
  EXPECT_FALSE(collider->Enabled()) << "still landing";
  EXPECT_LT(obj->GetTransform().LocalScale().y, 0.9f);
  StepSeconds(1.1);
  EXPECT_FALSE(anim->IsFalling());
  EXPECT_TRUE(collider->Enabled());
  EXPECT_TRUE(childCollider->Enabled());
  EXPECT_FALSE(offCollider->Enabled()) << "a collider that was off stays off";
  ExpectScale(*obj, 1);
}

TEST_F(AnimationObjectTest, ARepeatedOrCutOffFallStillBringsEveryColliderBack) {
  anim->Fall(1);
  StepSeconds(0.2);
  anim->Fall(0);  // replaces the running fall
  StepSeconds(0.2);
  obj->GetGameObject().SetActive(false);  // cut off mid-fall
  obj->GetGameObject().SetActive(true);
  EXPECT_FALSE(collider->Enabled());
  // The two earlier falls never finished, so the colliders are still off when this one starts.
  // Completing it must bring back those that were on before the first fall, not those on at this
  // call.
  anim->Fall(0);
  StepSeconds(2);
  EXPECT_TRUE(collider->Enabled());
  EXPECT_TRUE(childCollider->Enabled());
  EXPECT_FALSE(offCollider->Enabled());
}

TEST_F(AnimationObjectTest, TheRescalePlaysTheParticlesPastAThirdAndARestartBeginsFromTheOriginalScale) {
  auto& particles = obj->GetGameObject().AddComponent<engine::ParticleSystem>();
  particles.Stop();  // it played on awake
  obj->GetTransform().SetLocalScale({2, 2, 2});
  anim->Rescale();
  EXPECT_FALSE(particles.IsPlaying());
  // At t = 0.4 the curve gives about 1.4, so the original scale of 2 shows as about 2.8.
  StepSeconds(0.2);  // t = 0.4 (curve 1 -> 1.5 at 0.5)
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_GT(obj->GetTransform().LocalScale().x, 2.5f);
  // Restarting from the current scale would end near 2.8. Ending at 2 proves the original is kept
  // across the restart.
  anim->Rescale();
  StepSeconds(0.6);
  EXPECT_FALSE(anim->IsRescaling());
  ExpectScale(*obj, 2);
}

TEST_F(AnimationObjectTest, SpeedsMustBePositiveAndTheHeightFinite) {
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(anim->SetSpeedFall(bad), std::invalid_argument);
    EXPECT_THROW(anim->SetSpeedScale(bad), std::invalid_argument);
    EXPECT_THROW(anim->SetSpeedJitter(bad), std::invalid_argument);
  }
  EXPECT_THROW(anim->SetRatioHeight(std::numeric_limits<float>::infinity()), std::invalid_argument);
  // A rejected value leaves the earlier speed in place.
  EXPECT_FLOAT_EQ(anim->SpeedFall(), 2);
}

}  // namespace
}  // namespace game::testing
