/*
 * Checks how Resources turns names into typed assets. Objects already loaded or registered in code
 * are returned as they are; otherwise a JSON file below the root is read, its $type field or else
 * the requested type decides what is built, and Read fills the fields. A missing name gives null,
 * a wrong type throws InvalidCastError, and a bad file throws AssetFormatError with file and
 * field. Registry, root and cache are static, so the fixture resets them around each test.
 */
#include "engine/assets/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <fstream>
#include <optional>

#include "engine/app/application.hpp"
#include "engine/log/sinks.hpp"

namespace engine {
namespace {

// Not an Asset, so it has no resource name and is read in place as an element of
// Settings::rewards.
struct Reward {
  int day = 0;
  std::string id;
  void Read(const JsonReader& r) {
    r.Field("day", day);
    r.Field("id", id);
  }
};

// Stored in JSON as its number: 1 reads as Happy.
enum class Mood : int { Calm = 0, Happy = 1 };

struct Label : Asset {
  std::string text = "stock";
  void Read(const JsonReader& r) { r.Field("text", text); }
};

// Covers scalars, an enum, fixed and growing arrays, an optional, a map, nested structs and a
// reference to another asset. The initial values are the defaults that stay when a file leaves the
// field out.
struct Settings : Asset {
  std::vector<std::string> gameScenes;
  bool debugConsoleInDebug = true;
  float volume = 0.5f;
  int count = 3;
  // One byte wide, so it takes 0 to 255: the tests load 200 and have -1 refused.
  std::uint8_t level = 1;
  Mood mood = Mood::Calm;
  std::array<float, 4> color{};
  std::optional<std::string> note;
  std::map<std::string, int> limits;
  std::vector<Reward> rewards;
  std::shared_ptr<Label> label;
  void Read(const JsonReader& r) {
    r.Field("gameScenes", gameScenes);
    r.Field("debugConsoleInDebug", debugConsoleInDebug);
    r.Field("volume", volume);
    r.Field("count", count);
    r.Field("level", level);
    r.Field("mood", mood);
    r.Field("color", color);
    r.Field("note", note);
    r.Field("limits", limits);
    r.Field("rewards", rewards);
    r.Field("label", label);
  }
};

// An asset that only code can make.
struct Texture : Asset {
  int width = 0;
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vexo-resources-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // Reset comes before the set-up calls, since other tests in the process may have left static
    // state behind.
    Resources::Reset();
    Resources::SetRoot(root);
    // These names are what $type can refer to. Texture gets none, which
    // TypeOnlyMadeInCodeNeedsADeclaredType relies on.
    Resources::RegisterJsonType<Settings>("Settings");
    Resources::RegisterJsonType<Label>("Label");
    Log::SetSinks({capture});
  }
  void TearDown() override {
    Log::ResetSinks();
    Resources::Reset();
    std::filesystem::remove_all(root);
  }
  // Takes a resource name without extension and creates its folders, so Game/Settings becomes
  // Game/Settings.json below the root. An existing file is overwritten, which lets a test change a
  // resource between two loads. The temporary stream closes at the end of its statement, so the
  // text is on disk before the path is returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path path = root / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path root;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(ResourcesTest, MissingNameGivesNull) {
  EXPECT_EQ(Resources::Load<Settings>("Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Settings>("Folder/Nothing"), nullptr);
}

TEST_F(ResourcesTest, NamesOutsideTheRootAreNotLoaded) {
  Write("Inside", R"({"text": "in"})");
  // This file exists and holds valid JSON, so the null below comes from the name being refused,
  // not from a missing file.
  std::ofstream(root.parent_path() / (root.filename().string() + "-outside.json")) << R"({"text": "out"})";
  // A climbing path, an absolute path, a leading dot segment and an empty name. The second and
  // third lead to the existing Inside file and are refused all the same.
  for (std::string name : {"../" + root.filename().string() + "-outside", (root / "Inside").string(), std::string("./Inside"),
                           std::string("")})
    EXPECT_EQ(Resources::Load<Label>(name), nullptr) << name;
  // The file lies beside the root, so TearDown would not remove it.
  std::filesystem::remove(root.parent_path() / (root.filename().string() + "-outside.json"));
}

TEST_F(ResourcesTest, FileWithoutTypeIsReadAsTheAskedTypeKeepingDefaultsOfMissingFields) {
  // A comment, an unknown field and null for an optional are all accepted here.
  Write("Game/Settings", R"({
    // comments are allowed in data files
    "gameScenes": ["Level01", "Level02"], "count": -7, "level": 200, "mood": 1,
    "color": [0.1, 0.2, 0.3, 1], "note": null, "limits": {"a": 1},
    "rewards": [{"day": 1, "id": "coins"}, {"id": "gems"}], "unknownField": {"ignored": true}})");
  auto settings = Resources::Load<Settings>("Game/Settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->name, "Game/Settings");
  EXPECT_EQ(settings->gameScenes, (std::vector<std::string>{"Level01", "Level02"}));
  EXPECT_EQ(settings->count, -7);
  EXPECT_EQ(settings->level, 200);
  EXPECT_EQ(settings->mood, Mood::Happy);
  EXPECT_FLOAT_EQ(settings->color[2], 0.3f);
  EXPECT_FALSE(settings->note.has_value());
  EXPECT_EQ(settings->limits.at("a"), 1);
  ASSERT_EQ(settings->rewards.size(), 2u);
  // The second reward gives no day and keeps the default of its struct.
  EXPECT_EQ(settings->rewards[1].day, 0);
  EXPECT_EQ(settings->rewards[1].id, "gems");
  // missing fields: the stock defaults
  EXPECT_TRUE(settings->debugConsoleInDebug);
  EXPECT_FLOAT_EQ(settings->volume, 0.5f);
  EXPECT_EQ(settings->label, nullptr);
}

TEST_F(ResourcesTest, DeclaredTypeIsUsedAndOtherTypesThrowInvalidCast) {
  Write("Greeting", R"({"$type": "Label", "text": "hi"})");
  EXPECT_EQ(Resources::Load<Label>("Greeting")->text, "hi");
  // Asking for the base type accepts a Label; an unrelated type, as below, does not.
  EXPECT_EQ(Resources::Load<Asset>("Greeting")->name, "Greeting");
  try {
    Resources::Load<Settings>("Greeting");
    FAIL() << "no InvalidCastError";
  } catch (const InvalidCastError& e) {
    // The error carries the resource name, and its text holds both the type found and the type
    // asked for.
    EXPECT_EQ(e.Resource(), "Greeting");
    EXPECT_NE(std::string(e.what()).find("Greeting"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("engine::(anonymous namespace)::Label"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("engine::(anonymous namespace)::Settings"), std::string::npos) << e.what();
  }
}

TEST_F(ResourcesTest, FileLoadedAsOneTypeIsNotAnotherLater) {
  Write("Plain", R"({"text": "x"})");
  ASSERT_NE(Resources::Load<Label>("Plain"), nullptr);
  // Without $type, the first successful load settles the type. The file is not read again as
  // Settings, even though it would parse.
  EXPECT_THROW(Resources::Load<Settings>("Plain"), InvalidCastError);
}

TEST_F(ResourcesTest, InCodeAssetsComeFirstAndKeepTheirType) {
  Write("Icon", R"({"$type": "Label", "text": "file"})");
  auto texture = std::make_shared<Texture>();
  texture->width = 64;
  Resources::Register("Icon", texture);
  // The registered object wins over Icon.json and comes back as the very same pointer.
  EXPECT_EQ(Resources::Load<Texture>("Icon"), texture);
  EXPECT_EQ(texture->name, "Icon");
  // There is no falling back to the file, although that one does declare a Label.
  EXPECT_THROW(Resources::Load<Label>("Icon"), InvalidCastError);
  EXPECT_THROW(Resources::Register("Null", nullptr), std::invalid_argument);
}

TEST_F(ResourcesTest, LoadsAreCachedUntilUnloadAll) {
  Write("Greeting", R"({"text": "one"})");
  auto first = Resources::Load<Label>("Greeting");
  Write("Greeting", R"({"text": "two"})");
  // The rewritten file has no effect while the asset is cached.
  EXPECT_EQ(Resources::Load<Label>("Greeting"), first);
  Resources::UnloadAll();
  // The first label is still held here, so a new object cannot reuse its address and comparing the
  // pointers is meaningful.
  auto second = Resources::Load<Label>("Greeting");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->text, "two");
}

// One bad file with the error it must give. An empty field marks a fault of the file as a whole,
// such as a parse error or a root that is not an object.
struct FormatCase {
  std::string json;
  std::string field;    // expected AssetFormatError::Field()
  std::string problem;  // a piece of the message
};

TEST_F(ResourcesTest, BadFilesNameTheFileAndTheField) {
  // Paths grow by [index] in arrays and .key in objects, so a bad day in the second reward is
  // rewards[1].day. Numbers are checked against the target: 5000000000 is too big for int, and
  // 1e300 fits a double but not a float. 1e999 overflows even a double while parsing, before any
  // field is read, so it names none. The last case nests 300 arrays in a field Settings does not
  // read, and the depth is refused all the same.
  const std::vector<FormatCase> cases = {
      {R"({"gameScenes": ["a", "b", 3]})", "gameScenes[2]", "expected string, got number"},
      {R"({"gameScenes": "Level01"})", "gameScenes", "expected array, got string"},
      {R"({"count": 1.5})", "count", "expected integer, got number"},
      {R"({"count": 5000000000})", "count", "integer out of range"},
      {R"({"level": -1})", "level", "integer out of range"},
      {R"({"volume": 1e300})", "volume", "number out of range"},
      {R"({"debugConsoleInDebug": null})", "debugConsoleInDebug", "expected bool, got null"},
      {R"({"debugConsoleInDebug": "true"})", "debugConsoleInDebug", "expected bool, got string"},
      {R"({"color": [1, 2, 3]})", "color", "expected array of 4"},
      {R"({"rewards": [{"day": 1}, {"day": "two"}]})", "rewards[1].day", "expected integer, got string"},
      {R"({"rewards": [7]})", "rewards[0]", "expected object, got number"},
      {R"({"limits": {"a": true}})", "limits.a", "expected integer, got boolean"},
      {R"({"label": "NoSuchLabel"})", "label", "no resource 'NoSuchLabel'"},
      {R"({"label": 5})", "label", "expected resource name or object"},
      {R"({"label": {"$type": "Settings"}})", "label", "is a engine::(anonymous namespace)::Settings, not a"},
      {R"({"$type": "Unknown"})", "$type", "unknown type 'Unknown'"},
      {R"({"$type": 3})", "$type", "expected string, got number"},
      {R"([1, 2])", "", "expected object, got array"},
      {R"({"gameScenes": ["a",)", "", "parse error at line 1"},
      {"", "", "parse error"},
      {R"({"volume": 1e999})", "", "number overflow parsing '1e999'"},
      {R"({"values": )" + std::string(300, '[') + std::string(300, ']') + "}", "", "nested deeper than"},
  };
  for (const auto& c : cases) {
    std::filesystem::path path = Write("Broken", c.json);
    try {
      Resources::Load<Settings>("Broken");
      // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
      ADD_FAILURE() << "no AssetFormatError for " << c.json;
    } catch (const AssetFormatError& e) {
      std::string message = e.what();
      EXPECT_EQ(e.File(), path.string()) << c.json;
      EXPECT_EQ(e.Field(), c.field) << c.json;
      // rfind with position 0 demands that the message begins with the path.
      EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
      if (!c.field.empty()) {
        EXPECT_NE(message.find("field '" + c.field + "': "), std::string::npos) << message;
      }
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
  // Nothing bad was cached: the mended file loads.
  Write("Broken", R"({"count": 9})");
  EXPECT_EQ(Resources::Load<Settings>("Broken")->count, 9);
}

TEST_F(ResourcesTest, ErrorInAReferencedFileNamesThatFile) {
  std::filesystem::path inner = Write("Inner", R"({"text": 1})");
  Write("Outer", R"({"label": "Inner"})");
  try {
    Resources::Load<Settings>("Outer");
    FAIL();
  } catch (const AssetFormatError& e) {
    // The error points at the inner file and its field, where the fault is, not at the label of
    // Outer that led there.
    EXPECT_EQ(e.File(), inner.string());
    EXPECT_EQ(e.Field(), "text");
  }
}

TEST_F(ResourcesTest, ReferencesLoadByNameOrInPlaceAndShareTheLoadedAsset) {
  Write("Caption", R"({"text": "shared"})");
  Write("A", R"({"label": "Caption"})");
  Write("B", R"({"label": {"text": "own"}})");
  auto a = Resources::Load<Settings>("A");
  auto b = Resources::Load<Settings>("B");
  // A reference by name goes through the same cache as a direct load, so both give one object.
  EXPECT_EQ(a->label, Resources::Load<Label>("Caption"));
  // An object written in place becomes a label of its own, with no file behind it.
  EXPECT_EQ(b->label->text, "own");
}

TEST_F(ResourcesTest, ReferenceCycleIsAnErrorNotARecursion) {
  // Loop asks for itself while it is still being read. Unless that is noticed, each load would
  // start another until the stack ran out.
  Write("Loop", R"({"$type": "Settings", "label": "Loop"})");
  EXPECT_THROW(Resources::Load<Settings>("Loop"), AssetFormatError);
}

TEST_F(ResourcesTest, TypeOnlyMadeInCodeNeedsADeclaredType) {
  // Texture has no Read, so the requested type cannot say how to fill it, and the file names no
  // other.
  Write("Raw", R"({"width": 3})");
  try {
    Resources::Load<Texture>("Raw");
    FAIL();
  } catch (const AssetFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("no \"$type\" field"), std::string::npos) << e.what();
  }
}

TEST_F(ResourcesTest, JsonTypeNameBelongsToOneType) {
  // Registering the same pair again is allowed, as the fixture already did so; giving the name to
  // a second type is not.
  EXPECT_NO_THROW(Resources::RegisterJsonType<Label>("Label"));
  EXPECT_THROW(Resources::RegisterJsonType<Settings>("Label"), std::invalid_argument);
}

TEST_F(ResourcesTest, InstantiatedAssetIsAnIndependentCopy) {
  Write("Caption", R"({"text": "shared"})");
  Write("Original", R"({"gameScenes": ["L1"], "rewards": [{"day": 1}], "label": "Caption"})");
  auto original = Resources::Load<Settings>("Original");
  // The vectors are copied with their contents, so edits to the copy reach neither the original
  // nor the cached asset.
  auto copy = InstantiateAsset(*original);
  copy->gameScenes.push_back("L2");
  copy->rewards[0].day = 5;
  EXPECT_EQ(original->gameScenes.size(), 1u);
  EXPECT_EQ(original->rewards[0].day, 1);
  EXPECT_EQ(copy->label, original->label);  // references still point at the one loaded asset
  EXPECT_EQ(Resources::Load<Settings>("Original"), original);
}

TEST_F(ResourcesTest, DefaultRootIsTheResourcesFolderOfTheDataPath) {
  ApplicationSettings settings;
  settings.dataPath = root;
  Application::Configure(settings);
  // An empty root stands for the default, worked out from the data path configured above.
  Resources::SetRoot({});
  EXPECT_EQ(Resources::Root(), root / "resources");
  Write("resources/Deep", R"({"text": "deep"})");
  EXPECT_EQ(Resources::Load<Label>("Deep")->text, "deep");
  // The fixture does not reset Application, so the test does it here.
  Application::Configure({});
}

}  // namespace
}  // namespace engine
