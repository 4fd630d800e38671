/*
 * Reads scene JSON into colours, layer masks and method calls, and holds the registry of types
 * that those calls are checked against. A call passes through two stages: Parse checks names,
 * types and arguments while the reader can still point at the faulty place, then Resolve turns
 * each parsed call into a closure once the objects can be looked up by id. Types must therefore be
 * registered before Parse runs. The code after a failed check relies on the reader's Fail
 * functions not returning.
 */
#include "engine/scene/component_registry.hpp"

#include <fmt/format.h>

#include <unordered_map>

namespace engine {

namespace detail {
namespace {
struct EnumInfo {
  std::map<std::string, long long, std::less<>> table;
  std::vector<std::string> names;
};
// The first request for a type creates its empty entry. References handed out stay valid as more
// enums are added, because an unordered_map does not move its elements when it grows. The
// function-local static also lets registration run during static initialisation in any order.
EnumInfo& Enum(std::type_index type) {
  static std::unordered_map<std::type_index, EnumInfo> enums;
  return enums[type];
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::vector<std::string>& EnumNamesOf(std::type_index type) { return Enum(type).names; }
std::map<std::string, long long, std::less<>>& EnumTableOf(std::type_index type) { return Enum(type).table; }

void FailUnknownId(const JsonReader& r, const std::string& id) { r.Fail("no object with id '" + id + "' in this file"); }

void FailMissingComponent(const JsonReader& r, const std::string& id, std::string_view wanted) {
  r.Fail(fmt::format("object '{}' has no {}", id, wanted));
}

// The string test comes first, so get<std::string>() is not tried on another kind of value. An
// empty id is refused like a wrong type.
std::string ObjectIdOf(const JsonReader& r) {
  if (!r.Value().is_string() || r.Value().get<std::string>().empty()) r.FailExpected("object id");
  return r.Value().get<std::string>();
}

// Takes hex text or an array of three or four numbers; alpha stays 1 when it is not given.
// "#FF8000" has 7 characters, so the loop reads the pairs at 1, 3 and 5 and yields 1, 128/255
// (about 0.502) and 0. Array elements are taken as they are, without scaling or clamping.
Color ReadColor(const JsonReader& r) {
  const auto& j = r.Value();
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      // A bad digit only clears the flag, so that the message below can quote the whole text.
      bool ok = true;
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) ok = false;
        else c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return Color{c[0], c[1], c[2], c[3]};
    }
    r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.FailExpected("colour [r, g, b, a] or \"#RRGGBB\"");
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) r.Element(i).Read(c[i]);
  return Color{c[0], c[1], c[2], c[3]};
}

// Any other string falls through to the array check and fails there. Each name sets one bit:
// layers 0 and 3 give 1 | 8 = 9. A repeated name changes nothing, and an empty list gives the same
// bits as no layer at all.
LayerMask ReadLayerMask(const JsonReader& r) {
  const auto& j = r.Value();
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "Everything") return LayerMask::Everything();
    if (s == "Nothing") return LayerMask::Nothing();
  }
  if (!j.is_array()) r.FailExpected("list of layer names (or \"Everything\", \"Nothing\")");
  uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    JsonReader e = r.Element(i);
    if (!e.Value().is_string()) e.FailExpected("layer name");
    std::string name = e.Value().get<std::string>();
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) e.Fail("unknown layer '" + name + "'");
    bits |= 1u << static_cast<unsigned>(layer);
  }
  return LayerMask(bits);
}
}  // namespace detail

// The pointer leads into the type's own list, so it must not be kept across a new registration of
// that type, which clears the list.
const ComponentType::FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const auto& f : _fields)
    if (f.name == name) return &f;
  return nullptr;
}

const ComponentType::MethodInfo* ComponentType::FindMethod(std::string_view name) const {
  for (const auto& m : _methods)
    if (m.name == name) return &m;
  return nullptr;
}

const char* MethodArgumentKindName(MethodArgumentKind kind) {
  switch (kind) {
    case MethodArgumentKind::None: return "none";
    case MethodArgumentKind::Int: return "a whole number";
    case MethodArgumentKind::Float: return "a number";
    case MethodArgumentKind::Bool: return "a bool";
    case MethodArgumentKind::String: return "a text";
  }
  return "none";
}

namespace {

constexpr const char* kCallForm =
    "call {\"target\": id, \"method\": \"Type.Method\"} (or {\"asset\": resource, ...}; \"argument\" for a method that takes one)";

// Builds the list of choices for error messages, such as "Open, Close". It is a template because
// component and asset types keep different method records.
template <class M>
std::string MethodNames(const std::vector<M>& methods) {
  std::string names;
  for (const auto& known : methods) names += (names.empty() ? "" : ", ") + known.name;
  return names.empty() ? "none" : names;
}

// The call's "argument" as the method's parameter wants it.
MethodArgument ReadArgument(const JsonReader& call, const std::string& method, MethodArgumentKind kind) {
  // A surplus argument is an error at the argument itself, while a missing one is reported at the
  // call, where it would have to be added.
  if (kind == MethodArgumentKind::None) {
    if (call.Has("argument")) call.Member("argument").Fail(method + " takes no argument");
    return {};
  }
  if (!call.Has("argument")) call.Fail(fmt::format("{} takes {}: give it as \"argument\"", method, MethodArgumentKindName(kind)));
  JsonReader a = call.Member("argument");
  switch (kind) {
    case MethodArgumentKind::Int: {
      int v = 0;
      a.Read(v);
      return v;
    }
    case MethodArgumentKind::Float: {
      float v = 0;
      a.Read(v);
      return v;
    }
    case MethodArgumentKind::Bool: {
      bool v = false;
      a.Read(v);
      return v;
    }
    // None has returned above, so this is the String case.
    default: {
      std::string v;
      a.Read(v);
      return v;
    }
  }
}

}  // namespace

// Checks the calls in file order and keeps that order in the result. It works on the types each
// object will have, not on live objects, so a call may name an object that is not built yet.
FieldCodec<PersistentCalls>::Parsed FieldCodec<PersistentCalls>::Parse(const JsonReader& r, const ParseContext& c) {
  if (!r.Value().is_array()) r.FailExpected(std::string("list of calls: ") + kCallForm);
  Parsed out;
  for (size_t i = 0; i < r.Value().size(); ++i) {
    JsonReader e = r.Element(i);
    if (!e.Value().is_object()) e.FailExpected(kCallForm);
    // Misspelt keys are refused here instead of being silently ignored.
    for (auto it = e.Value().begin(); it != e.Value().end(); ++it)
      if (it.key() != "target" && it.key() != "asset" && it.key() != "method" && it.key() != "argument")
        e.Member(it.key()).Fail("unknown field");
    // Equal means both or neither were given; exactly one is required.
    if (e.Has("target") == e.Has("asset")) e.Fail("a call needs a \"target\" (an object id) or an \"asset\" (a resource name)");
    if (!e.Has("method")) e.Fail("a call needs a \"method\"");
    JsonReader method = e.Member("method");
    if (!method.Value().is_string()) method.FailExpected("\"Type.Method\"");
    const std::string text = method.Value().get<std::string>();
    // Splits at the first dot: "Door.Open" gives type "Door" and method "Open", while ".Open" and
    // "Door." are refused because one half is empty.
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) method.Fail("expected \"Type.Method\", got \"" + text + "\"");
    const std::string typeName = text.substr(0, dot), methodName = text.substr(dot + 1);
    Call call;
    if (e.Has("asset")) {
      JsonReader assetField = e.Member("asset");
      if (!assetField.Value().is_string() || assetField.Value().get<std::string>().empty()) assetField.FailExpected("resource name");
      const std::string resource = assetField.Value().get<std::string>();
      const BindableAssetType* type = ComponentRegistry::Global().FindAsset(typeName);
      if (type == nullptr) method.Fail(fmt::format("'{}' is not an asset type whose methods a call may name", typeName));
      const BoundMethod<Asset>* m = type->FindMethod(methodName);
      if (m == nullptr) method.Fail(fmt::format("{} has no method '{}' (bindable: {})", typeName, methodName, MethodNames(type->Methods())));
      // Only what the store holds already is taken here; a file without "$type" is read at the call.
      std::shared_ptr<Asset> held;
      bool exists = false;
      try {
        held = Resources::LoadAsset(resource, nullptr, typeName);
        exists = held != nullptr;
      } catch (const AssetFormatError&) {
        // A format error still shows that the resource is there. `held` stays null, so the type
        // check below is skipped and the type matters only when the call loads it.
        exists = true;
      } catch (const std::exception& ex) {
        assetField.Fail(ex.what());
      }
      if (!exists) assetField.Fail(fmt::format("no resource '{}'", resource));
      if (held && !type->Is(*held))
        assetField.Fail(fmt::format("resource '{}' is a {}, not a {}", resource, detail::TypeNameOfAsset(*held), typeName));
      call.asset = resource;
      // A non-null assetType is also what tells Resolve that this is an asset call.
      call.assetType = type;
      call.assetMethod = m->call;
      call.argument = ReadArgument(e, text, m->argument);
    } else {
      JsonReader target = e.Member("target");
      const std::string id = detail::ObjectIdOf(target);
      // Null means that the id is unknown, which is reported apart from a known object that lacks
      // the component.
      const auto* types = c.TypesOfObject(id);
      if (types == nullptr) detail::FailUnknownId(target, id);
      const ComponentType* type = nullptr;
      for (const ComponentType* t : *types)
        if (t->Name() == typeName) type = t;
      if (type == nullptr) detail::FailMissingComponent(target, id, typeName);
      const ComponentType::MethodInfo* m = type->FindMethod(methodName);
      if (m == nullptr) method.Fail(fmt::format("{} has no method '{}' (bindable: {})", typeName, methodName, MethodNames(type->Methods())));
      call.target = id;
      call.type = type;
      call.method = m->call;
      call.argument = ReadArgument(e, text, m->argument);
    }
    out.push_back(std::move(call));
  }
  return out;
}

// The closures copy what they need from the parsed calls, so `p` need not outlive them. An asset
// closure also keeps a plain pointer to its registered asset type, which has to stay alive as long
// as the closure can run.
PersistentCalls FieldCodec<PersistentCalls>::Resolve(const Parsed& p, const BuildContext& b) {
  PersistentCalls out;
  for (const Call& call : p) {
    if (call.assetType != nullptr) {
      out.calls.push_back([type = call.assetType, resource = call.asset, method = call.assetMethod, argument = call.argument] {
        // Loaded by name on every call, so a resource that has disappeared since parsing shows up
        // here as an exception.
        std::shared_ptr<Asset> asset = type->Load(resource);
        if (!asset) throw MissingReferenceError("the resource '" + resource + "' that this call names is gone");
        method(*asset, argument);
      });
      continue;
    }
    // The component is looked up once, now, and dereferenced only when the call runs.
    Ref<Component> target(call.type->Find(b.ObjectById(call.target)));
    out.calls.push_back([target, method = call.method, argument = call.argument] { method(*target, argument); });
  }
  return out;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

// Keeps names and types one to one: a name taken by another type, or a type known under another
// name, throws. Registering the same pair again empties its fields and methods and returns the
// same object, so the caller can fill it afresh while pointers to the type stay valid.
ComponentType& ComponentRegistry::Insert(std::string name, std::type_index type) {
  if (name.empty()) throw std::invalid_argument("a component type needs a name");
  for (auto& t : _types) {
    if (t->_name == name && t->_type != type)
      throw std::invalid_argument(fmt::format("component type name '{}' is already {}", name, DemangleTypeName(t->_type.name())));
    if (t->_type == type && t->_name != name)
      throw std::invalid_argument(fmt::format("{} is already registered as '{}'", DemangleTypeName(type.name()), t->_name));
    if (t->_type == type) {
      t->_fields.clear();
      t->_methods.clear();
      return *t;
    }
  }
  // Each type has its own allocation, so growth of the list does not move those already handed
  // out.
  _types.push_back(std::unique_ptr<ComponentType>(new ComponentType(std::move(name), type)));
  return *_types.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : _types)
    if (t->_name == name) return t.get();
  return nullptr;
}

// Asset types have their own list; Parse picks the list by whether the call has an "asset".
const BindableAssetType* ComponentRegistry::FindAsset(std::string_view name) const {
  for (const auto& t : _assets)
    if (t->_name == name) return t.get();
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : _types) out.push_back(t.get());
  return out;
}

// Destroys the component types, so pointers from Find or Types, and parsed calls not yet resolved,
// must not be used afterwards. Asset types stay.
void ComponentRegistry::Clear() { _types.clear(); }

}  // namespace engine
