#pragma once
// IconsController: the paint-progress window above a paintable object. One coloured icon per colour
// the object still needs (merged over its material slots) with the percentage painted under it; the
// window faces the main camera, eases to its active scale while the player is inside its trigger and
// back to its default scale when the player leaves, loses an icon when that colour is complete, and
// removes itself when the object is painted (at once for an object restored painted from the save).
//
// Scene set-up: on an object at or below the paintable object (InteractionObject among the parents),
// with a trigger collider; `_iconsWindow` is the background sprite with the editor's first icon (a
// SpriteRenderer with a Text somewhere under it) as a child. Extra icons are copies of the first one.
// Progress comes only through the object's PaintedAdd and Painted events. Main thread only.
//
//   Layout, n icons: background height = default + (n - 1) * 2.4; icon i at y = b + (n/2 - i) * -2.2
//   (b = 0 for odd n, 1.1 for even n): a column 2.2 apart centred on 0, icon 0 lowest.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/painting/interaction_object.hpp"
#include "game/player/paint_data.hpp"
#include "game/player/player_data.hpp"

namespace game {

class IconsController : public CachedBehaviour, public ITickLate {
 public:
  static constexpr float kIconSpacing = 2.2f;      // between icon centres, window units
  static constexpr float kWindowGrowth = 2.4f;     // extra background height per extra icon
  static constexpr float kScaleEaseRate = 5;       // per second
  static constexpr float kVisibleScale = 0.01f;    // the window shows from this local scale x on
  static constexpr size_t kColourCount = 7;        // the colours an object can ask for

  IconsController();

  struct Found {
    bool found = false;
    int index = -1;
  };
  // The first entry of that colour and its index, or {false, -1}.
  static Found ContainsPaintData(const std::vector<PaintData>& paints, ColorType colorType);

  void TickLate() override;

  // PaintedAdd handler: the colour's entry gains `delta`; a complete colour loses its icon.
  void UpdatePaints(float delta, ColorType colorType);
  // Painted handler: removes the window's own object with everything under it.
  void DestroyThisController();
  // Sizes the background for the entries left and lays the icons out in a column.
  void ChangeTransformIcons();

  // Editor values (before the component is added to an active object).
  void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }
  void SetIconsWindow(engine::Transform* window) { _iconsWindow = engine::Ref<engine::Transform>(window); }
  void SetActiveScale(engine::Vector3 scale) { _activeScale = scale; }
  void SetDefaultScale(engine::Vector3 scale) { _defaultScale = scale; }
  void SetIcons(std::vector<engine::SpriteRenderer*> icons);
  void SetPlayerData(std::shared_ptr<PlayerData> data) { _playerData = std::move(data); }

  // Run-time state (inspection and tests).
  const std::vector<PaintData>& Paints() const { return _paints; }
  const std::vector<engine::Ref<engine::SpriteRenderer>>& Icons() const { return _icons; }
  const std::vector<engine::Ref<engine::Text>>& Counters() const { return _tmpCounters; }
  engine::Vector3 TargetScale() const { return _targetScale; }
  engine::Vector2 DefaultSizeSprite() const { return _defaultSizeSprite; }
  engine::Ref<engine::Transform> IconsWindow() const { return _iconsWindow; }
  engine::Ref<InteractionObject> Interaction() const { return _interaction; }

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;

 private:
  // Builds the entries, icons and counters from the object's required paints (once, at creation).
  void SetupPaintsData();

  engine::LayerMask _layerMask = engine::LayerMask::Everything();
  engine::Ref<engine::Transform> _iconsWindow;
  engine::Vector3 _activeScale = engine::Vector3::One();
  engine::Vector3 _defaultScale = engine::Vector3::One();
  std::vector<engine::Ref<engine::SpriteRenderer>> _icons;
  std::shared_ptr<PlayerData> _playerData;
  PaintData _tempPaint;
  engine::Vector2 _defaultSizeSprite{1, 1};
  std::vector<PaintData> _paints;
  std::vector<engine::Ref<engine::Text>> _tmpCounters;
  engine::Ref<engine::SpriteRenderer> _spriteWindow;
  engine::Ref<InteractionObject> _interaction;
  engine::Ref<engine::Camera> _camera;
  engine::Vector3 _targetScale = engine::Vector3::One();
  engine::Vector3 _iconDefaultPos{};
  engine::SubscriptionId _paintedId = 0, _paintedAddId = 0;
};

}  // namespace game
