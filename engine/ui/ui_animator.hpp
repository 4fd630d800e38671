#pragma once
// The parameters of a UI object's animation controller (a tab button's "Enabled", say): named bool
// values that the controller's transitions read. An unset parameter reads false.
//
// What a person sees of the controller are its sprite swaps: each names a bool parameter, an image
// and the sprites it shows while the parameter is true and false; every write of that parameter
// shows the matching sprite at once (there is no timed tween).
#include <map>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class Image;

class UiAnimator : public Component {
 public:
  struct SpriteSwap {
    std::string parameter;
    Ref<Image> image;
    std::shared_ptr<Sprite> whenTrue;
    std::shared_ptr<Sprite> whenFalse;
  };
  std::vector<SpriteSwap> spriteSwaps;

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
