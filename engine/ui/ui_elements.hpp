#pragma once
// Canvas UI elements, as far as the system uses them: images with a sprite, colour and fill amount,
// and text labels. Headless, they keep their state for code and tests to read.
#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

// What the UI draws: a colour over a rectangle. With `raycastTarget` on (the default) it also catches
// the pointer, so it blocks what lies behind it (see engine/ui/event_system.hpp).
class Graphic : public Component {
 public:
  bool raycastTarget = true;
  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }

 protected:
  explicit Graphic(Color color) : _color(color) {}

 private:
  Color _color;
};

class Image : public Graphic {
 public:
  Image() : Graphic({1, 1, 1, 1}) {}
  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  ImageType Type() const { return _type; }
  void SetType(ImageType t) { _type = t; }
  // Drawn at its sprite's aspect ratio: the largest rectangle of that shape inside its own, placed
  // by the pivot (centred by default), rather than stretched over it. Off by default.
  bool preserveAspect = false;
  // 0..1, clamped; how much of a filled image shows.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float f) { _fillAmount = std::clamp(f, 0.0f, 1.0f); }

 private:
  std::shared_ptr<Sprite> _sprite;
  ImageType _type = ImageType::Simple;
  float _fillAmount = 1;
};

class Text : public Graphic {
 public:
  Text() : Graphic({0.2f, 0.2f, 0.2f, 1}) {}
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // A subclass that does not copy itself is not copied as a plain Text.
  Component* CopyTo(GameObject& target) const override {
    if (typeid(*this) != typeid(Text)) return nullptr;
    auto& copy = target.AddComponent<Text>();
    copy._text = _text;
    copy.SetColor(GetColor());
    copy.raycastTarget = raycastTarget;
    return &copy;
  }

 private:
  std::string _text;
};

}  // namespace engine
