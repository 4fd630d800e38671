#pragma once
// PlayerData: the shared player data asset (resource "PlayerData", assets/resources/PlayerData.json):
// the colour table, the resource icons, the saved identifiers of painted objects and paid buy windows,
// links to the player's stack and flask, the HUD's flask display and the level's joystick.
//
// One asset is shared by the player, pads, factories, tiles, paintable objects, the level controller
// and the interstitial pacer; its run-time fields are rewritten by each level's Init and by the
// player's set-up. JSON:
//   {"_colorDatas": [{"ColorType": "Green", "Color": [r, g, b, a]}, ...],
//    "_sprites": ["Game/Icons/Apple", ...]}      seven sprite resource names, in the icon order
// The icon order is Apple, Strawberry, Carrot, Corn, Pumpkin, Diamond, Blueberry.
//
// Saved identifiers live in the save file under "ID_objects" (a list of texts): Init loads them,
// AddIdObject saves the whole list at once, ClearSaveIDs saves an empty list (level completed).
// Main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/player/paint_data.hpp"

namespace game {

class JoystickVirtual;
class StackController;  // the player's carried stack
class FlaskController;  // the player's paint flask

class PlayerData : public engine::Asset {
 public:
  static constexpr std::string_view kResourceName = "PlayerData";
  static constexpr std::string_view kSaveKey = "ID_objects";

  struct ColorData {
    game::ColorType ColorType = game::ColorType::Green;
    engine::Color Color{0, 0, 0, 1};
    void Read(const engine::JsonReader& r);
  };

  // Called by the level controller when a level starts: keeps the HUD's flask display and the
  // joystick, then appends the identifiers saved under "ID_objects" (each once, first one first)
  // that the list does not hold yet.
  void Init(engine::Image& imagePaint, engine::Text& countPaint, JoystickVirtual& joystick);

  // The first row's colour for the type; opaque black when no row has it.
  engine::Color GetColor(ColorType type) const;
  // The icon of the resource; std::out_of_range when the asset has fewer than seven icons.
  std::shared_ptr<engine::Sprite> GetSprite(ResourceType resourceType) const;
  // The icon index: Strawberry 1, Pumpkin 4, Corn 3, Carrot 2, Apple 0, Diamond 5, Blueberry 6; 0 otherwise.
  static int SwitchResource(ResourceType resourceType);

  // Appends the identifier and saves the whole list, unless the list holds it already.
  void AddIdObject(const std::string& id);
  // Empties the list and saves the empty list.
  void ClearSaveIDs();
  // A copy of the list.
  std::vector<std::string> IDs() const { return _IDsObject; }
  // Whether the list holds the identifier (no copy made).
  bool HasIdObject(std::string_view id) const {
    for (const std::string& saved : _IDsObject)
      if (saved == id) return true;
    return false;
  }

  // The joystick is touched (its IsTouch). Throws engine::MissingReferenceError before Init, or when
  // the level's joystick is gone.
  bool IsMove() const;
  engine::Ref<JoystickVirtual> Joystick() const { return _joystick; }

  // The player's parts. The getters throw engine::MissingReferenceError when unset or destroyed, and
  // std::logic_error when the component is not of the asked type.
  template <class T = StackController>
  T& Stack() const {
    return As<T>(_stack, "Stack");
  }
  template <class T = FlaskController>
  T& Flask() const {
    return As<T>(_flask, "Flask");
  }
  engine::Ref<engine::Component> StackRef() const { return _stack; }
  engine::Ref<engine::Component> FlaskRef() const { return _flask; }
  void SetStack(engine::Component* stack) { _stack = engine::Ref<engine::Component>(stack); }
  void SetFlask(engine::Component* flask) { _flask = engine::Ref<engine::Component>(flask); }
  void SetPlayer(engine::Component* stack, engine::Component* flask) {
    SetFlask(flask);
    SetStack(stack);
  }

  // The HUD's flask display.
  engine::Ref<engine::Image> ImagePaint() const { return _imagePaint; }
  void SetImagePaint(engine::Image* image) { _imagePaint = engine::Ref<engine::Image>(image); }
  engine::Ref<engine::Text> RoundCountPaint() const { return _roundCountPaint; }
  void SetRoundCountPaint(engine::Text* text) { _roundCountPaint = engine::Ref<engine::Text>(text); }

  const std::vector<ColorData>& ColorDatas() const { return _colorDatas; }
  const std::vector<std::shared_ptr<engine::Sprite>>& Sprites() const { return _sprites; }

  void Read(const engine::JsonReader& r);

  // The seven icon sprites' resource names, in the icon order ("Game/Icons/Apple"...).
  static const std::vector<std::string>& IconNames();

 private:
  template <class T>
  static T& As(const engine::Ref<engine::Component>& ref, const char* what) {
    engine::Component* c = ref.Get();
    T* t = dynamic_cast<T*>(c);
    if (t == nullptr)
      throw std::logic_error(std::string("PlayerData.") + what + " '" + c->Name() + "' is not a " +
                             engine::TypeNameOf<T>());
    return *t;
  }

  std::vector<ColorData> _colorDatas;
  std::vector<std::shared_ptr<engine::Sprite>> _sprites;
  std::vector<std::string> _IDsObject;  // run-time only
  std::vector<std::string> _idRoom;     // empty texts with an identifier's room, for AddIdObject
  engine::Ref<JoystickVirtual> _joystick;
  engine::Ref<engine::Component> _stack, _flask;
  engine::Ref<engine::Image> _imagePaint;
  engine::Ref<engine::Text> _roundCountPaint;
};

// Registration for the build: the JSON type "PlayerData" and the seven headless icon sprites that
// the asset names. Call before the asset is first loaded.
void RegisterPlayerContent();

}  // namespace game
