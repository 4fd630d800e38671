#pragma once
// FlaskController: the player's paint flask (on the player; ticked by UpdateManager).
//
// It holds one paint (`PaintData`: colour, amount 0..MaxPaint, display colour). Factory pads and the
// level start fill it with `SetPaint` (a new colour empties it first, throwing the old paint away as
// a FlaskResource when more than one unit was left); the player and the mixing pad drain it with
// `GetPaint`. Its level shows on the flask renderer's "_Fill" (0..1) and liquid colour "_FirstColor",
// written through one reused property block, and on the HUD of the player data (`ImagePaint` colour,
// `RoundCountPaint` the amount as a whole number, halves to even). Each refill pops the attachment
// point to `_scale`; Tick eases it back to its rest scale at rate 5 per second.
//
// Set-up: the editor values (SetPaintData for the capacity, SetRendererFlask, SetAttachmentPointFlask,
// SetFlaskPrefab, SetScale) and then Init(playerData) from the player's set-up. Main thread only.
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/core/pool_manager.hpp"
#include "game/player/paint_data.hpp"
#include "game/player/player_data.hpp"

namespace game {

class FlaskController : public CachedBehaviour, public ITick {
 public:
  static constexpr float kPopDecayRate = 5;  // per second: the share of the pop undone per second

  // Stores the data, takes the attachment point's world scale as its rest scale (and sets it as its
  // local scale), and shows the content. Throws std::invalid_argument for null data and
  // std::logic_error, naming the object and field, when the renderer or attachment point is not set.
  void Init(std::shared_ptr<PlayerData> playerData);
  bool IsInitialized() const { return _playerData != nullptr; }

  // A copy of the content.
  PaintData Paint() const { return _paint; }

  // Adds `value` units of `color` (clamped to 0..MaxPaint); a colour other than the current one
  // empties the flask first (DropSuperfluous when more than 1 unit was left). Always: display colour
  // from the player data, "_FirstColor" and the HUD swatch, the pop, the selection haptic (when
  // vibration is on), UpdatePaint. Throws std::logic_error before Init, std::invalid_argument for a
  // non-finite value (nothing changes then).
  void SetPaint(ColorType color, float value);

  // Drains frame time × ratio units and returns what left the flask: the whole step, or what was
  // left when that was less (0 from an empty flask, which changes nothing). ratio: units per second,
  // at least 0 (std::invalid_argument otherwise).
  float GetPaint(float ratio);

  // "_Fill" = Count / MaxPaint (0..1; 0 when MaxPaint is 0) and the HUD amount text.
  void UpdatePaint();
  // Throws the current paint away: a FlaskResource from the pool at the attachment point, thrown
  // backwards (against the player's forward) with the display colour and the fill.
  void DropSuperfluous();
  // Eases the attachment point's local scale back to its rest scale; nothing before Init.
  void Tick() override;

  // The HUD amount text: the nearest whole number, halves to the even one ("2" for 2.5, "4" for 3.5).
  static std::string RoundCountText(float count);

  // Editor values.
  // The content's capacity, colour and display colour (the amount is clamped to the capacity).
  void SetPaintData(const PaintData& paint);
  void SetRendererFlask(engine::Renderer* renderer) { _rendererFlask = engine::Ref<engine::Renderer>(renderer); }
  void SetFlaskPrefab(engine::Prefab prefab) {
    PoolManager::Reserve(prefab);  // its pool's list is made with the level
    _flaskPrefab = std::move(prefab);
  }
  void SetAttachmentPointFlask(engine::Transform* point) { _attachmentPointFlask = engine::Ref<engine::Transform>(point); }
  void SetScale(engine::Vector3 scale) { _scale = scale; }
  engine::Vector3 Scale() const { return _scale; }
  engine::Vector3 DefaultScaleFlask() const { return _defaultScaleFlask; }
  const std::shared_ptr<PlayerData>& Data() const { return _playerData; }

 private:
  PlayerData& RequireData(const char* caller) const;
  static float Fill(const PaintData& paint);
  void WriteFloat(const char* property, float value);
  void WriteColor(const char* property, engine::Color value);

  PaintData _paint;
  engine::Ref<engine::Renderer> _rendererFlask;
  engine::Prefab _flaskPrefab;  // the thrown-away flask, with a FlaskResource
  engine::Ref<engine::Transform> _attachmentPointFlask;
  engine::Vector3 _scale{1.2f, 1.2f, 1.2f};  // the pop of each refill
  engine::Vector3 _defaultScaleFlask = engine::Vector3::One();
  engine::MaterialPropertyBlock _propertyBlock;  // reused for every write
  std::shared_ptr<PlayerData> _playerData;
};

}  // namespace game
