#pragma once
// Copying one component's data into another component of the same type.
// C++ has no reflection, so each copyable type names the data it declares itself in a trait:
//   template <> struct game::ComponentCopyFields<Fence> {
//     static constexpr auto Fields = std::make_tuple(&Fence::height, &Fence::_color);
//   };
// or, where plain assignment does not fit, gives the copy itself:
//   template <> struct game::ComponentCopyFields<Gate> {
//     static void Copy(const Gate& from, Gate& to) { to.SetOpen(from.IsOpen()); }
//   };
// (a trait that names private fields is made a friend of the type). A type without a trait does not
// compile. Only what the trait names is copied: base-class data, the object the component sits on and
// the engine's own state (enabled flag, lifetime) stay as they are.
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.hpp"

namespace game {

template <class T>
struct ComponentCopyFields;  // specialise per copyable type, see above

namespace detail {
template <class T>
concept HasCopyFieldList = requires { ComponentCopyFields<T>::Fields; };
template <class T>
concept HasCopyFunction = requires(const T& from, T& to) { ComponentCopyFields<T>::Copy(from, to); };
}  // namespace detail

class ExtensionComponent {
 public:
  // Copies `other`'s data into `comp` and returns `comp` as a T; nothing (and nothing copied) when
  // the two are not of the same run-time type.
  template <class T>
  static T* GetCopyOf(engine::Component& comp, const T& other) {
    static_assert(std::is_base_of_v<engine::Component, T>, "GetCopyOf copies components");
    static_assert(detail::HasCopyFieldList<T> || detail::HasCopyFunction<T>,
                  "the type has no ComponentCopyFields<T> naming its data");
    if (typeid(comp) != typeid(other)) return nullptr;
    T& target = static_cast<T&>(comp);
    if (&target == &other) return &target;
    if constexpr (detail::HasCopyFieldList<T>) {
      std::apply([&](auto... field) { ((target.*field = other.*field), ...); }, ComponentCopyFields<T>::Fields);
    } else {
      ComponentCopyFields<T>::Copy(other, target);
    }
    return &target;
  }
};

}  // namespace game
