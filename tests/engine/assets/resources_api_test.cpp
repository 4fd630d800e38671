/*
 * Checks ResourcesApi, the replaceable layer below Resources: an override sees loads made by name
 * as well as those made for references inside an asset. The other tests call the current api
 * directly to list, find and unload assets. Each test starts with three JSON files in a root
 * folder of its own, and teardown clears the override, the store and the log sinks, which are
 * static.
 */
#include "engine/assets/resources_api.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "engine/log/sinks.hpp"

namespace engine {
namespace {

struct Fruit : Asset {
  std::string colour;
  void Read(const JsonReader& r) { r.Field("colour", colour); }
};
// Its fruit is given in JSON as a resource name, so loading a basket sets off a second load.
struct Basket : Asset {
  std::shared_ptr<Fruit> fruit;
  void Read(const JsonReader& r) { r.Field("fruit", fruit); }
};
// Appears in the store only through Register, as the type that a search for Fruit must leave out.
struct Tool : Asset {};

// Notes each load and passes it on to the base class, so real loading still happens and nested
// loads come back here.
class Recording final : public ResourcesApi {
 public:
  std::vector<std::string> loads;
  std::shared_ptr<Asset> Load(std::string_view path, const AssetType& type) override {
    loads.push_back(std::string(path) + " as " + type.name);
    return ResourcesApi::Load(path, type);
  }
};

class ResourcesApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs that share the temporary folder apart.
    _root = std::filesystem::temp_directory_path() / ("vexo_resources_api_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(_root / "Fruit" / "Red");
    Resources::SetRoot(_root);
    Write("Fruit/pear", R"({"colour": "green"})");
    Write("Fruit/Red/apple", R"({"colour": "red"})");
    Write("Basket", R"({"fruit": "Fruit/pear"})");
    Log::SetSinks({_log});
  }
  void TearDown() override {
    ResourcesApi::SetOverride(nullptr);
    Resources::Reset();
    Log::ResetSinks();
    std::filesystem::remove_all(_root);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(_root / (name + ".json")) << text; }

  std::filesystem::path _root;
  std::shared_ptr<CaptureSink> _log = std::make_shared<CaptureSink>();
};

TEST_F(ResourcesApiTest, EveryLoadOfTheStoreGoesThroughTheOverride) {
  auto recording = std::make_shared<Recording>();
  ResourcesApi::SetOverride(recording);
  EXPECT_EQ(ResourcesApi::Current(), recording);
  auto basket = Resources::Load<Basket>("Basket");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->fruit->colour, "green");
  // The basket is noted first, because its fruit is asked for while the basket is being read.
  EXPECT_EQ(recording->loads, (std::vector<std::string>{"Basket as engine::(anonymous namespace)::Basket",
                                                        "Fruit/pear as engine::(anonymous namespace)::Fruit"}));

  ResourcesApi::SetOverride(nullptr);
  Resources::Load<Fruit>("Fruit/Red/apple");
  EXPECT_EQ(recording->loads.size(), 2u);
}

TEST_F(ResourcesApiTest, LoadAllTakesFilesAndRegisteredAssetsBelowTheFolderInNameOrder) {
  auto banana = std::make_shared<Fruit>();
  Resources::Register("Fruit/banana", banana);
  Resources::Register("Fruit/hammer", std::make_shared<Tool>());
  Resources::Register("Fruitcake", std::make_shared<Fruit>());  // not below "Fruit"
  auto api = ResourcesApi::Current();
  // The trailing slash is accepted. The hammer drops out by type, and Fruitcake because a folder
  // has to match as a whole path part, not as a bare prefix.
  auto fruit = api->LoadAll("Fruit/", AssetType::Of<Fruit>());
  ASSERT_EQ(fruit.size(), 3u);
  // Names sort by character code, so the capital R comes before b and p.
  EXPECT_EQ(fruit[0]->name, "Fruit/Red/apple");
  EXPECT_EQ(fruit[1], banana);
  EXPECT_EQ(fruit[2]->name, "Fruit/pear");
  EXPECT_EQ(api->LoadAll("Fruit", AssetType::Of<Tool>()).size(), 1u);
  // A path that climbs out of the root gives an empty list and a warning.
  EXPECT_TRUE(api->LoadAll("../Fruit", AssetType::Of<Fruit>()).empty());
  EXPECT_EQ(_log->Count(LogType::Warning), 1u);
}

TEST_F(ResourcesApiTest, FindObjectsOfTypeAllAndUnloadAsset) {
  auto api = ResourcesApi::Current();
  auto pear = Resources::Load<Fruit>("Fruit/pear");
  Resources::Register("Tools/saw", std::make_shared<Tool>());
  EXPECT_EQ(api->FindObjectsOfTypeAll(AssetType::Of<Fruit>()), (std::vector<std::shared_ptr<Asset>>{pear}));
  // Asset is the base type, so the pear and the saw both match.
  EXPECT_EQ(api->FindObjectsOfTypeAll(AssetType::Of<Asset>()).size(), 2u);

  api->UnloadAsset(pear);
  EXPECT_TRUE(api->FindObjectsOfTypeAll(AssetType::Of<Fruit>()).empty());
  auto again = Resources::Load<Fruit>("Fruit/pear");
  EXPECT_NE(again, pear);  // read from its file again
  EXPECT_EQ(pear->colour, "green");  // the holder keeps its copy
  // Unloading null is accepted and does nothing the test can see.
  api->UnloadAsset(nullptr);
  EXPECT_EQ(api->FindShaderByName("Standard"), nullptr);
}

}  // namespace
}  // namespace engine
