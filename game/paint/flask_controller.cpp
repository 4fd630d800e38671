/*
 * Keeps one paint and mirrors it to the flask's renderer, the HUD and the attachment point's
 * scale. Init comes first: without the player data SetPaint, GetPaint, UpdatePaint and
 * DropSuperfluous throw, while Tick does nothing. Refills and drains change `_paint` and then call
 * UpdatePaint, so the display follows the amount. A change of colour hands the old paint to a
 * pooled flask before the new colour is stored.
 */
#include "game/paint/flask_controller.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/paint/flask_resource.hpp"
#include "platform/haptics/haptics.hpp"

namespace game {

void FlaskController::SetPaintData(const PaintData& paint) {
  // The amount goes back in through SetCount so that it is clamped: 12 units with a MaxPaint of 10
  // become 10. Nothing is redrawn here; the new content shows at the next UpdatePaint.
  float count = paint.Count();
  _paint = paint;
  _paint.SetCount(count);  // within the (possibly new) capacity
}

PlayerData& FlaskController::RequireData(const char* caller) const {
  if (_playerData == nullptr)
    throw std::logic_error(fmt::format("FlaskController '{}': {} before Init", GetGameObject().Name(), caller));
  return *_playerData;
}

void FlaskController::Init(std::shared_ptr<PlayerData> playerData) {
  if (playerData == nullptr) throw std::invalid_argument("FlaskController.Init: playerData is null");
  const std::string& name = GetGameObject().Name();
  if (_rendererFlask.TryGet() == nullptr)
    throw std::logic_error(fmt::format("FlaskController '{}': _rendererFlask is not set", name));
  if (_attachmentPointFlask.TryGet() == nullptr)
    throw std::logic_error(fmt::format("FlaskController '{}': _attachmentPointFlask is not set", name));
  _playerData = std::move(playerData);
  // The world scale is read before the local scale is written, because that write changes the
  // world scale as well. SetPaint's pop and Tick's easing both work on this local scale.
  _defaultScaleFlask = _attachmentPointFlask->LossyScale();
  _attachmentPointFlask->SetLocalScale(_defaultScaleFlask);
  _propertyBlock = engine::MaterialPropertyBlock();
  UpdatePaint();
}

float FlaskController::Fill(const PaintData& paint) {
  // Written as a negated test so that a NaN capacity also ends here, before the division. With a
  // capacity of 12, 3 units give 0.25.
  if (!(paint.MaxPaint > 0)) return 0;  // an empty (or nonsensical) capacity shows an empty flask
  return std::clamp(paint.Count() / paint.MaxPaint, 0.0f, 1.0f);
}

void FlaskController::WriteFloat(const char* property, float value) {
  engine::Renderer& renderer = *_rendererFlask;
  renderer.GetPropertyBlock(_propertyBlock);  // keep the other values the renderer's block holds
  _propertyBlock.SetFloat(property, value);
  renderer.SetPropertyBlock(_propertyBlock);
}

void FlaskController::WriteColor(const char* property, engine::Color value) {
  engine::Renderer& renderer = *_rendererFlask;
  // WriteFloat uses the same block, so it is reloaded from the renderer before the colour is
  // changed.
  renderer.GetPropertyBlock(_propertyBlock);
  _propertyBlock.SetColor(property, value);
  renderer.SetPropertyBlock(_propertyBlock);
}

std::string FlaskController::RoundCountText(float count) {
  if (!std::isfinite(count)) return "0";
  double v = static_cast<double>(count);
  double low = std::floor(v);
  double rest = v - low;
  double rounded = low;
  // A half goes up only from an odd `low`: 1.5 becomes 2, while 0.5 stays 0. The remainder is
  // compared with 0 and not 1 because fmod gives -1 for an odd negative `low`.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0)) rounded = low + 1;
  if (rounded == 0) rounded = 0;  // no "-0"
  return fmt::format("{:.0f}", rounded);
}

void FlaskController::UpdatePaint() {
  PlayerData& data = RequireData("UpdatePaint");
  WriteFloat("_Fill", Fill(_paint));
  // The HUD text is optional and skipped when absent, unlike the renderer, which Init insists on.
  if (engine::Text* text = data.RoundCountPaint().TryGet()) text->SetText(RoundCountText(_paint.Count()));
}

float FlaskController::GetPaint(float ratio) {
  if (!(ratio >= 0) || !std::isfinite(ratio))
    throw std::invalid_argument(fmt::format("FlaskController.GetPaint: ratio must be a number of at least 0 (got {})", ratio));
  RequireData("GetPaint");
  float before = _paint.Count();
  if (before == 0) return 0;
  // A ratio of 10 over a 0.02 s frame asks for 0.2 units; with 0.05 left, the caller gets 0.05.
  float step = engine::Time::DeltaTime() * ratio;
  _paint.SetCount(before - step);
  UpdatePaint();
  // What actually left the flask: the last drain gives the remainder, never paint it did not hold.
  return before - _paint.Count();
}

void FlaskController::SetPaint(ColorType color, float value) {
  if (!std::isfinite(value))
    throw std::invalid_argument(fmt::format("FlaskController.SetPaint: value must be a finite number (got {})", value));
  PlayerData& data = RequireData("SetPaint");

  if (color != _paint.TColor) {
    // The throw has to come before the colour and amount are reset, since DropSuperfluous reads
    // the old fill and the old `CColor` from `_paint`. A remainder of 1 unit or less is discarded
    // without a throw.
    if (_paint.Count() > 1) {
      // The throw-away is only a picture of the old paint: when its template is broken the refill
      // still happens (the pad has already handed the paint over).
      try {
        DropSuperfluous();
      } catch (const std::exception& e) {
        engine::Log::Exception(e);
      }
    }
    _paint.TColor = color;
    _paint.SetCount(0);
  }

  _paint.CColor = data.GetColor(color);
  WriteColor("_FirstColor", _paint.CColor);
  if (engine::Image* image = data.ImagePaint().TryGet()) image->SetColor(_paint.CColor);
  _paint.SetCount(_paint.Count() + value);
  // The pop is set as an absolute scale, so refills in quick succession restart it and don't add
  // up.
  _attachmentPointFlask->SetLocalScale(_scale);
  SoundManager::PlayHaptic(platform::HapticPattern::Selection);
  UpdatePaint();
}

void FlaskController::DropSuperfluous() {
  RequireData("DropSuperfluous");
  float fill = Fill(_paint);
  if (!_flaskPrefab.build)
    throw std::logic_error(fmt::format("FlaskController '{}': _flaskPrefab is not set", GetGameObject().Name()));
  engine::GameObject& thrown = PoolManager::GetPool(_flaskPrefab, _attachmentPointFlask->Position());
  auto* resource = thrown.GetComponent<FlaskResource>();
  if (resource == nullptr) {
    // The unusable object goes back to the pool before the exception, so that it isn't left in the
    // scene.
    PoolManager::SetPool(thrown);
    throw std::logic_error(fmt::format("FlaskController '{}': the thrown flask '{}' has no FlaskResource",
                                       GetGameObject().Name(), thrown.Name()));
  }
  resource->Throw(-GetTransform().Forward(), _paint.CColor, fill);
}

void FlaskController::Tick() {
  if (_playerData == nullptr) return;  // not set up yet: no rest scale to ease towards
  engine::Transform& point = *_attachmentPointFlask;
  // A 0.02 s frame gives t = 0.1, which takes a scale of 1.2 to 1.18 for a rest scale of 1. The
  // clamp matters for frames longer than 0.2 s: they land on the rest scale and don't overshoot
  // it.
  float t = std::clamp(engine::Time::DeltaTime() * kPopDecayRate, 0.0f, 1.0f);
  point.SetLocalScale(engine::Vector3::Lerp(point.LocalScale(), _defaultScaleFlask, t));
}

}  // namespace game
