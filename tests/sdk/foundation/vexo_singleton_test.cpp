#include <gtest/gtest.h>

#include "sdk/foundation/vexo_singleton.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::GameObject;

// Each test uses its own singleton type: the singleton state is static per type.
template <int N>
class Single : public VexoSingleton<Single<N>> {
 public:
  int instantiated = 0;

 protected:
  void Instantiated() override { ++instantiated; }
};

class VexoSingletonTest : public engine::testing::EngineFixture {};

TEST_F(VexoSingletonTest, InstanceReturnsExistingComponentWithoutCreating) {
  using S = Single<1>;
  auto& placed = GameObject::Create("Placed").AddComponent<S>();
  size_t objects = GetWorld().LiveObjectCount();
  EXPECT_EQ(S::Instance(), &placed);
  EXPECT_EQ(GetWorld().LiveObjectCount(), objects);
}

TEST_F(VexoSingletonTest, InstanceCreatesNamedObjectInActiveSceneNotUnderRoot) {
  using S = Single<2>;
  VexoRootForSingletons::Initialize();
  S* s = S::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetGameObject().Name(), "[Vexo] vexo::(anonymous namespace)::Single<2>");
  EXPECT_EQ(s->GetTransform().Parent(), nullptr);
  EXPECT_EQ(s->GetGameObject().GetScene(), GetWorld().ActiveScene());
  EXPECT_EQ(s->instantiated, 1);
  EXPECT_TRUE(S::HasInstance());
}

TEST_F(VexoSingletonTest, InstantiateUnderRootOnceAndNeverMovesAnExistingOne) {
  using S = Single<3>;
  S::InstantiateSingleton(true);
  S::InstantiateSingleton(true);
  ASSERT_TRUE(VexoRootForSingletons::HasInstance());
  auto* root = VexoRootForSingletons::Instance();
  EXPECT_EQ(root->GetGameObject().Name(), "[Vexo] Singletons");
  EXPECT_EQ(root->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(root->ChildCount(), 1u);
  EXPECT_EQ(S::Instance()->GetTransform().Parent(), root);

  using U = Single<4>;
  U* unrooted = U::Instance();
  U::InstantiateSingleton(true);
  EXPECT_EQ(U::Instance(), unrooted);
  EXPECT_EQ(unrooted->GetTransform().Parent(), nullptr);
}

TEST_F(VexoSingletonTest, DestroyingADuplicateClearsTheStoredInstance) {
  using S = Single<5>;
  auto& first = GameObject::Create("First").AddComponent<S>();
  auto& second = GameObject::Create("Second").AddComponent<S>();
  EXPECT_EQ(S::StoredInstance(), &first);
  engine::Destroy(second);
  Step();
  EXPECT_EQ(S::StoredInstance(), nullptr);
  EXPECT_EQ(S::Instance(), &first) << "count is still positive: the search finds the first again";

  engine::Destroy(first);
  Step();
  EXPECT_EQ(S::Instance(), nullptr);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "Приложение закрывается!vexo::"));
  S::InstantiateSingleton(false);
  EXPECT_NE(S::Instance(), nullptr) << "activation reopens the type";
}

TEST_F(VexoSingletonTest, AfterQuitInstanceWarnsAndReturnsNothing) {
  using S = Single<6>;
  S::InstantiateSingleton(true);
  GetWorld().Quit();
  LogCapture().Clear();
  EXPECT_EQ(S::Instance(), nullptr);
  EXPECT_EQ(S::Instance(), nullptr);
  EXPECT_FALSE(S::HasInstance());
  EXPECT_EQ(LogCapture().Count(engine::LogType::Warning, "Приложение закрывается!"), 2u);
}

TEST_F(VexoSingletonTest, IsDestroyedIgnoresTheClosingFlag) {
  using S = Single<7>;
  auto& a = GameObject::Create("A").AddComponent<S>();
  auto& b = GameObject::Create("B").AddComponent<S>();
  engine::Destroy(a);
  engine::Destroy(b);
  Step();
  EXPECT_TRUE(S::IsClosing());
  auto& c = GameObject::Create("C");
  c.SetActive(false);
  c.AddComponent<S>();  // created, not yet activated
  c.SetActive(true);
  EXPECT_FALSE(S::IsDestroyed());
}

}  // namespace
}  // namespace vexo

namespace vexo {
namespace {

TEST_F(VexoSingletonTest, WaitInstanceCompletesWithinTenFramesOfCreationNotAtOnce) {
  using S = Single<8>;
  auto waiting = S::WaitInstance();
  Step(4);
  S::InstantiateSingleton(true);
  EXPECT_FALSE(waiting.IsCompleted()) << "polled every 10 frames, not at once";
  int frames = 0;
  while (!waiting.IsCompleted() && frames < 20) {
    Step();
    ++frames;
  }
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_LE(frames, 10);
  EXPECT_TRUE(S::WaitInstance().IsCompleted()) << "an existing instance completes at once";
}

}  // namespace
}  // namespace vexo
