/*
 * Checks how a component singleton is found or made. Instance returns a component already in the
 * scene, or otherwise makes one on an object that is kept across scene loads. Destroying any
 * instance of the type sets a quitting flag that stops further searching and creation. Lookups
 * belong to the main thread.
 */
#include "game/core/singleton.hpp"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

class Probe : public Singleton<Probe> {};

// Looks its own instance up again while it is being made.
class Reentrant : public Singleton<Reentrant> {
 public:
  Reentrant* seen = nullptr;

 protected:
  // Runs while the outer Instance call is still making this object, so the inner call must return
  // without waiting for the outer one.
  void OnCreate() override { seen = Instance(); }
};

class SingletonTest : public engine::testing::EngineFixture {};

TEST_F(SingletonTest, AComponentAlreadyInTheSceneIsReturnedAndNothingIsMade) {
  auto& existing = engine::GameObject::Create("Placed").AddComponent<Probe>();
  const size_t objects = GetWorld().LiveObjectCount();
  EXPECT_EQ(Probe::Instance(), &existing);
  EXPECT_EQ(GetWorld().LiveObjectCount(), objects);
}

TEST_F(SingletonTest, WithoutOneAPersistentObjectIsMadeOnceUnderItsTypeName) {
  Probe* made = Probe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "[SINGLETON]" + engine::TypeNameOf<Probe>());
  EXPECT_EQ(made->GetGameObject().GetScene().Handle(), GetWorld().PersistentScene().handle);
  EXPECT_EQ(Probe::Instance(), made);
}

TEST_F(SingletonTest, OnceAnyInstanceIsDestroyedNoneIsLookedForOrMadeButTheLiveOneStays) {
  Probe* kept = Probe::Instance();
  ASSERT_NE(kept, nullptr);
  // The stray is not the stored instance, yet its destruction alone sets the flag; the stored one
  // is still returned while it lives.
  auto& stray = engine::GameObject::Create("Stray").AddComponent<Probe>();
  engine::Destroy(stray.GetGameObject());
  Step();
  EXPECT_TRUE(Probe::IsApplicationQuitting());
  EXPECT_EQ(Probe::Instance(), kept);
  engine::Destroy(kept->GetGameObject());
  Step();
  // A live component is present again, but with the flag set it is not even looked for, so the
  // result is null.
  engine::GameObject::Create("Another").AddComponent<Probe>();
  const size_t objects = GetWorld().LiveObjectCount();
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_EQ(GetWorld().LiveObjectCount(), objects);
}

TEST_F(SingletonTest, ALookupFromItsOwnCreationHookDoesNotDeadlock) {
  Reentrant* made = Reentrant::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seen, made);
}

TEST_F(SingletonTest, ALookupOffTheMainThreadIsRefused) {
  // The async launch policy forces a separate thread. The error is turned into text there, and get
  // waits for it, so the check below runs after the lookup has ended.
  auto result = std::async(std::launch::async, [] {
    try {
      Probe::Instance();
      return std::string("no error");
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
  });
  EXPECT_THAT(result.get(), ::testing::HasSubstr("main thread"));
  EXPECT_EQ(GetWorld().FindFirstObjectOfType<Probe>(), nullptr);
}

}  // namespace
}  // namespace game::testing
