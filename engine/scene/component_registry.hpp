#pragma once
// The registry of component types that scene and template files may name, with their editor fields.
//
//   auto& t = ComponentRegistry::Global().Register<SphereCollider>("SphereCollider");
//   t.Field("radius", &SphereCollider::radius);              // a public member
//   t.Field("_speedAnim", &Resource::SetSpeedAnim);          // a setter (it may throw to refuse a value)
//   t.Field<float>("_delay", [](Pad& p, float v) { p.SetDelay(v); });
//   ComponentRegistry::Global().RegisterEnum<ColorType>({{"Red", ColorType::Red}, ...});
//
// A field's JSON form follows its C++ type (docs/scene-files.md lists them): numbers, bools,
// strings, enums by registered name, colours ([r, g, b, a] or "#RRGGBB[AA]"), vectors ([x, y(, z)]),
// rotations (Euler degrees [x, y, z]), layer masks (list of layer names), lists and optionals of
// these, references to objects of the same file (the object's "id"; the field's type picks the
// component on it and must be there), templates by name (engine::Prefab) and data assets by resource
// name (std::shared_ptr<A>, A deriving from Asset), or any type readable by engine::JsonReader.
//
// Reading happens in two steps so that a file is refused before anything is made: a field's value
// is parsed and checked when the file is read (FieldCodec<T>::Parse), and applied to the new
// component when the scene or template is built, before any creation hook runs. Main thread only.
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {

class ComponentType;
class SceneDocument;

// A scene or template file that does not fit. what(): "<file>: object '<path>': field '<field>':
// <problem>" (the object and field parts only when known). The object path is the chain of object
// names from the file's root ("Level/Zone2/Tile3"); the field is "<Component>.<field>[index]".
class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(std::string file, std::string objectPath, std::string field, const std::string& problem);
  const std::string& File() const { return _file; }
  const std::string& ObjectPath() const { return _objectPath; }
  const std::string& Field() const { return _field; }
  const std::string& Problem() const { return _problem; }

 private:
  std::string _file, _objectPath, _field, _problem;
};

// What parsing a file knows: the objects of the file by id (for references) and how to load templates.
class ParseContext {
 public:
  virtual ~ParseContext() = default;
  // The component types the object with this id will carry (its own and its template's); nullptr
  // when the file has no object with that id.
  virtual const std::vector<const ComponentType*>* TypesOfObject(std::string_view id) const = 0;
  // A template by name, read and checked (throws SceneFileError for a bad template file).
  virtual Prefab LoadTemplate(std::string_view name) const = 0;
};

// What building a file instance knows: the objects made for its ids.
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  virtual GameObject& ObjectById(const std::string& id) const = 0;
};

namespace detail {
template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {
  using Target = T;
};

std::vector<std::string>& EnumNamesOf(std::type_index type);  // registered names, for messages
std::map<std::string, long long, std::less<>>& EnumTableOf(std::type_index type);
[[noreturn]] void FailUnknownId(const JsonReader& r, const std::string& id);
[[noreturn]] void FailMissingComponent(const JsonReader& r, const std::string& id, std::string_view wanted);
std::string ObjectIdOf(const JsonReader& r);  // the id text of a reference field
Color ReadColor(const JsonReader& r);
LayerMask ReadLayerMask(const JsonReader& r);
}  // namespace detail

// How a field type is read. The primary template takes whatever engine::JsonReader reads.
template <class T, class Enable = void>
struct FieldCodec {
  using Parsed = T;
  static Parsed Parse(const JsonReader& r, const ParseContext&) {
    T v{};
    r.Read(v);
    return v;
  }
  static T Resolve(const Parsed& p, const BuildContext&) { return p; }
};

// Enums: by the names given to RegisterEnum.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Parsed = E;
  static E Parse(const JsonReader& r, const ParseContext&) {
    auto& table = detail::EnumTableOf(typeid(E));
    if (table.empty()) r.Fail("no names are registered for this enum type");
    if (!r.Value().is_string()) r.FailExpected("name");
    std::string name = r.Value().get<std::string>();
    auto it = table.find(name);
    if (it == table.end()) {
      std::string names;
      for (const auto& n : detail::EnumNamesOf(typeid(E))) names += (names.empty() ? "" : ", ") + n;
      r.Fail("unknown value '" + name + "' (one of: " + names + ")");
    }
    return static_cast<E>(it->second);
  }
  static E Resolve(E p, const BuildContext&) { return p; }
};

template <>
struct FieldCodec<Vector2> {
  using Parsed = Vector2;
  static Vector2 Parse(const JsonReader& r, const ParseContext&) {
    std::array<float, 2> a{};
    r.Read(a);
    return {a[0], a[1]};
  }
  static Vector2 Resolve(Vector2 p, const BuildContext&) { return p; }
};
template <>
struct FieldCodec<Vector3> {
  using Parsed = Vector3;
  static Vector3 Parse(const JsonReader& r, const ParseContext&) {
    std::array<float, 3> a{};
    r.Read(a);
    return {a[0], a[1], a[2]};
  }
  static Vector3 Resolve(Vector3 p, const BuildContext&) { return p; }
};
// Rotations are written as Euler angles in degrees, as the editor shows them.
template <>
struct FieldCodec<Quaternion> {
  using Parsed = Quaternion;
  static Quaternion Parse(const JsonReader& r, const ParseContext& c) {
    return Quaternion::Euler(FieldCodec<Vector3>::Parse(r, c));
  }
  static Quaternion Resolve(Quaternion p, const BuildContext&) { return p; }
};
template <>
struct FieldCodec<Color> {
  using Parsed = Color;
  static Color Parse(const JsonReader& r, const ParseContext&) { return detail::ReadColor(r); }
  static Color Resolve(Color p, const BuildContext&) { return p; }
};
template <>
struct FieldCodec<LayerMask> {
  using Parsed = LayerMask;
  static LayerMask Parse(const JsonReader& r, const ParseContext&) { return detail::ReadLayerMask(r); }
  static LayerMask Resolve(LayerMask p, const BuildContext&) { return p; }
};

// Templates by name.
template <>
struct FieldCodec<Prefab> {
  using Parsed = Prefab;
  static Prefab Parse(const JsonReader& r, const ParseContext& c) {
    if (!r.Value().is_string()) r.FailExpected("template name");
    std::string name = r.Value().get<std::string>();
    try {
      return c.LoadTemplate(name);
    } catch (const SceneFileError& e) {
      if (e.File() == name) r.Fail(e.Problem());  // a bad name rather than a bad template file
      throw;
    } catch (const std::exception& e) {
      r.Fail(e.what());
    }
  }
  static Prefab Resolve(const Prefab& p, const BuildContext&) { return p; }
};

// References to objects of the same file: a pointer or Ref to GameObject, Transform or a component
// type (or an interface a component implements). null is no object.
template <class T>
inline constexpr bool IsObjectPointer =
    std::is_pointer_v<T> && (std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>> ||
                             std::is_same_v<GameObject, std::remove_cv_t<std::remove_pointer_t<T>>> ||
                             std::is_polymorphic_v<std::remove_pointer_t<T>>);

template <class Target>
struct ObjectReferenceCodec {
  using Parsed = std::optional<std::string>;
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static Target* Resolve(const Parsed& id, const BuildContext& b) {
    if (!id) return nullptr;
    GameObject& go = b.ObjectById(*id);
    if constexpr (std::is_same_v<Target, GameObject>) return &go;
    else if constexpr (std::is_same_v<Target, Transform>) return &go.GetTransform();
    else return go.GetComponent<Target>();
  }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<IsObjectPointer<T*>>> {
  using Parsed = typename ObjectReferenceCodec<std::remove_cv_t<T>>::Parsed;
  static Parsed Parse(const JsonReader& r, const ParseContext& c) { return ObjectReferenceCodec<std::remove_cv_t<T>>::Parse(r, c); }
  static T* Resolve(const Parsed& p, const BuildContext& b) { return ObjectReferenceCodec<std::remove_cv_t<T>>::Resolve(p, b); }
};
template <class T>
struct FieldCodec<Ref<T>> {
  using Parsed = typename ObjectReferenceCodec<T>::Parsed;
  static Parsed Parse(const JsonReader& r, const ParseContext& c) { return ObjectReferenceCodec<T>::Parse(r, c); }
  static Ref<T> Resolve(const Parsed& p, const BuildContext& b) { return Ref<T>(ObjectReferenceCodec<T>::Resolve(p, b)); }
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
  using Parsed = std::vector<typename FieldCodec<T>::Parsed>;
  static Parsed Parse(const JsonReader& r, const ParseContext& c) {
    if (!r.Value().is_array()) r.FailExpected("array");
    Parsed out;
    out.reserve(r.Value().size());
    for (size_t i = 0; i < r.Value().size(); ++i) out.push_back(FieldCodec<T>::Parse(r.Element(i), c));
    return out;
  }
  static std::vector<T, A> Resolve(const Parsed& p, const BuildContext& b) {
    std::vector<T, A> out;
    out.reserve(p.size());
    for (const auto& v : p) out.push_back(FieldCodec<T>::Resolve(v, b));
    return out;
  }
};

// A list handed to a setter that copies what it keeps (void SetList(std::span<const T>)): the setter
// sees the file's list in place, so applying the field makes no list of its own. For element types
// a file gives as they are (no object references to resolve).
template <class T>
struct FieldCodec<std::span<const T>> {
  static_assert(std::is_same_v<typename FieldCodec<T>::Parsed, T>, "a list seen in place holds values the file gives as they are");
  using Parsed = std::vector<T>;
  static Parsed Parse(const JsonReader& r, const ParseContext& c) { return FieldCodec<std::vector<T>>::Parse(r, c); }
  static std::span<const T> Resolve(const Parsed& p, const BuildContext&) { return p; }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  using Parsed = std::optional<typename FieldCodec<T>::Parsed>;
  static Parsed Parse(const JsonReader& r, const ParseContext& c) {
    if (r.Value().is_null()) return std::nullopt;
    return FieldCodec<T>::Parse(r, c);
  }
  static std::optional<T> Resolve(const Parsed& p, const BuildContext& b) {
    if (!p) return std::nullopt;
    return FieldCodec<T>::Resolve(*p, b);
  }
};

// The fixed argument of a bound call, as an editor's event list stores it beside the call: a method
// of one parameter (a whole number, a number, a bool or a text) is called with it.
enum class MethodArgumentKind { None, Int, Float, Bool, String };
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;
const char* MethodArgumentKindName(MethodArgumentKind kind);  // "whole number", ... ("none")

namespace detail {
template <class A>
constexpr MethodArgumentKind ArgumentKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return MethodArgumentKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return MethodArgumentKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return MethodArgumentKind::Float;
  else {
    static_assert(std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>,
                  "a bindable method takes no argument, or one whole number, number, bool or text");
    return MethodArgumentKind::String;
  }
}
template <class A>
std::remove_cvref_t<A> ArgumentAs(const MethodArgument& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return std::get<bool>(a);
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return static_cast<D>(std::get<int>(a));
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(std::get<float>(a));
  else return D(std::get<std::string>(a));
}
}  // namespace detail

// A method that event fields may name: none or one argument, any result (ignored).
template <class Target>
struct BoundMethod {
  std::string name;
  MethodArgumentKind argument = MethodArgumentKind::None;
  std::function<void(Target&, const MethodArgument&)> call;
};

template <class Target, class C, class F, class... P>
BoundMethod<Target> MakeBoundMethod(std::string name, F fn) {
  static_assert(sizeof...(P) <= 1, "a bindable method takes at most one argument");
  BoundMethod<Target> m{std::move(name), MethodArgumentKind::None, nullptr};
  if constexpr (sizeof...(P) == 0) {
    m.call = [fn](Target& t, const MethodArgument&) { fn(static_cast<C&>(t)); };
  } else {
    using A = std::tuple_element_t<0, std::tuple<P...>>;
    m.argument = detail::ArgumentKindOf<A>();
    m.call = [fn](Target& t, const MethodArgument& a) { fn(static_cast<C&>(t), detail::ArgumentAs<A>(a)); };
  }
  return m;
}

template <class Target>
void AddBoundMethod(std::vector<BoundMethod<Target>>& methods, BoundMethod<Target> m) {
  for (auto& known : methods)
    if (known.name == m.name) {
      known = std::move(m);
      return;
    }
  methods.push_back(std::move(m));
}

// A data-asset type whose methods event fields may call, as an editor lets a button call a method of
// a settings asset: {"asset": "<resource name>", "method": "<Type>.<Method>"}.
class BindableAssetType {
 public:
  const std::string& Name() const { return _name; }
  // The resource of that name as this type: nullptr when there is none; InvalidCastError when it is
  // of another type, AssetFormatError when its file does not fit.
  std::shared_ptr<Asset> Load(std::string_view resource) const { return _load(resource); }
  bool Is(const Asset& asset) const { return _is(asset); }
  const std::vector<BoundMethod<Asset>>& Methods() const { return _methods; }
  const BoundMethod<Asset>* FindMethod(std::string_view name) const {
    for (const auto& m : _methods)
      if (m.name == name) return &m;
    return nullptr;
  }
  template <class A, class R, class... P>
  BindableAssetType& Method(std::string name, R (A::*method)(P...)) {
    AddBoundMethod(_methods, MakeBoundMethod<Asset, A, decltype(std::mem_fn(method)), P...>(std::move(name), std::mem_fn(method)));
    return *this;
  }

 private:
  friend class ComponentRegistry;
  std::string _name;
  std::function<std::shared_ptr<Asset>(std::string_view)> _load;
  std::function<bool(const Asset&)> _is;
  std::vector<BoundMethod<Asset>> _methods;
};

// The calls a file binds to an event, as an editor's event list holds them:
//   "onClick": [{"target": "<id>", "method": "ButtonAdsFactory.OnClickShowADS"},
//               {"target": "<id>", "method": "VexoUiWindowReview.ShowEnabledStar", "argument": 3},
//               {"asset": "VexoUiManagerSettings", "method": "VexoUiManagerSettings.OpenReview"}]
// The target is an object of the same file carrying a component of that registered type with that
// method (ComponentType::Method), or a resource of a registered asset type (ComponentRegistry::
// RegisterAsset, always looked up in the global registry). A resource already in the store must be of
// that type; one still in its file is read when the call is first made (reading it while the file is
// checked could keep it in the store as the wrong type, should the file be another asset's). A method
// of one parameter needs its
// "argument"; one without takes none. A register binds them with AddTo, for example
//   t.Field<PersistentCalls, Button>("onClick", [](Button& b, PersistentCalls c) { c.AddTo(b.onClick); });
// Each call reaches the target component through a weak reference: once the target is destroyed a
// raise throws engine::MissingReferenceError, which the event's guard reports.
struct PersistentCalls {
  std::vector<std::function<void()>> calls;
  template <class E>
  void AddTo(E& event) const {
    for (const auto& call : calls) event.Subscribe([call](auto&&...) { call(); });
  }
};

template <>
struct FieldCodec<PersistentCalls> {
  struct Call {
    std::string target;                    // an object id, or empty for an asset
    std::string asset;                     // the resource called, or empty
    const BindableAssetType* assetType = nullptr;
    const ComponentType* type = nullptr;   // the component type on the target
    std::function<void(Component&, const MethodArgument&)> method;
    std::function<void(Asset&, const MethodArgument&)> assetMethod;
    MethodArgument argument;
  };
  using Parsed = std::vector<Call>;
  static Parsed Parse(const JsonReader& r, const ParseContext& c);
  static PersistentCalls Resolve(const Parsed& p, const BuildContext& b);
};

// A field's value as read from a file, ready to be applied to a new component.
using FieldApply = std::function<void(Component&, const BuildContext&)>;

class ComponentType {
 public:
  struct FieldInfo {
    std::string name;
    // Reads the field's JSON (the reader's path names the field) into the value to apply.
    std::function<FieldApply(const JsonReader&, const ParseContext&)> parse;
  };

  const std::string& Name() const { return _name; }
  std::type_index Type() const { return _type; }
  const std::vector<FieldInfo>& Fields() const { return _fields; }
  const FieldInfo* FindField(std::string_view name) const;

  // A method that files may bind to an event (a button's onClick, a feedback's end).
  using MethodInfo = BoundMethod<Component>;
  const std::vector<MethodInfo>& Methods() const { return _methods; }
  const MethodInfo* FindMethod(std::string_view name) const;

  // Adds a new component of this type (hooks follow the world's rules).
  Component& Add(GameObject& go) const { return _add(go); }
  // The first component of exactly this registered type on the object, or nullptr.
  Component* Find(GameObject& go) const { return _find(go); }
  // Whether a component of this type is a T (T may be a base class or an interface).
  template <class T>
  bool Is() const {
    try {
      _throwPointer();
    } catch (T*) {
      return true;
    } catch (...) {
    }
    return false;
  }

  // A public data member.
  template <class C, class V>
    requires std::is_base_of_v<Component, C>
  ComponentType& Field(std::string name, V C::*member) {
    return AddField<V>(std::move(name), [member](Component& c, V v) { static_cast<C&>(c).*member = std::move(v); });
  }
  // A setter; it may throw (std::invalid_argument, ...) to refuse a value, which refuses the file.
  template <class C, class P>
    requires std::is_base_of_v<Component, C>
  ComponentType& Field(std::string name, void (C::*setter)(P)) {
    using V = std::remove_cvref_t<P>;
    return AddField<V>(std::move(name), [setter](Component& c, V v) { (static_cast<C&>(c).*setter)(std::move(v)); });
  }
  // A setter of a list it copies (it may also have an overload taking an initializer list).
  template <class C, class T>
    requires std::is_base_of_v<Component, C>
  ComponentType& Field(std::string name, void (C::*setter)(std::span<const T>)) {
    return AddField<std::span<const T>>(std::move(name), [setter](Component& c, std::span<const T> v) { (static_cast<C&>(c).*setter)(v); });
  }
  // Any function of (C&, V).
  template <class V, class C, class F>
  ComponentType& Field(std::string name, F fn) {
    return AddField<V>(std::move(name), [fn](Component& c, V v) { fn(static_cast<C&>(c), std::move(v)); });
  }
  // A method that event fields (PersistentCalls) may name as "<Type>.<name>": no argument, or one
  // whole number, number, bool or text given in the call's "argument"; a result is ignored.
  template <class C, class R, class... P>
    requires std::is_base_of_v<Component, C>
  ComponentType& Method(std::string name, R (C::*method)(P...)) {
    AddBoundMethod(_methods, MakeBoundMethod<Component, C, decltype(std::mem_fn(method)), P...>(std::move(name), std::mem_fn(method)));
    return *this;
  }
  // Any function of (C&) or (C&, A).
  template <class C, class... P, class F>
  ComponentType& Method(std::string name, F fn) {
    AddBoundMethod(_methods, MakeBoundMethod<Component, C, F, P...>(std::move(name), std::move(fn)));
    return *this;
  }

 private:
  friend class ComponentRegistry;
  template <class V>
  ComponentType& AddField(std::string name, std::function<void(Component&, V)> set) {
    FieldInfo info{name, [set](const JsonReader& r, const ParseContext& ctx) -> FieldApply {
                     auto parsed = FieldCodec<V>::Parse(r, ctx);
                     return [set, parsed](Component& c, const BuildContext& b) { set(c, FieldCodec<V>::Resolve(parsed, b)); };
                   }};
    for (auto& f : _fields)
      if (f.name == name) {
        f = std::move(info);
        return *this;
      }
    _fields.push_back(std::move(info));
    return *this;
  }

  ComponentType(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

  std::string _name;
  std::type_index _type;
  std::vector<FieldInfo> _fields;
  std::vector<MethodInfo> _methods;
  Component& (*_add)(GameObject&) = nullptr;
  Component* (*_find)(GameObject&) = nullptr;
  void (*_throwPointer)() = nullptr;
};

class ComponentRegistry {
 public:
  // The registry that scene files are read with.
  static ComponentRegistry& Global();

  // Registers C under `name` and returns it for its fields. Registering the same type under the same
  // name again starts it afresh (its fields are declared again); a name taken by another type, or a
  // type registered under another name, throws std::invalid_argument.
  template <class C>
  ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, C> && !std::is_abstract_v<C>, "a registered type is a concrete component");
    ComponentType& t = Insert(std::move(name), typeid(C));
    t._add = [](GameObject& go) -> Component& { return go.AddComponent<C>(); };
    t._find = [](GameObject& go) -> Component* {
      for (auto& c : go.Components())
        if (c->IsAlive() && typeid(*c) == typeid(C)) return c.get();
      return nullptr;
    };
    t._throwPointer = [] { throw static_cast<C*>(nullptr); };
    return t;
  }

  // Names of an enum's values for files. Registering an enum again replaces its names.
  template <class E>
  void RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> values) {
    static_assert(std::is_enum_v<E>);
    auto& table = detail::EnumTableOf(typeid(E));
    auto& names = detail::EnumNamesOf(typeid(E));
    table.clear();
    names.clear();
    for (const auto& [n, v] : values) {
      table.emplace(std::string(n), static_cast<long long>(v));
      names.emplace_back(n);
    }
  }

  const ComponentType* Find(std::string_view name) const;
  std::vector<const ComponentType*> Types() const;  // in registration order

  // A data-asset type whose methods event fields may call on a resource ({"asset": ...}).
  // Registering it again starts its methods afresh.
  template <class A>
  BindableAssetType& RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, A>);
    for (auto& t : _assets)
      if (t->_name == name) {
        t->_methods.clear();
        return *t;
      }
    auto t = std::make_unique<BindableAssetType>();
    t->_name = std::move(name);
    t->_load = [](std::string_view resource) -> std::shared_ptr<Asset> { return Resources::Load<A>(resource); };
    t->_is = [](const Asset& asset) { return dynamic_cast<const A*>(&asset) != nullptr; };
    _assets.push_back(std::move(t));
    return *_assets.back();
  }
  const BindableAssetType* FindAsset(std::string_view name) const;

  // Forgets every type (enum names stay). For tests.
  void Clear();

 private:
  ComponentType& Insert(std::string name, std::type_index type);
  std::vector<std::unique_ptr<ComponentType>> _types;
  std::vector<std::unique_ptr<BindableAssetType>> _assets;
};

template <class Target>
typename ObjectReferenceCodec<Target>::Parsed ObjectReferenceCodec<Target>::Parse(const JsonReader& r, const ParseContext& c) {
  if (r.Value().is_null()) return std::nullopt;
  std::string id = detail::ObjectIdOf(r);
  const auto* types = c.TypesOfObject(id);
  if (types == nullptr) detail::FailUnknownId(r, id);
  if constexpr (!std::is_same_v<Target, GameObject> && !std::is_same_v<Target, Transform>) {
    bool found = false;
    for (const ComponentType* t : *types)
      if (t->Is<Target>()) found = true;
    if (!found) detail::FailMissingComponent(r, id, TypeNameOf<Target>());
  }
  return id;
}

}  // namespace engine
