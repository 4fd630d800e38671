/*
 * Builds scenes and templates from JSON text and checks either the objects that come out or the
 * text of the refusal. The fixture registers the test components, points the assets root at a
 * temporary folder and clears the template cache, since all of these are global state. Build
 * parses and builds in one go and returns the error text, empty on success; Find then looks up an
 * object by its path. Probe is the main witness: its fields show what was read, and its creation
 * hook shows what was already set and whether anything was made at all. Templates, nested builds,
 * scene loading, engine components and event calls are covered in turn.
 */
#include "engine/scene/scene_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/engine_components.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_elements.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

enum class Fruit { Apple, Pear };

// A component with one field of each kind; OnCreate records what it saw, so a test can tell that the
// fields were in place before the creation hooks ran and that a refused file ran no hook at all.
class Probe : public Component {
 public:
  // Shared by all probes and kept from one test to the next, so the fixture sets it back to 0.
  static inline int created = 0;
  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Fruit fruit = Fruit::Apple;
  Color tint;
  Vector3 offset;
  std::vector<float> steps;
  LayerMask mask;
  // In a file this is an object id. The object it names must carry a Probe, or the file is
  // refused.
  Probe* other = nullptr;
  Ref<Transform> anchor;
  std::vector<Transform*> points;
  // Empty unless the file names a template.
  std::optional<Prefab> spawn;
  // Starts at -1 because 0 is the default speed: a 0 here means that the hook ran before the field
  // was set, and -1 that it did not run.
  float speedAtCreate = -1;

  // The exception text becomes the end of the file error, as in "field 'Probe._delay': a delay is
  // at least 0", so a setter can refuse a value without knowing the file or the object.
  void SetDelay(float seconds) {
    if (seconds < 0) throw std::invalid_argument("a delay is at least 0");
    delay = seconds;
  }
  float delay = 0;

 protected:
  void OnCreate() override {
    ++created;
    speedAtCreate = speed;
  }
};

class Marker : public Component {};

// Builds the template it is given at once, while its own file's fields are still being applied.
class Spawner : public Component {
 public:
  // Set by the field "now", whose setter instantiates the template in the middle of the build.
  GameObject* made = nullptr;
};

// What a file's event calls reach: a component's methods of no or one argument, and a data asset's.
class Tally : public Component {
 public:
  std::vector<std::string> heard;
  void Ping() { heard.push_back("ping"); }
  void Add(int n) { heard.push_back("add " + std::to_string(n)); }
  // Returns a value, unlike its neighbours, so a method with a result can be bound too. The
  // tenfold number keeps the record whole: 0.5 is heard as "scale 5".
  int Scale(float f) {
    heard.push_back("scale " + std::to_string(static_cast<int>(f * 10)));
    return 0;
  }
  void Switch(bool on) { heard.push_back(on ? "on" : "off"); }
  void Say(const std::string& text) { heard.push_back("say " + text); }
};

class Ledger : public Asset {
 public:
  int total = 0;
  void Credit(int n) { total += n; }
  void Reset() { total = 0; }
  // Used when a ledger is loaded from a resource file: {"total": 5} gives a ledger that starts at
  // 5.
  void Read(const JsonReader& r) { r.Field("total", total); }
};

// A second asset type with nothing bindable; the event tests name it where a Ledger is wanted.
class Note : public Asset {
 public:
  std::string text;
  void Read(const JsonReader& r) { r.Field("text", text); }
};

// Called for each test on the one global registry, so registering the same names again must be
// harmless.
void RegisterTestTypes(ComponentRegistry& r) {
  r.RegisterEnum<Fruit>({{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}});
  // The strings are the names a file uses and the ones error messages show. All map straight to
  // members except "_delay", which goes through SetDelay and so can be refused.
  r.Register<Probe>("Probe")
      .Field("speed", &Probe::speed)
      .Field("count", &Probe::count)
      .Field("on", &Probe::on)
      .Field("label", &Probe::label)
      .Field("fruit", &Probe::fruit)
      .Field("tint", &Probe::tint)
      .Field("offset", &Probe::offset)
      .Field("steps", &Probe::steps)
      .Field("mask", &Probe::mask)
      .Field("other", &Probe::other)
      .Field("anchor", &Probe::anchor)
      .Field("points", &Probe::points)
      .Field("spawn", &Probe::spawn)
      .Field("_delay", &Probe::SetDelay);
  r.Register<Marker>("Marker");
  // A field without a member behind it: the lambda receives the template and builds it
  // immediately, so one build runs inside another.
  r.Register<Spawner>("Spawner").Field<Prefab, Spawner>("now", [](Spawner& s, Prefab p) { s.made = &Instantiate(p); });
  r.Register<Tally>("Tally")
      .Method("Ping", &Tally::Ping)
      .Method("Add", &Tally::Add)
      .Method("Scale", &Tally::Scale)
      .Method("Switch", &Tally::Switch)
      .Method("Say", &Tally::Say);
  ComponentRegistry::Global().RegisterAsset<Ledger>("Ledger").Method("Credit", &Ledger::Credit).Method("Reset", &Ledger::Reset);
  RegisterEngineComponents(r);
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back straight away.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class SceneFileTest : public EngineFixture {
 protected:
  SceneFileTest() {
    RegisterTestTypes(ComponentRegistry::Global());
    SceneFiles::SetAssetsRoot(assets.Path());
    // The cache is global and goes by name, and more than one test writes a template called
    // "Bush". Without clearing, a later test could be given an earlier test's template.
    SceneFiles::ClearTemplateCache();
    Probe::created = 0;
    // Lets files say "Ground" for layer 8; the destructor takes the name back.
    LayerMask::SetLayerName(8, "Ground");
  }
  ~SceneFileTest() override {
    SceneFiles::SetAssetsRoot({});
    SceneFiles::ClearTemplateCache();
    LayerMask::ResetLayerNames();
  }

  // The file name is the template's name, and it also names the root in messages when the root has
  // no name of its own: Bad.json reports object 'Bad'.
  void Template(const std::string& name, const std::string& json) { WriteFile(assets.Path() / "templates" / (name + ".json"), json); }

  // Builds the text as a scene file in the current scene; the error text when refused.
  std::string Build(const std::string& json) {
    // Parsing and building can both refuse, so both are inside the try. Only SceneFileError
    // becomes text; any other exception escapes and fails the test.
    try {
      SceneFiles::ParseScene(json, "Level.json").Build();
    } catch (const SceneFileError& e) {
      return e.what();
    }
    return "";
  }

  // The first part of the path is matched against the roots and the rest is left to
  // Transform::Find: "Level/Zone" finds the root "Level", drops six characters and looks for
  // "Zone". The slash in the comparison keeps a root "Big" from matching "BigBush/Top". Gives null
  // when nothing fits.
  Transform* Find(const std::string& path) {
    for (auto* root : GetWorld().ActiveScene().GetRootGameObjects()) {
      if (root->Name() == path) return &root->GetTransform();
      if (path.starts_with(root->Name() + "/"))
        if (auto* t = root->GetTransform().Find(path.substr(root->Name().size() + 1))) return t;
    }
    return nullptr;
  }

  TempDir assets;
};

TEST_F(SceneFileTest, BuildsObjectsWithTheirFieldsBeforeTheCreationHooksRun) {
  // The ids "second" and "spot" are used before the objects that carry them appear, so references
  // can be resolved only once the whole file has been seen.
  std::string error = Build(R"({
    // comments are allowed
    "objects": [
      {"name": "Level", "children": [
        {"name": "Zone", "id": "zone", "layer": "Ground", "tag": "Respawn",
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Probe", "speed": 2.5, "count": 3, "on": true, "label": "первый",
                         "fruit": "Pear", "tint": "#ff000080", "offset": [0, 1, 0], "steps": [1, 2],
                         "mask": ["Ground", "Default"], "other": "second", "anchor": "spot",
                         "points": ["spot", "zone"], "_delay": 0.5}],
         "children": [{"name": "Spot", "id": "spot", "active": false}]}
      ]},
      {"name": "Second", "id": "second", "components": [{"type": "Probe", "tint": [0, 1, 0]}]}
    ]})");
  ASSERT_EQ(error, "");
  Transform* zone = Find("Level/Zone");
  ASSERT_NE(zone, nullptr);
  auto* p = zone->GetGameObject().GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speedAtCreate, 2.5f);  // the field was set before OnCreate
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->label, "первый");
  EXPECT_EQ(p->fruit, Fruit::Pear);
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // In "#ff000080" the last pair is the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128.0f / 255, 1e-6);
  EXPECT_EQ(p->steps, (std::vector<float>{1, 2}));
  // "Ground" is layer 8 and "Default" is layer 0; layer 1 is checked because it was not named.
  EXPECT_TRUE(p->mask.Contains(8) && p->mask.Contains(0) && !p->mask.Contains(1));
  EXPECT_EQ(p->delay, 0.5f);
  EXPECT_EQ(zone->GetGameObject().Layer(), 8);
  EXPECT_EQ(zone->GetGameObject().Tag(), "Respawn");
  EXPECT_FLOAT_EQ(zone->Position().z, 3);
  EXPECT_FLOAT_EQ(zone->LocalScale().x, 2);
  // A turn of 90 about y takes forward (0, 0, 1) to (1, 0, 0), so rotations in files are in
  // degrees.
  EXPECT_NEAR((zone->Rotation() * Vector3::Forward()).x, 1, 1e-5);
  // References: forward, across roots, to an inactive object, lists of them.
  Transform* spot = Find("Level/Zone/Spot");
  ASSERT_NE(spot, nullptr);
  EXPECT_FALSE(spot->GetGameObject().ActiveSelf());
  EXPECT_EQ(p->other, Find("Second")->GetGameObject().GetComponent<Probe>());
  EXPECT_EQ(p->anchor.TryGet(), spot);
  EXPECT_EQ(p->points, (std::vector<Transform*>{spot, zone}));
  // This tint was given as three numbers, so its alpha is the default 1.
  EXPECT_FLOAT_EQ(Find("Second")->GetGameObject().GetComponent<Probe>()->tint.a, 1);
  EXPECT_EQ(Probe::created, 2);
}

TEST_F(SceneFileTest, RefusesAFileThatDoesNotFitNamingTheObjectAndTheFieldAndMakesNothing) {
  Template("Bush", R"({"root": {"components": [{"type": "Marker"}]}})");
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
       "Level.json: object 'A/B': field 'Probe.speed': expected number, got string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
       "Level.json: object 'A': field 'Probe.sped': unknown field of Probe (fields: speed,"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Prob"}]}]})",
       "Level.json: object 'A': field 'components[0].type': unknown component type 'Prob'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fruit": "Plum"}]}]})",
       "Level.json: object 'A': field 'Probe.fruit': unknown value 'Plum' (one of: Apple, Pear)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "steps": [1, "x"]}]}]})",
       "Level.json: object 'A': field 'Probe.steps[1]': expected number, got string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "anchor": "nowhere"}]}]})",
       "Level.json: object 'A': field 'Probe.anchor': no object with id 'nowhere' in this file"},
      {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Probe", "other": "b"}]}, {"name": "B", "id": "b"}]})",
       "Level.json: object 'A': field 'Probe.other': object 'b' has no engine::testing::(anonymous namespace)::Probe"},
      {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
       "Level.json: object 'B': field 'id': id 'x' is used twice in this file"},
      {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "Level.json: object 'A': field 'layer': unknown layer 'Lava'"},
      {R"({"objects": [{"name": "A", "layer": 32}]})", "Level.json: object 'A': field 'layer': a layer is 0 to 31"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": -1}]}]})",
       "Level.json: object 'A/B': field 'layer': a layer is 0 to 31"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": ["Lava"]}]}]})",
       "Level.json: object 'A': field 'Probe.mask[0]': unknown layer 'Lava'"},
      {R"({"objects": [{"name": "A", "transform": {"positon": [0, 0, 0]}}]})",
       "Level.json: object 'A': field 'transform.positon': unknown transform field"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "_delay": -1}]}]}]})",
       "Level.json: object 'A/B': field 'Probe._delay': a delay is at least 0"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Tree"}]}]})",
       "Level.json: object 'A': field 'Probe.spawn': no template 'Tree'"},
      {R"({"objects": [{"name": "A", "template": "../secrets"}]})",
       "Level.json: object 'A': field 'template': the path must stay inside the assets folder"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "Level.json: object 'A': field 'colour': unknown object field"},
      {R"({"objects": [{"components": []}]})", "Level.json: object '(object)': field 'name': an object needs a name"},
      {R"({"objects": [{"name": "A",]})", "Level.json: parse error at line 1"},
      {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "Level.json: number overflow parsing '1e999'"},
      {R"({"levels": []})", "Level.json: unknown top-level field 'levels'"},
      {R"({"objects": [{"name": "A", "template": ""}]})",
       "Level.json: object 'A': field 'template': an empty template name"},
      {R"({"objects": [{"name": "A", "b": 1, "b": 2}]})", "Level.json: the key is given twice, in field 'objects[0].b'"},
      // names from the file are shown escaped and cut: the message stays one line
      {R"({"objects": [{"name": "A\u001b[2J\n", "components": [{"type": "P\u0007"}]}]})",
       "Level.json: object 'A\\x1b[2J\\n': field 'components[0].type': unknown component type 'P\\x07'"},
  };
  for (const Case& c : cases) {
    std::string error = Build(c.json);
    EXPECT_TRUE(error.starts_with(c.message)) << c.json << "\n  gave: " << error;
    // Checked after each case, so a refusal deep in a child or inside a setter must also take away
    // the parents made before it.
    EXPECT_EQ(GetWorld().ActiveScene().RootCount(), 0u) << c.json;
  }
  // A hook that had been queued for a refused object would run in this frame and raise the count.
  Step();
  EXPECT_EQ(Probe::created, 0);  // no hook ran for any refused file, not even at the next frame
}

TEST_F(SceneFileTest, TemplatesAreInstantiatedByNameAndPlacedInScenesWithOverrides) {
  // The id "top" belongs to the template: the probe's anchor is resolved inside each instance, so
  // two bushes point at two different tops.
  Template("Bush", R"({"root": {"name": "Bush", "layer": "Ground",
      "components": [{"type": "Probe", "speed": 1, "anchor": "top", "spawn": "Berry"}, {"type": "SphereCollider", "radius": 2}],
      "children": [{"name": "Top", "id": "top", "transform": {"position": [0, 3, 0]}}]}})");
  Template("Berry", R"({"root": {"components": [{"type": "Marker"}]}})");

  GameObject& bush = Instantiate(Templates::Load("Bush"), Vector3{5, 0, 0}, Quaternion{});
  EXPECT_EQ(bush.Name(), "Bush");
  EXPECT_EQ(bush.Layer(), 8);
  auto* probe = bush.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->anchor.TryGet(), bush.GetTransform().Find("Top"));
  // Top sits at (0, 3, 0) under a root placed at (5, 0, 0), so its world x is 5.
  EXPECT_FLOAT_EQ(probe->anchor->Position().x, 5);
  ASSERT_TRUE(probe->spawn.has_value());
  // The field holds the template and not an instance; the next line builds a Berry from it.
  EXPECT_EQ(probe->spawn->name, "Berry");
  EXPECT_NE(Instantiate(*probe->spawn).GetComponent<Marker>(), nullptr);

  // In a scene: the instance's own components set the fields of the template's, or are added.
  std::string error = Build(R"({"objects": [
      {"name": "BigBush", "id": "big", "template": "Bush", "transform": {"position": [0, 0, 9]},
       "components": [{"type": "Probe", "speed": 7, "other": "big"}, {"type": "Marker"}]}]})");
  ASSERT_EQ(error, "");
  Transform* big = Find("BigBush");
  ASSERT_NE(big, nullptr);
  // The scene's Probe entry is matched by type with the one the template already has, so its
  // fields are laid over that probe and no second one is added. Marker has no counterpart in the
  // template and is added.
  EXPECT_EQ(big->GetGameObject().GetComponents<Probe>().size(), 1u);
  auto* p = big->GetGameObject().GetComponent<Probe>();
  // The override is in place before OnCreate, so the hook sees 7 and not the template's 1.
  EXPECT_EQ(p->speedAtCreate, 7);
  EXPECT_EQ(p->other, p);  // the instance's id space is the scene's
  EXPECT_EQ(p->anchor.TryGet(), big->Find("Top"));  // the template's own references stay its own
  // Not mentioned by the scene, so the template's radius stays.
  EXPECT_FLOAT_EQ(big->GetGameObject().GetComponent<SphereCollider>()->radius, 2);
  EXPECT_NE(big->GetGameObject().GetComponent<Marker>(), nullptr);
  // The root is placed at z 9 and Top adds 0 to it.
  EXPECT_FLOAT_EQ(big->Find("Top")->Position().z, 9);
}

TEST_F(SceneFileTest, ABrokenTemplateIsReportedInItsOwnFile) {
  Template("Loop", R"({"root": {"children": [{"name": "Again", "template": "Loop"}]}})");
  Template("Bad", R"({"root": {"components": [{"type": "Probe", "count": 1.5}]}})");
  std::string loop = Build(R"({"objects": [{"name": "A", "template": "Loop"}]})");
  // Searched for anywhere in the text, because what comes before the template's own file name is
  // not fixed here.
  EXPECT_NE(loop.find("Loop.json: the template contains itself (Loop -> Loop)"), std::string::npos) << loop;
  std::string bad = Build(R"({"objects": [{"name": "A", "template": "Bad"}]})");
  EXPECT_NE(bad.find("Bad.json: object 'Bad': field 'Probe.count': expected integer, got number"), std::string::npos) << bad;
  // Loading the template by name gives the same kind of error as an exception, without a scene
  // around it.
  EXPECT_THROW(Templates::Load("Bad"), SceneFileError);
}

// Eight small templates, each placing ten of the next, would make 10^7 objects: the file is refused
// naming where it passes the limit, and nothing is made. A file of many plain objects is counted too.
TEST_F(SceneFileTest, AFileMakingMoreObjectsThanTheLimitIsRefused) {
  std::string ten;
  for (int level = 7; level >= 0; --level) {
    std::string children;
    // The condition on level leaves T7 without children, which ends the chain. The other seven
    // each place ten of the next, and seven factors of ten give 10^7.
    for (int i = 0; i < 10 && level < 7; ++i) children += std::string(i ? "," : "") + R"({"template": "T)" + std::to_string(level + 1) + "\"}";
    Template("T" + std::to_string(level), R"({"root": {"children": [)" + children + "]}}");
  }
  const std::string error = Build(R"({"objects": [{"name": "Bomb", "template": "T0"}]})");
  EXPECT_NE(error.find("makes more than 250000 objects"), std::string::npos) << error;
  // Only the start of the name is checked, since which of the T files passes the limit depends on
  // the order of counting.
  EXPECT_NE(error.find("/templates/T"), std::string::npos) << "names the template file: " << error;
  EXPECT_EQ(GetWorld().ActiveScene().RootCount(), 0u);

  std::string many = R"({"objects": [)";
  // The loop includes the limit itself and so writes one object too many: 250001 against a limit
  // of 250000.
  for (size_t i = 0; i <= kMaxSceneObjects; ++i) many += std::string(i ? "," : "") + R"({"name": "o"})";
  const std::string tooMany = Build(many + "]}");
  EXPECT_TRUE(tooMany.starts_with("Level.json: object 'o': the file makes more than 250000 objects")) << tooMany;
}

// Builds nest: a template placed in a template, and a setter that builds a template while its own
// file's fields are still being applied. Each build keeps its own ids and waiting fields however the
// lists grow under it, and a refused build leaves nothing behind for the next one.
TEST_F(SceneFileTest, NestedBuildsKeepTheirOwnIdsAndFields) {
  std::string leaves;
  // Forty more children, each with a probe field of its own, make the lists of ids and fields grow
  // while an outer build still uses them.
  for (int i = 0; i < 40; ++i)
    leaves += R"(, {"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "Probe", "count": )" + std::to_string(i) + "}]}";
  // Leaf and Branch both use the ids "self" and "tip" on purpose: a lookup that strayed into the
  // other template's ids would still find an object, but the wrong one.
  Template("Leaf", R"({"root": {"id": "self", "components": [{"type": "Probe", "other": "self", "anchor": "tip"}],
      "children": [{"name": "Tip", "id": "tip"})" + leaves + "]}}");
  // B lays its own anchor over the one in Leaf. The "a" there is an id of Branch, so B's probe
  // points at its sibling A, while A keeps Leaf's own tip.
  Template("Branch", R"({"root": {"id": "self", "components": [{"type": "Probe", "other": "self", "anchor": "tip", "speed": 4}],
      "children": [{"name": "A", "id": "a", "template": "Leaf"}, {"name": "Tip", "id": "tip"},
                   {"name": "B", "template": "Leaf", "components": [{"type": "Probe", "anchor": "a"}]}]}})");
  // The field "now" builds a Leaf while Seed's references to "tree" and "seed" may still be
  // waiting, so the inner build must not clear or replace the scene's ids.
  const std::string scene = R"({"objects": [{"name": "Tree", "id": "tree", "template": "Branch"},
      {"name": "Seed", "id": "seed", "components": [{"type": "Spawner", "now": "Leaf"}, {"type": "Probe", "other": "tree", "anchor": "seed"}]}]})";

  // A leaf: its probe points at itself and its own tip, its children carry their own fields.
  auto expectLeaf = [](Transform& leaf, Transform* anchor, const char* what) {
    auto* p = leaf.GetGameObject().GetComponent<Probe>();
    // An ASSERT inside a lambda leaves only the lambda; the test itself goes on with its next
    // check.
    ASSERT_NE(p, nullptr) << what;
    EXPECT_EQ(p->other, p) << what;
    EXPECT_EQ(p->anchor.TryGet(), anchor) << what;
    ASSERT_NE(leaf.Find("L39"), nullptr) << what;
    // The last of the forty leaves is looked at because it would show a field that was lost or
    // shifted as the lists grew.
    EXPECT_EQ(leaf.Find("L39")->GetGameObject().GetComponent<Probe>()->count, 39) << what;
  };
  auto expectScene = [&] {
    Transform* tree = Find("Tree");
    ASSERT_NE(tree, nullptr);
    auto* trunk = tree->GetGameObject().GetComponent<Probe>();
    EXPECT_EQ(trunk->other, trunk);
    EXPECT_EQ(trunk->anchor.TryGet(), Find("Tree/Tip"));
    // The speed of Branch is seen by the hook even though the branch is itself placed by a scene.
    EXPECT_EQ(trunk->speedAtCreate, 4);
    expectLeaf(*Find("Tree/A"), Find("Tree/A/Tip"), "A");
    expectLeaf(*Find("Tree/B"), Find("Tree/A"), "B, whose anchor the branch sets to its own 'a'");
    GameObject& seed = Find("Seed")->GetGameObject();
    ASSERT_NE(seed.GetComponent<Spawner>()->made, nullptr);
    Transform& spawned = seed.GetComponent<Spawner>()->made->GetTransform();
    expectLeaf(spawned, spawned.Find("Tip"), "the leaf built by a setter");
    EXPECT_EQ(seed.GetComponent<Probe>()->other, trunk) << "the scene's ids outlive the build made inside it";
    EXPECT_EQ(seed.GetComponent<Probe>()->anchor.TryGet(), &seed.GetTransform());
  };
  ASSERT_EQ(Build(scene), "");
  expectScene();
  // Empties the scene at once, so that the root count below starts from 0 and Find("Tree") cannot
  // return the tree of the first build.
  for (auto* root : GetWorld().ActiveScene().GetRootGameObjects()) DestroyImmediate(*root);

  // The refusal comes from a setter on the second root, with a whole nested Branch before it in
  // the file. That leaves ids and fields of several builds to be dropped.
  EXPECT_THAT(Build(R"({"objects": [{"name": "Tree", "template": "Branch"},
      {"name": "Bad", "id": "bad", "template": "Leaf", "components": [{"type": "Probe", "_delay": -1}]}]})"),
              ::testing::HasSubstr("a delay is at least 0"));
  EXPECT_EQ(GetWorld().ActiveScene().RootCount(), 0u);
  // The same text as before the refusal: a leftover id or waiting field would either refuse it or
  // change what it points to.
  ASSERT_EQ(Build(scene), "");
  expectScene();
  // The same template built without a scene around it must resolve its ids in the same way.
  GameObject& branch = Instantiate(Templates::Load("Branch"));
  EXPECT_EQ(branch.GetComponent<Probe>()->anchor.TryGet(), branch.GetTransform().Find("Tip"));
  expectLeaf(*branch.GetTransform().Find("B"), branch.GetTransform().Find("A"), "B of an instance made in play");
}

// A broken sound file is named by its own file and field, after the scene's field that refers to it.
TEST_F(SceneFileTest, ABrokenClipIsNamedByItsWavFileAndTheFieldThatRefersToIt) {
  const auto root = assets.Path() / "resources";
  std::filesystem::create_directories(root / "Sounds");
  // A valid RIFF and WAVE start followed by "junk" where the format chunk should be, so the reader
  // accepts the file as a sound and then fails on 'fmt'.
  std::ofstream(root / "Sounds/Bad.wav", std::ios::binary) << "RIFFxxxxWAVEjunk";
  Resources::SetRoot(root);
  AudioClip::RegisterFileTypes();
  const std::string error = Build(R"({"objects": [{"name": "Level", "components": [{"type": "AudioSource", "clip": "Sounds/Bad"}]}]})");
  // Done before the checks, because the resource root and store are global.
  Resources::Reset();
  EXPECT_TRUE(error.starts_with("Level.json: object 'Level': field 'AudioSource.clip': ")) << error;
  // The error names two files: the scene's field that refers to the clip comes first, then the
  // sound file and the part of it that is wrong.
  EXPECT_NE(error.find("Sounds/Bad.wav: field 'fmt'"), std::string::npos) << error;
}

TEST_F(SceneFileTest, ScenePathsMapToFilesUnderTheAssetsFolder) {
  const std::filesystem::path root = assets.Path();
  // "Assets/" gives way to the root, the folder is put in lower case, the file name keeps its
  // case, and ".scene" becomes ".json".
  EXPECT_EQ(SceneFiles::SceneFilePath("Assets/Scenes/Level01.scene"), root / "scenes" / "Level01.json");
  EXPECT_EQ(SceneFiles::SceneFilePath("Assets/Vexo/Scenes/[Vexo]Intro.scene"), root / "vexo/scenes" / "[Vexo]Intro.json");
  // A template name keeps the case of its folders, unlike a scene path.
  EXPECT_EQ(SceneFiles::TemplateFilePath("Zones/Tile"), root / "templates" / "Zones/Tile.json");
  // In turn: no "Assets/" in front, another extension, a step up out of the folder, an empty part
  // and a backslash.
  for (const char* bad : {"Scenes/Level01.scene", "Assets/Scenes/Level01.unity", "Assets/../etc/x.scene",
                          "Assets//x.scene", "Assets/a\\b.scene"})
    EXPECT_THROW(SceneFiles::SceneFilePath(bad), SceneFileError) << bad;
  // In turn: a step up, an absolute path, a "." part and an empty name.
  for (const char* bad : {"../x", "/etc/passwd", "a/./b", ""}) EXPECT_THROW(SceneFiles::TemplateFilePath(bad), SceneFileError) << bad;
}

TEST_F(SceneFileTest, TheSceneServiceLoadsSceneFilesAndRefusesOneThatDoesNotFit) {
  WriteFile(assets.Path() / "scenes" / "Farm.json",
            R"({"objects": [{"name": "Field", "components": [{"type": "Probe", "speed": 3}]}]})");
  // The first Probe is correct and only the second has a wrong count, so if objects were made as
  // the file is read, the first one's hook would show in Probe::created.
  WriteFile(assets.Path() / "scenes" / "Broken.json",
            R"({"objects": [{"name": "Field", "components": [{"type": "Probe", "speed": 3}, {"type": "Probe", "count": "x"}]}]})");
  // Boot is built by a function and the other two by files, so both kinds of entry go through the
  // same service.
  Scenes().SetBuildList({{"Boot", "Assets/Scenes/Boot.scene", [](Scene) { GameObject::Create("BootObject"); }},
                         SceneEntry::File("Farm", "Assets/Scenes/Farm.scene"),
                         SceneEntry::File("Broken", "Assets/Scenes/Broken.scene")});
  std::vector<std::string> loaded;
  Scenes().sceneLoaded.Subscribe([&](Scene s, LoadSceneMode) { loaded.push_back(s.Name()); });
  Scenes().LoadSceneNow(0);
  // Additive, so Boot stays loaded beside it; the checks after the refused load rely on both being
  // there.
  Scenes().LoadSceneAsync("Farm", LoadSceneMode::Additive);
  Step();
  Scene farm = Scenes().GetSceneByName("Farm");
  ASSERT_TRUE(farm.IsLoaded());
  ASSERT_EQ(farm.RootCount(), 1u);
  EXPECT_EQ(farm.GetRootGameObjects()[0]->GetComponent<Probe>()->speedAtCreate, 3);

  Scenes().LoadSceneAsync("Broken", LoadSceneMode::Single);
  Step(2);
  // The event did not fire for Broken, so a listener hears only of scenes that were really loaded.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "Farm"}));
  EXPECT_FALSE(Scenes().GetSceneByName("Broken").IsValid());
  EXPECT_TRUE(Scenes().GetSceneByName("Farm").IsLoaded());  // a refused single load unloads nothing
  EXPECT_TRUE(Scenes().GetSceneByName("Boot").IsLoaded());
  // The one probe is Farm's.
  EXPECT_EQ(Probe::created, 1);
  // The load runs during Step, where the caller has no call to catch from, so the refusal is
  // reported in the log with the scene's name and the file error.
  EXPECT_NE(LoggedProblems().find("Scene 'Broken' was not loaded: "), std::string::npos);
  EXPECT_NE(LoggedProblems().find("Broken.json: object 'Field': field 'Probe.count': expected integer, got string"), std::string::npos)
      << LoggedProblems();
}

TEST_F(SceneFileTest, EngineComponentsReadTheirEditorFields) {
  std::string error = Build(R"({"objects": [{"name": "Pad", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.2, 2]},
      {"type": "MeshRenderer", "materials": [{"name": "Tile", "floats": {"_Fill": 0.25}, "colors": {"_FirstColor": "#00ff00"}}]},
      {"type": "Animator", "controller": {"states": [{"name": "Idle"}, {"name": "Hits", "length": 0.5, "loop": false,
          "events": [{"functionName": "HitPlayEvent", "time": 0.2}]}], "floats": [{"name": "RunSpeed"}], "defaultState": "Idle"}},
      {"type": "Rigidbody", "isKinematic": true, "constraints": "FreezeRotation"}]}]})");
  ASSERT_EQ(error, "");
  GameObject& pad = Find("Pad")->GetGameObject();
  EXPECT_TRUE(pad.GetComponent<BoxCollider>()->isTrigger);
  // The first argument is the material's index; the value comes from the "floats" of the file's
  // only material.
  EXPECT_FLOAT_EQ(pad.GetComponent<MeshRenderer>()->EffectiveFloat(0, "_Fill"), 0.25f);
  EXPECT_FLOAT_EQ(pad.GetComponent<MeshRenderer>()->EffectiveColor(0, "_FirstColor").g, 1);
  ASSERT_NE(pad.GetComponent<Animator>()->Controller(), nullptr);
  EXPECT_EQ(pad.GetComponent<Animator>()->Controller()->States().size(), 2u);

  std::string bad = Build(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": {"states": [{"name": "Idle", "length": 0}]}}]}]})");
  // A length of 0 is refused for the state as a whole, so the path stops at states[0] and does not
  // go on to the length field.
  EXPECT_TRUE(bad.starts_with("Level.json: object 'A': field 'Animator.controller.states[0]': ")) << bad;
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// What the render backend reads comes from scene files too: meshes (a primitive, or parts per
// material slot), a material's shader, lights and 3D texts; a wrong shape or shader names its field.
TEST_F(SceneFileTest, ReadsMeshesShadersLightsAndWorldTexts) {
  std::string error = Build(R"({"objects": [
    {"name": "Tree", "components": [
      {"type": "MeshFilter", "mesh": {"parts": [{"shape": "Cylinder", "scale": [0.2, 0.5, 0.2]},
                                                {"shape": "Sphere", "position": [0, 1.2, 0], "slot": 1}]}},
      {"type": "MeshRenderer", "materials": [{"name": "Trunk", "shader": "Paint", "colors": {"_Color": "#8b5a2b"}},
                                             {"name": "Crown", "shader": "Paint", "floats": {"_Fill": 0}}]}]},
    {"name": "Tile", "components": [{"type": "MeshFilter", "mesh": "Box"}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8, "shadows": "Hard"}]},
    {"name": "Price", "components": [{"type": "TextMesh", "text": "25", "lineHeight": 0.3}]}]})");
  ASSERT_EQ(error, "");
  auto* tree = Find("Tree")->GetGameObject().GetComponent<MeshFilter>();
  ASSERT_EQ(tree->sharedMesh->parts.size(), 2u);
  EXPECT_EQ(tree->sharedMesh->parts[1].shape, PrimitiveType::Sphere);
  // The second part asks for slot 1, which makes two slots. The renderer's materials line up with
  // them by index, so the crown is drawn with materials[1].
  EXPECT_EQ(tree->sharedMesh->SlotCount(), 2u);
  EXPECT_EQ(Find("Tree")->GetGameObject().GetComponent<MeshRenderer>()->SharedMaterials()[1]->shader, "Paint");
  // Equal as pointers: a primitive named in a file is the shared mesh and not a copy of it.
  EXPECT_EQ(Find("Tile")->GetGameObject().GetComponent<MeshFilter>()->sharedMesh, Mesh::Primitive(PrimitiveType::Box));
  EXPECT_EQ(Find("Sun")->GetGameObject().GetComponent<Light>()->shadows, LightShadows::Hard);
  EXPECT_EQ(Find("Price")->GetGameObject().GetComponent<TextMesh>()->text, "25");

  // The shape is called "Box" in files, so the familiar "Cube" is an unknown name and not a second
  // spelling.
  EXPECT_THAT(Build(R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter", "mesh": "Cube"}]}]})"),
              ::testing::HasSubstr("unknown primitive 'Cube'"));
  EXPECT_THAT(Build(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
                        "materials": [{"name": "M", "shader": "Toon"}]}]}]})"),
              ::testing::HasSubstr("unknown shader 'Toon'"));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// An event's calls carry the argument the file gives, reach a registered data asset by its resource
// name, and are refused with their field when the argument or the target does not fit the method.
TEST_F(SceneFileTest, EventCallsCarryTheirArgumentAndMayCallADataAsset) {
  // The test keeps its own pointer to the ledger that the store hands to the event, so it can read
  // the total after the click.
  auto ledger = std::make_shared<Ledger>();
  Resources::Register("Accounts/Main", ledger);
  std::string error = Build(R"({"objects": [
    {"name": "Counter", "id": "t", "components": [{"type": "Tally"}]},
    {"name": "Tap", "components": [{"type": "Button", "onClick": [
      {"target": "t", "method": "Tally.Ping"}, {"target": "t", "method": "Tally.Add", "argument": 3},
      {"target": "t", "method": "Tally.Scale", "argument": 0.5}, {"target": "t", "method": "Tally.Switch", "argument": false},
      {"target": "t", "method": "Tally.Say", "argument": "hi"}, {"asset": "Accounts/Main", "method": "Ledger.Credit", "argument": 7}]}]}]})");
  ASSERT_EQ(error, "");
  // One click makes all six calls, in the order of the file.
  ASSERT_TRUE(Find("Tap")->GetGameObject().GetComponent<Button>()->Click());
  EXPECT_EQ(Find("Counter")->GetGameObject().GetComponent<Tally>()->heard,
            (std::vector<std::string>{"ping", "add 3", "scale 5", "off", "say hi"}));
  // The ledger started at 0 and was credited 7.
  EXPECT_EQ(ledger->total, 7);

  struct Case {
    const char* call;
    const char* message;
  };
  // Arguments are not converted to fit: text is refused for a whole number, and 1 is refused for a
  // bool. A call also names exactly one receiver, so giving both "asset" and "target" is an error.
  const Case cases[] = {
      {R"({"target": "t", "method": "Tally.Add"})", "field 'Button.onClick[0]': Tally.Add takes a whole number: give it as \"argument\""},
      {R"({"target": "t", "method": "Tally.Ping", "argument": 1})", "field 'Button.onClick[0].argument': Tally.Ping takes no argument"},
      {R"({"target": "t", "method": "Tally.Add", "argument": "three"})", "field 'Button.onClick[0].argument': expected integer"},
      {R"({"target": "t", "method": "Tally.Switch", "argument": 1})", "field 'Button.onClick[0].argument': expected bool"},
      {R"({"asset": "Accounts/Main", "method": "Ledger.Spend", "argument": 1})", "field 'Button.onClick[0].method': Ledger has no method 'Spend' (bindable: Credit, Reset)"},
      {R"({"asset": "Accounts/Gone", "method": "Ledger.Reset"})", "field 'Button.onClick[0].asset': no resource 'Accounts/Gone'"},
      {R"({"asset": "Accounts/Main", "method": "Wallet.Reset"})", "field 'Button.onClick[0].method': 'Wallet' is not an asset type"},
      {R"({"asset": "Accounts/Main", "target": "t", "method": "Ledger.Reset"})", "field 'Button.onClick[0]': a call needs a \"target\" (an object id) or an \"asset\""},
      {R"({"asset": "Notes/Held", "method": "Ledger.Reset"})", "field 'Button.onClick[0].asset': resource 'Notes/Held' is a engine::testing::(anonymous namespace)::Note, not a Ledger"},
  };
  // Already in the store as a Note, so its type can be checked during the build, which the last
  // case needs.
  Resources::Register("Notes/Held", std::make_shared<Note>());
  for (const Case& c : cases) {
    // The call under test is the only thing wrong in the scene: the Tally with id "t" is there for
    // it to reach.
    std::string bad = Build(std::string(R"({"objects": [{"name": "C", "id": "t", "components": [{"type": "Tally"}]},
      {"name": "A", "components": [{"type": "Button", "onClick": [)") + c.call + "]}]}]}");
    EXPECT_TRUE(bad.starts_with(std::string("Level.json: object 'A': ") + c.message)) << c.call << "\n  gave: " << bad;
  }

  // A resource still in its file is read when the call is made, so checking a file that names the
  // wrong type never leaves the resource in the store as that type for its real users.
  Resources::SetRoot(assets.Path() / "resources");
  WriteFile(assets.Path() / "resources" / "Accounts" / "Side.json", R"({"total": 5})");
  WriteFile(assets.Path() / "resources" / "Notes" / "Memo.json", R"({"text": "hello"})");
  // Both buttons build, also the one that calls a Ledger method on a note: that resource has not
  // been read yet, so its type is not known.
  ASSERT_EQ(Build(R"({"objects": [{"name": "Pay", "components": [{"type": "Button", "onClick": [
      {"asset": "Accounts/Side", "method": "Ledger.Credit", "argument": 2}]}]},
      {"name": "Typo", "components": [{"type": "Button", "onClick": [{"asset": "Notes/Memo", "method": "Ledger.Reset"}]}]}]})"), "");
  // Loads as a Note, which it could not do if the build had stored the resource as a Ledger.
  EXPECT_EQ(Resources::Load<Note>("Notes/Memo")->text, "hello");
  ASSERT_TRUE(Find("Pay")->GetGameObject().GetComponent<Button>()->Click());
  // The file gives 5 and the click adds 2. Reading 7 here also shows that the call and this Load
  // share one stored ledger; a fresh read of the file would give 5.
  EXPECT_EQ(Resources::Load<Ledger>("Accounts/Side")->total, 7);
  // The root is global and points into this test's temporary folder.
  Resources::SetRoot({});
}

// Layout groups and a UI animator's sprite swaps come from files: the swap shows its sprite on every
// write of its parameter.
TEST_F(SceneFileTest, LayoutGroupsAndSpriteSwapsReadTheirFields) {
  auto open = std::make_shared<Sprite>("Open");
  auto closed = std::make_shared<Sprite>("Closed");
  Resources::Register("Tabs/Open", open);
  Resources::Register("Tabs/Closed", closed);
  // The swap names its image by object id, here the tab's own object, and its two sprites by
  // resource name.
  std::string error = Build(R"({"objects": [
    {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup", "cellSize": [200, 260],
      "spacing": [40, 40], "padding": {"left": 10, "top": 20}, "constraint": "FixedColumnCount", "constraintCount": 4,
      "childAlignment": "UpperCenter"}, {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]},
    {"name": "Row", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter"}]},
    {"name": "Tab", "id": "tab", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "UiAnimator", "spriteSwaps": [{"parameter": "Enabled", "image": "tab", "true": "Tabs/Open", "false": "Tabs/Closed"}]}]}]})");
  ASSERT_EQ(error, "");
  auto* grid = Find("Grid")->GetGameObject().GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->constraintCount, 4);
  // Only "left" and "top" are given in the file; a padding may name just some of its sides.
  EXPECT_FLOAT_EQ(grid->padding.top, 20);
  EXPECT_EQ(grid->childAlignment, TextAnchor::UpperCenter);
  EXPECT_FLOAT_EQ(Find("Row")->GetGameObject().GetComponent<HorizontalLayoutGroup>()->spacing, 20);
  GameObject& tab = Find("Tab")->GetGameObject();
  tab.GetComponent<UiAnimator>()->SetBool("Enabled", true);
  // Compared straight after SetBool, with no step between: the swap happens on the write itself.
  EXPECT_EQ(tab.GetComponent<Image>()->GetSprite(), open);
  tab.GetComponent<UiAnimator>()->SetBool("Enabled", false);
  EXPECT_EQ(tab.GetComponent<Image>()->GetSprite(), closed);

  // With a fixed count of columns or rows, 0 would leave no cell to place a child in, so the field
  // is refused when the file is read.
  EXPECT_THAT(Build(R"({"objects": [{"name": "A", "components": [{"type": "GridLayoutGroup", "constraintCount": 0}]}]})"),
              ::testing::HasSubstr("field 'GridLayoutGroup.constraintCount': at least 1"));
  // The path goes down into the nested object, so a wrong side is named itself and not just the
  // padding around it.
  EXPECT_THAT(Build(R"({"objects": [{"name": "A", "components": [{"type": "VerticalLayoutGroup", "padding": {"middle": 3}}]}]})"),
              ::testing::HasSubstr("field 'VerticalLayoutGroup.padding.middle': unknown field"));
}

}  // namespace
}  // namespace engine::testing
