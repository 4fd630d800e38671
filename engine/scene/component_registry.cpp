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

std::string ObjectIdOf(const JsonReader& r) {
  if (!r.Value().is_string() || r.Value().get<std::string>().empty()) r.FailExpected("object id");
  return r.Value().get<std::string>();
}

Color ReadColor(const JsonReader& r) {
  const auto& j = r.Value();
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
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

const ComponentType::FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const auto& f : _fields)
    if (f.name == name) return &f;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Insert(std::string name, std::type_index type) {
  if (name.empty()) throw std::invalid_argument("a component type needs a name");
  for (auto& t : _types) {
    if (t->_name == name && t->_type != type)
      throw std::invalid_argument(fmt::format("component type name '{}' is already {}", name, DemangleTypeName(t->_type.name())));
    if (t->_type == type && t->_name != name)
      throw std::invalid_argument(fmt::format("{} is already registered as '{}'", DemangleTypeName(type.name()), t->_name));
    if (t->_type == type) {
      t->_fields.clear();
      return *t;
    }
  }
  _types.push_back(std::unique_ptr<ComponentType>(new ComponentType(std::move(name), type)));
  return *_types.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : _types)
    if (t->_name == name) return t.get();
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : _types) out.push_back(t.get());
  return out;
}

void ComponentRegistry::Clear() { _types.clear(); }

}  // namespace engine
