#pragma once
// The parameters of a UI object's animation controller (a tab button's "Enabled", say): named bool
// values that the controller's transitions read. Headless there is no animation; the values are kept
// for code and tests to read. An unset parameter reads false.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

namespace engine {

class UiAnimator : public Component {
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // How many times SetBool wrote `name` (a transition fires on each write that changes the value).
  int WriteCount(std::string_view name) const;

 private:
  struct Parameter {
    bool value = false;
    int writes = 0;
  };
  std::map<std::string, Parameter, std::less<>> _bools;
};

}  // namespace engine
