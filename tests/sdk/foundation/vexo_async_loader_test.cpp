/*
 * Checks that loads through VexoAsyncLoader finish in a later frame and give each caller an object
 * of its own. The fixture creates the coroutine singleton and registers a prefab and a texture in
 * the static resource store; each test then starts a load, steps the frames and looks at what the
 * callback received. TearDown empties the store so that no asset reaches the next test.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.hpp"
#include "sdk/foundation/vexo_async_loader.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoAsyncLoaderTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    VexoSingleton<VexoCoroutines>::InstantiateSingleton(true);
    engine::Resources::Register("Tree", std::make_shared<engine::PrefabAsset>(engine::Prefab{"Tree", {}}));
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    // One marked pixel is enough to tell a real copy from a blank texture of the same size.
    tex->SetPixel(1, 1, {9, 8, 7, 255});
    engine::Resources::Register("Leaf", tex);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
  }
};

TEST_F(VexoAsyncLoaderTest, TwoLoadsOfOneTemplateGiveTwoCopies) {
  std::vector<engine::GameObject*> got;
  VexoAsyncLoader::LoadResourceAsync<engine::GameObject>("Tree", [&](engine::GameObject* g) { got.push_back(g); });
  VexoAsyncLoader::LoadResourceAsync<engine::GameObject>("Tree", [&](engine::GameObject* g) { got.push_back(g); });
  EXPECT_TRUE(got.empty()) << "the load completes in a later frame";
  Step(2);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_NE(got[0], got[1]);
  EXPECT_EQ(got[0]->Name(), "Tree");
}

TEST_F(VexoAsyncLoaderTest, MissingTextureWarnsOnceAndCallsBackWithNothing) {
  int calls = 0;
  // Starts false, so the check below passes only if the callback ran and received null.
  bool empty = false;
  VexoAsyncLoader::LoadTexture<engine::Texture2D>("Nope", [&](std::shared_ptr<engine::Texture2D> t) {
    ++calls;
    empty = t == nullptr;
  });
  Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(empty);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Warning, "Resource not found at path: Nope"), 1u);
}

TEST_F(VexoAsyncLoaderTest, TextureComesBackAsAnIndependentCopy) {
  std::shared_ptr<engine::Texture2D> got;
  VexoAsyncLoader::LoadTexture<engine::Texture2D>("Leaf", [&](std::shared_ptr<engine::Texture2D> t) { got = t; });
  Step(2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetPixel(1, 1), (engine::Color32{9, 8, 7, 255}));
  // Overwrites the marked pixel in the copy; if copy and store shared their pixels, the next check
  // would see the change.
  got->SetPixel(1, 1, {});
  EXPECT_EQ(engine::Resources::Load<engine::Texture2D>("Leaf")->GetPixel(1, 1), (engine::Color32{9, 8, 7, 255}));
}

}  // namespace
}  // namespace vexo
