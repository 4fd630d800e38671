#include "engine/scene/scene_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/app/application.hpp"
#include "engine/assets/loading_chain.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_text.hpp"
#include "engine/json/quoted_token.hpp"

namespace engine {

// [SECTION] documents

struct ComponentDoc {
  const ComponentType* type = nullptr;
  bool existing = false;  // sets fields of the template's component instead of adding one
  const nlohmann::json* json = nullptr;  // kept only while parsing
  std::vector<std::pair<std::string, FieldApply>> fields;  // "<Type>.<field>", value
};

struct ObjectDoc {
  std::string name;
  std::string path;  // "Root/Child/..." for messages
  std::string id;
  size_t idSlot = 0;  // with an id: its place among the file's ids (building keeps the objects so)
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<Vector3> position, scale;
  std::optional<Quaternion> rotation;
  std::shared_ptr<const FileDocument> templ;
  std::vector<ComponentDoc> components;
  std::vector<ObjectDoc> children;
  std::vector<const ComponentType*> types;  // every type the object carries, its template's too
};

struct FileDocument {
  std::string file;
  std::string templateName;  // "" for a scene
  std::vector<ObjectDoc> roots;  // a template has exactly one
  size_t objectCount = 0;        // the objects it makes, its templates' included
  std::unordered_map<std::string, const ObjectDoc*> ids;  // the objects of the file by id
};

namespace {

// [SECTION] paths

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

[[noreturn]] void FailPath(std::string_view path, const std::string& why) {
  throw SceneFileError(std::string(path), "", "", why);
}

// Relative, forward slashes, no "." or ".." parts, no empty parts.
void CheckRelative(std::string_view original, std::string_view rel) {
  if (rel.empty()) FailPath(original, "empty path");
  if (rel.find('\\') != std::string_view::npos || rel.find('\0') != std::string_view::npos)
    FailPath(original, "a path uses forward slashes only");
  if (rel.front() == '/') FailPath(original, "an absolute path is not allowed");
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") FailPath(original, "the path must stay inside the assets folder");
    start = end + 1;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// [SECTION] template cache

struct TemplateCache {
  std::unordered_map<std::string, std::shared_ptr<const FileDocument>> docs;
  LoadingChain loading;  // names being read
};
TemplateCache& Cache() {
  static TemplateCache cache;
  return cache;
}

std::shared_ptr<const FileDocument> LoadTemplateDoc(std::string_view name, const ComponentRegistry& registry);

// [SECTION] parsing

std::string ProblemOf(const AssetFormatError& e) {
  std::string text = e.what();
  std::string prefix = e.Field().empty() ? e.File() + ": " : e.File() + ": field '" + e.Field() + "': ";
  if (text.starts_with(prefix)) return text.substr(prefix.size());
  return text;
}

class Parser final : public ParseContext {
 public:
  Parser(std::string file, const ComponentRegistry& registry) : _file(std::move(file)), _registry(registry) {}

  const std::vector<const ComponentType*>* TypesOfObject(std::string_view id) const override {
    auto it = _ids.find(std::string(id));
    return it == _ids.end() ? nullptr : &it->second->types;
  }
  Prefab LoadTemplate(std::string_view name) const override { return Templates::Load(name, _registry); }

  std::shared_ptr<FileDocument> Parse(std::string_view text, std::string templateName) {
    nlohmann::json json;
    try {
      // Every fault of the text (a number like 1e999, nesting too deep) is one error with the file.
      json = ParseJsonText(text, {.ignoreComments = true});
    } catch (const JsonTextError& e) {
      Fail("", "", e.what());
    }
    auto doc = std::make_shared<FileDocument>();
    doc->file = _file;
    doc->templateName = templateName;
    if (!json.is_object()) Fail("", "", std::string("expected an object, got ") + json.type_name());
    const char* top = templateName.empty() ? "objects" : "root";
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.key() != top) Fail("", "", fmt::format("unknown top-level field {} (a {} file has only \"{}\")", QuotedToken(it.key()),
                                                     templateName.empty() ? "scene" : "template", top));
    if (templateName.empty()) {
      if (!json.contains("objects")) Fail("", "", "missing field 'objects'");
      const auto& objects = json["objects"];
      if (!objects.is_array()) Fail("", "objects", std::string("expected array, got ") + objects.type_name());
      for (const auto& o : objects) doc->roots.push_back(ReadObject(o, ""));
    } else {
      if (!json.contains("root")) Fail("", "", "missing field 'root'");
      doc->roots.push_back(ReadObject(json["root"], "", templateName));
    }
    // Second pass: component fields, now that every id of the file is known.
    for (auto& root : doc->roots) CollectIds(root);
    for (auto& root : doc->roots) ReadFieldsOf(root);
    doc->objectCount = _objects;
    doc->ids = std::move(_ids);
    return doc;
  }

 private:
  [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& problem) const {
    throw SceneFileError(_file, path, field, problem);
  }

  template <class T>
  T ReadValue(const nlohmann::json& j, const std::string& path, const std::string& field) {
    try {
      return FieldCodec<T>::Parse(JsonReader(j, _file, field), *this);
    } catch (const AssetFormatError& e) {
      if (!e.File().empty() && e.File() != _file) Fail(path, field, e.what());
      Fail(path, e.Field().empty() ? field : e.Field(), ProblemOf(e));
    }
  }

  ObjectDoc ReadObject(const nlohmann::json& j, const std::string& parentPath, const std::string& defaultName = "") {
    ObjectDoc d;
    std::string where = parentPath.empty() ? "(object)" : parentPath + "/(object)";
    if (!j.is_object()) Fail(where, "", std::string("expected an object, got ") + j.type_name());
    static const char* kKeys[] = {"name", "id", "active", "layer", "tag", "transform", "template", "components", "children"};
    // Name first, so that every later message can name the object.
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(where, "name", std::string("expected string, got ") + j["name"].type_name());
      d.name = j["name"].get<std::string>();
    }
    std::string templateName;
    if (j.contains("template")) {
      if (!j["template"].is_string()) Fail(where, "template", std::string("expected template name, got ") + j["template"].type_name());
      templateName = j["template"].get<std::string>();
      if (templateName.empty())
        Fail(d.name.empty() ? where : (parentPath.empty() ? d.name : parentPath + "/" + d.name), "template",
             "an empty template name (leave the field out for none)");
    }
    if (d.name.empty()) d.name = templateName.empty() ? defaultName : templateName;
    if (d.name.empty()) Fail(where, "name", "an object needs a name");
    d.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    if (!templateName.empty()) {
      try {
        d.templ = LoadTemplateDoc(templateName, _registry);
      } catch (const SceneFileError& e) {
        if (e.File() == templateName) Fail(d.path, "template", e.Problem());  // a bad name, not a bad file
        throw;
      }
      if (!j.contains("name")) {
        d.name = d.templ->roots.front().name;
        d.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
      }
      d.types = d.templ->roots.front().types;
    }
    // What the file makes, its templates' objects included: a few small templates placing ten of each
    // other would otherwise make millions.
    _objects += d.templ ? d.templ->objectCount : 1;
    if (_objects > kMaxSceneObjects)
      Fail(d.path, d.templ ? "template" : "", fmt::format("the file makes more than {} objects (its templates' objects included)",
                                                          kMaxSceneObjects));

    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
        Fail(d.path, it.key(), "unknown object field (an object has name, id, active, layer, tag, transform, template, components, children)");

    if (j.contains("id")) {
      if (!j["id"].is_string() || j["id"].get<std::string>().empty()) Fail(d.path, "id", "expected a non-empty string");
      d.id = j["id"].get<std::string>();
    }
    if (j.contains("active")) d.active = ReadValue<bool>(j["active"], d.path, "active");
    if (j.contains("tag")) d.tag = ReadValue<std::string>(j["tag"], d.path, "tag");
    if (j.contains("layer")) {
      const auto& l = j["layer"];
      if (l.is_string()) {
        int layer = LayerMask::NameToLayer(l.get<std::string>());
        if (layer < 0) Fail(d.path, "layer", "unknown layer " + QuotedToken(l.get<std::string>()));
        d.layer = layer;
      } else {
        int layer = ReadValue<int>(l, d.path, "layer");
        if (layer < 0 || layer >= LayerMask::kLayerCount) Fail(d.path, "layer", "a layer is 0 to 31");
        d.layer = layer;
      }
    }
    if (j.contains("transform")) {
      const auto& t = j["transform"];
      if (!t.is_object()) Fail(d.path, "transform", std::string("expected object, got ") + t.type_name());
      for (auto it = t.begin(); it != t.end(); ++it) {
        std::string field = "transform." + it.key();
        if (it.key() == "position") d.position = ReadValue<Vector3>(it.value(), d.path, field);
        else if (it.key() == "rotation") d.rotation = ReadValue<Quaternion>(it.value(), d.path, field);
        else if (it.key() == "scale") d.scale = ReadValue<Vector3>(it.value(), d.path, field);
        else Fail(d.path, field, "unknown transform field (position, rotation, scale)");
      }
    }
    if (j.contains("components")) {
      const auto& cs = j["components"];
      if (!cs.is_array()) Fail(d.path, "components", std::string("expected array, got ") + cs.type_name());
      for (size_t i = 0; i < cs.size(); ++i) {
        const auto& c = cs[i];
        std::string field = fmt::format("components[{}]", i);
        if (!c.is_object()) Fail(d.path, field, std::string("expected object, got ") + c.type_name());
        if (!c.contains("type") || !c["type"].is_string()) Fail(d.path, field + ".type", "a component names its \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = _registry.Find(typeName);
        if (type == nullptr) Fail(d.path, field + ".type", "unknown component type " + QuotedToken(typeName));
        ComponentDoc cd{.type = type, .json = &c};
        // On a template instance, a type its root already has sets that component's fields.
        if (d.templ) {
          const auto& rootTypes = d.templ->roots.front().types;
          cd.existing = std::find(rootTypes.begin(), rootTypes.end(), type) != rootTypes.end();
        }
        if (!cd.existing) {
          for (const auto& other : d.components)
            if (other.type == type && !other.existing && type->Name() == "Transform")
              Fail(d.path, field, "an object has one transform");
          d.types.push_back(type);
        }
        d.components.push_back(std::move(cd));
      }
    }
    if (j.contains("children")) {
      const auto& ch = j["children"];
      if (!ch.is_array()) Fail(d.path, "children", std::string("expected array, got ") + ch.type_name());
      for (const auto& c : ch) d.children.push_back(ReadObject(c, d.path));
    }
    return d;
  }

  // Ids point into the finished tree, so they are collected once the tree stands.
  void CollectIds(ObjectDoc& d) {
    if (!d.id.empty()) {
      if (_ids.contains(d.id)) Fail(d.path, "id", "id '" + d.id + "' is used twice in this file");
      d.idSlot = _ids.size();
      _ids[d.id] = &d;
    }
    for (auto& c : d.children) CollectIds(c);
  }

  void ReadFieldsOf(ObjectDoc& d) {
    for (auto& c : d.components) {
      const nlohmann::json& j = *c.json;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        std::string field = c.type->Name() + "." + it.key();
        const ComponentType::FieldInfo* info = c.type->FindField(it.key());
        if (info == nullptr) {
          std::string names;
          for (const auto& f : c.type->Fields()) names += (names.empty() ? "" : ", ") + f.name;
          Fail(d.path, field, "unknown field of " + c.type->Name() + (names.empty() ? " (it has none)" : " (fields: " + names + ")"));
        }
        try {
          c.fields.emplace_back(field, info->parse(JsonReader(it.value(), _file, field), *this));
        } catch (const SceneFileError&) {
          throw;
        } catch (const AssetFormatError& e) {
          // A fault in the file the field refers to (a sound clip's WAV, a data asset) is named by that
          // file and its own field, after the field that refers to it.
          if (!e.File().empty() && e.File() != _file) Fail(d.path, field, e.what());
          Fail(d.path, e.Field().empty() ? field : e.Field(), ProblemOf(e));
        } catch (const std::exception& e) {
          Fail(d.path, field, e.what());
        }
      }
      c.json = nullptr;
    }
    for (auto& child : d.children) ReadFieldsOf(child);
  }

 private:
  std::string _file;
  const ComponentRegistry& _registry;
  std::unordered_map<std::string, const ObjectDoc*> _ids;
  size_t _objects = 0;
};

std::shared_ptr<const FileDocument> ParseText(std::string_view text, std::string file, std::string templateName,
                                              const ComponentRegistry& registry) {
  Parser parser(std::move(file), registry);
  return parser.Parse(text, std::move(templateName));
}

std::string ReadTextFile(const std::filesystem::path& path, const std::string& shownName) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw SceneFileError(shownName, "", "", "no such file");
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(path, kMaxTextFileBytes, why);
  if (!text) throw SceneFileError(shownName, "", "", why);
  return std::move(*text);
}

std::shared_ptr<const FileDocument> LoadTemplateDoc(std::string_view name, const ComponentRegistry& registry) {
  TemplateCache& cache = Cache();
  std::string key(name);
  if (auto it = cache.docs.find(key); it != cache.docs.end()) return it->second;
  std::filesystem::path path = SceneFiles::TemplateFilePath(name);  // throws for a bad name
  std::string shown = path.string();
  if (auto cycle = cache.loading.CycleTo(key)) throw SceneFileError(shown, "", "", "the template contains itself (" + *cycle + ")");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw SceneFileError(key, "", "", "no template '" + key + "' (" + shown + ")");
  LoadingChain::Link reading = cache.loading.Enter(key);
  auto doc = ParseText(ReadTextFile(path, shown), shown, key, registry);
  cache.docs[key] = doc;
  return doc;
}

// [SECTION] building

// What the builds under way have made: the components waiting for their fields and the objects of
// their files' ids. Builds nest (a template placed in a file is built while the file's build is
// open), so a build takes the lists' ends as its start and gives its part back when it ends; the
// room stays for the next build, so that a pool making its first objects in play allocates nothing
// here.
struct PendingField {
  Ref<Component> component;
  const ComponentDoc* doc;
  const ObjectDoc* object;
};
struct BuildLists {
  std::vector<PendingField> pending;
  std::vector<Ref<GameObject>> objectsById;
};
BuildLists& OpenBuilds() {
  thread_local BuildLists lists;
  return lists;
}

class Builder final : public BuildContext {
 public:
  explicit Builder(const FileDocument& doc)
      : _doc(doc), _lists(OpenBuilds()), _pendingStart(_lists.pending.size()), _idsStart(_lists.objectsById.size()) {
    _lists.objectsById.resize(_idsStart + doc.ids.size());
  }
  ~Builder() {
    // Builds end in the order opposite to their start, so everything after the start is this build's.
    _lists.pending.erase(_lists.pending.begin() + static_cast<std::ptrdiff_t>(_pendingStart), _lists.pending.end());
    _lists.objectsById.resize(_idsStart);
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  GameObject& ObjectById(const std::string& id) const override {
    auto it = _doc.ids.find(id);
    Ref<GameObject>* made = it == _doc.ids.end() ? nullptr : &_lists.objectsById[_idsStart + it->second->idSlot];
    if (made == nullptr || !made->IsAlive()) throw std::logic_error("object '" + id + "' is gone");
    return *made->Get();
  }

  // Makes the tree of `d` (into `existing`, a template's root, when given); its fields wait for Apply.
  GameObject& Make(const ObjectDoc& d, GameObject* existing, Transform* parent) { return MakeObject(d, existing, parent); }

  // Applies the fields of everything made, once every object of the file exists.
  void Apply() {
    // By index: a field's setter may build another file, which adds to the list (and gives it back).
    const size_t end = _lists.pending.size();
    for (size_t i = _pendingStart; i < end; ++i) {
      const PendingField& p = _lists.pending[i];
      Component* c = p.component.TryGet();
      const ComponentDoc& doc = *p.doc;
      const ObjectDoc& object = *p.object;
      for (const auto& [field, apply] : doc.fields) {
        try {
          if (c == nullptr) throw std::logic_error("the component is gone");
          apply(*c, *this);
        } catch (const SceneFileError&) {
          throw;
        } catch (const std::exception& e) {
          throw SceneFileError(_doc.file, object.path, field, e.what());
        }
      }
    }
    _lists.pending.erase(_lists.pending.begin() + static_cast<std::ptrdiff_t>(_pendingStart), _lists.pending.end());
  }

 private:
  GameObject& MakeObject(const ObjectDoc& d, GameObject* existing, Transform* parent) {
    GameObject& go = existing != nullptr ? *existing : GameObject::Create(d.name);
    if (existing == nullptr && parent != nullptr) go.GetTransform().SetParent(parent, false);
    if (d.templ) {
      Builder inner(*d.templ);
      inner.Make(d.templ->roots.front(), &go, nullptr);
      inner.Apply();
      if (existing == nullptr) go.SetName(d.name);
    }
    Transform& t = go.GetTransform();
    if (d.position) t.SetLocalPosition(*d.position);
    if (d.rotation) t.SetLocalRotation(*d.rotation);
    if (d.scale) t.SetLocalScale(*d.scale);
    if (d.layer) go.SetLayer(*d.layer);
    if (d.tag) go.SetTag(*d.tag);
    if (d.active) go.SetActive(*d.active);
    if (!d.id.empty()) _lists.objectsById[_idsStart + d.idSlot] = Ref<GameObject>(go);
    for (const auto& c : d.components) {
      Component* comp = c.existing ? c.type->Find(go) : &c.type->Add(go);
      if (comp == nullptr) throw SceneFileError(_doc.file, d.path, c.type->Name(), "the template has no such component");
      _lists.pending.push_back({Ref<Component>(comp), &c, &d});
    }
    for (const auto& child : d.children) MakeObject(child, nullptr, &go.GetTransform());
    return go;
  }

  const FileDocument& _doc;
  BuildLists& _lists;
  const size_t _pendingStart;
  const size_t _idsStart;
};

}  // namespace

// [SECTION] public face

SceneFileError::SceneFileError(std::string file, std::string objectPath, std::string field, const std::string& problem)
    : std::runtime_error([&] {
        // Names from the file are shown escaped and cut, so the message stays one readable line.
        std::string text = file + ": ";
        if (!objectPath.empty()) text += "object '" + EscapedText(objectPath, 200) + "': ";
        if (!field.empty()) text += "field '" + EscapedText(field, 200) + "': ";
        return text + problem;
      }()),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(problem) {}

const std::string& SceneDocument::File() const { return _doc->file; }
size_t SceneDocument::RootCount() const { return _doc->roots.size(); }

void SceneDocument::Build() const {
  std::vector<Ref<GameObject>> made;
  // Hooks wait until everything stands; on failure the objects go before this scope ends, so no hook
  // of theirs ever runs.
  World::DeferHooksScope defer(World::Current());
  try {
    // Every root's tree first, then the fields of all of them: references may cross roots.
    Builder builder(*_doc);
    for (const auto& root : _doc->roots) made.emplace_back(&builder.Make(root, nullptr, nullptr));
    builder.Apply();
  } catch (...) {
    for (auto& r : made)
      if (GameObject* g = r.TryGet()) DestroyImmediate(*g);
    throw;
  }
}

void SceneFiles::SetAssetsRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

std::filesystem::path SceneFiles::AssetsRoot() {
  if (!RootOverride().empty()) return RootOverride();
  return Application::DataPath();
}

std::filesystem::path SceneFiles::SceneFilePath(std::string_view assetPath) {
  std::string lower = Lower(assetPath);
  if (!lower.starts_with("assets/")) FailPath(assetPath, "a scene path starts with \"Assets/\"");
  if (!lower.ends_with(".scene")) FailPath(assetPath, "a scene path ends with \".scene\"");
  std::string_view rel = assetPath.substr(7, assetPath.size() - 7 - 6);
  CheckRelative(assetPath, std::string(rel) + ".scene");
  std::filesystem::path out = AssetsRoot();
  size_t slash = rel.find_last_of('/');
  if (slash != std::string_view::npos) out /= Lower(rel.substr(0, slash));
  out /= std::string(slash == std::string_view::npos ? rel : rel.substr(slash + 1)) + ".json";
  return out;
}

std::filesystem::path SceneFiles::TemplateFilePath(std::string_view templateName) {
  CheckRelative(templateName, templateName);
  return AssetsRoot() / "templates" / (std::string(templateName) + ".json");
}

SceneDocument SceneFiles::ReadScene(std::string_view assetPath, const ComponentRegistry& registry) {
  std::filesystem::path path = SceneFilePath(assetPath);
  std::string shown = path.string();
  return SceneDocument(ParseText(ReadTextFile(path, shown), shown, "", registry));
}

SceneDocument SceneFiles::ParseScene(std::string_view jsonText, std::string fileName, const ComponentRegistry& registry) {
  return SceneDocument(ParseText(jsonText, std::move(fileName), "", registry));
}

void SceneFiles::ClearTemplateCache() { Cache().docs.clear(); }

Prefab Templates::Load(std::string_view name, const ComponentRegistry& registry) {
  std::shared_ptr<const FileDocument> doc = LoadTemplateDoc(name, registry);
  return Prefab{doc->roots.front().name, [doc](GameObject& root) {
                  Builder builder(*doc);
                  builder.Make(doc->roots.front(), &root, nullptr);
                  builder.Apply();
                }};
}

namespace {
// The files' root and the templates read go with the run.
const bool kForgottenWithTheRun = OnResetRunState([] {
  SceneFiles::SetAssetsRoot(std::filesystem::path());
  SceneFiles::ClearTemplateCache();
});
}  // namespace

}  // namespace engine
