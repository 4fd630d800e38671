/*
 * Loads registered assets by name and checks when a request completes and what it holds for a
 * found, a missing and a wrongly typed asset. KindsOf awaits a request, notes the frame and phase
 * it resumed in, and turns the outcome into a number.
 */
#include "engine/assets/resource_request.hpp"

#include <gtest/gtest.h>

#include "engine/task/task.hpp"
#include "engine/task/task_scheduler.hpp"
#include "tests/engine/routine/frame_probe.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

struct SeedCatalog : Asset {
  int kinds = 3;
};
struct ColorTable : Asset {};

class ResourceRequests : public EngineFixture {
 protected:
  ResourceRequests() : probe(GetWorld()) {
    Resources::Reset();
    Resources::Register("Seeds", std::make_shared<SeedCatalog>());
    Resources::Register("Colors", std::make_shared<ColorTable>());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // The registry is reached through static calls and isn't part of the fixture, so it is emptied
    // again for the tests that follow.
    Resources::Reset();
  }
  FrameProbe probe;
  Journal j;
};

Task<int> KindsOf(std::string name, Journal& j, const FrameProbe& probe) {
  auto request = co_await LoadResourceAsync<SeedCatalog>(name);
  j.Add(request->Name() + " at " + probe.Where());
  auto seeds = request->Get<SeedCatalog>();
  // A missing asset and one of another type both end as an empty pointer here, giving -1.
  co_return seeds ? seeds->kinds : -1;
}

TEST_F(ResourceRequests, ALoadCompletesInTheScenePhaseOfTheNextFrame) {
  auto found = KindsOf("Seeds", j, probe);
  auto missing = KindsOf("Nowhere", j, probe);
  auto wrongType = KindsOf("Colors", j, probe);
  EXPECT_FALSE(found.IsCompleted());
  Step(2);
  EXPECT_THAT(j.lines, ElementsAre("Seeds at 1:SceneOperations", "Nowhere at 1:SceneOperations",
                                   "Colors at 1:SceneOperations"));
  EXPECT_EQ(found.Result(), 3);
  EXPECT_EQ(missing.Result(), -1);
  EXPECT_EQ(wrongType.Result(), -1);
  EXPECT_EQ(LogCapture().Count(LogType::Exception), 1u) << LoggedProblems();  // the type mismatch only
}

TEST_F(ResourceRequests, ARequestKeepsItsErrorAndIsDoneOnce) {
  auto request = LoadResourceAsync<SeedCatalog>("Colors");
  EXPECT_FALSE(request->IsDone());
  Step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), nullptr);
  // The failed cast isn't thrown by the load call or by Step; the request keeps it for whoever
  // asks.
  EXPECT_THROW(std::rethrow_exception(request->Error()), InvalidCastError);
}

}  // namespace
}  // namespace engine::testing
