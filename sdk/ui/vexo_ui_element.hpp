#pragma once
// A named element of a window: placed on a direct child of a window template, so that code can find
// that child's components by the element's name (VexoUiManager::GetUiElement).
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

namespace vexo {

class VexoUiElement : public engine::Component {
 public:
  std::string nameElements;  // set in the template

  bool GetElement(std::string_view nameUi) const { return nameElements == nameUi; }

  // The T on this element's own object when the name matches; nullptr otherwise.
  template <class T>
  T* IsType(std::string_view nameUi) const {
    if (nameElements != nameUi) return nullptr;
    return GetComponent<T>();
  }
};

}  // namespace vexo
