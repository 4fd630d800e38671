/*
 * Shows the paint progress of an object as a window of coloured icons with percentages. OnCreate
 * checks the scene links and builds _paints, _icons and _tmpCounters, in which the same index
 * stands for the same colour; after that, UpdatePaints and DestroyThisController answer the
 * object's events. The trigger callbacks only choose a target scale, while TickLate eases the
 * window towards it and shows or hides it.
 */
#include "game/painting/icons_controller.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_events.hpp"

namespace game {

namespace {

// The cast cuts off the fraction instead of rounding: 2 of 3 gives 66%, and 99.9 of 100 gives 99%.
// A maximum of 0 gives 0% without dividing.
std::string PercentText(float count, float maxPaint) {
  float fill = maxPaint > 0 ? std::clamp(count / maxPaint, 0.0f, 1.0f) : 0.0f;
  return std::to_string(static_cast<int>(fill * 100)) + "%";
}

}  // namespace

// SetupPaintsData merges equal colours, so in _paints the first match is also the only one.
IconsController::Found IconsController::ContainsPaintData(const std::vector<PaintData>& paints, ColorType colorType) {
  for (size_t i = 0; i < paints.size(); ++i)
    if (paints[i].TColor == colorType) return {true, static_cast<int>(i)};
  return {};
}

IconsController::IconsController() {
  // An entry, an icon and a counter for each colour there is: the window fills in play without
  // growing its lists.
  _paints.reserve(kColourCount);
  _icons.reserve(kColourCount);
  _tmpCounters.reserve(kColourCount);
}

void IconsController::SetIcons(std::vector<engine::SpriteRenderer*> icons) {
  _icons.clear();
  for (auto* icon : icons) _icons.emplace_back(icon);
}

void IconsController::OnCreate() {
  const auto who = [this] { return "IconsController '" + GetGameObject().Name() + "'"; };  // for errors only
  _interaction = engine::Ref<InteractionObject>(GetComponentInParent<InteractionObject>(true));
  if (!_interaction) throw std::logic_error(who() + " has no InteractionObject among its parents");
  engine::Transform* window = _iconsWindow.TryGet();
  if (window == nullptr) throw std::logic_error(who() + ": _iconsWindow is not set");
  if (&GetTransform() == window || GetTransform().IsChildOf(*window))
    throw std::logic_error(who() + " must not sit on or under its _iconsWindow, which switches off while it is small");
  _spriteWindow = engine::Ref<engine::SpriteRenderer>(window->GetGameObject().GetComponent<engine::SpriteRenderer>());
  if (!_spriteWindow) throw std::logic_error(who() + ": _iconsWindow '" + window->GetGameObject().Name() + "' has no SpriteRenderer");
  if (_icons.empty() || !_icons[0]) throw std::logic_error(who() + ": _icons needs its first icon");
  if (!_playerData) throw std::logic_error(who() + ": _playerData is not set");
  _camera = engine::Ref<engine::Camera>(engine::Camera::Main());
  // These starting values are recorded before SetupPaintsData, whose first layout resizes the
  // background and can move the first icon. Later layouts are measured from them.
  _targetScale = _defaultScale;
  _defaultSizeSprite = _spriteWindow->size;
  _iconDefaultPos = _icons[0]->GetTransform().LocalPosition();
  SetupPaintsData();
}

void IconsController::SetupPaintsData() {
  // Slots that ask for the same colour become one entry: maximums of 10 and 15 give a single entry
  // with 25.
  for (const PaintData& paint : _interaction->RequiredPaints()) {
    Found f = ContainsPaintData(_paints, paint.TColor);
    if (f.found)
      _paints[static_cast<size_t>(f.index)].MaxPaint += paint.MaxPaint;
    else
      _paints.push_back(paint);
  }
  engine::Transform& window = *_iconsWindow;
  // Each pass adds at most one copy, which is enough to have the next icon ready. With one icon
  // and three colours, pass 0 makes icon 1, pass 1 makes icon 2, and pass 2 only colours. A copy
  // starts with the first icon's colour and gets its own on its pass.
  for (size_t i = 0; i < _paints.size(); ++i) {
    _icons[i]->color = _playerData->GetColor(_paints[i].TColor);
    if (_icons.size() < _paints.size()) {
      engine::GameObject& copy = engine::Instantiate(_icons[0]->GetGameObject(), &window);
      copy.GetTransform().SetLocalEulerAngles({0, 0, 0});
      _icons.emplace_back(copy.GetComponent<engine::SpriteRenderer>());
    }
  }
  // A second pass, run once there is an icon for each entry, so that the counters are added in the
  // order of _paints.
  for (size_t i = 0; i < _paints.size(); ++i) {
    auto* text = _icons[i]->GetGameObject().GetComponentInChildren<engine::Text>(true);
    if (text == nullptr)
      throw std::logic_error("IconsController '" + GetGameObject().Name() + "': icon '" +
                             _icons[i]->GetGameObject().Name() + "' has no Text under it");
    text->SetText("0%");
    _tmpCounters.emplace_back(text);
  }
  ChangeTransformIcons();
  window.SetLocalScale(_defaultScale);
}

void IconsController::OnActivated() {
  CachedBehaviour::OnActivated();
  if (auto* obj = _interaction.TryGet()) {
    // The handlers hold `this`, so OnDeactivated must take them off again. As 0 means not
    // subscribed, a repeated activation does not count the same paint twice.
    if (_paintedId == 0) _paintedId = obj->Painted.Subscribe([this] { DestroyThisController(); });
    if (_paintedAddId == 0)
      _paintedAddId = obj->PaintedAdd.Subscribe([this](float delta, ColorType color) { UpdatePaints(delta, color); });
  }
}

void IconsController::OnDeactivated() {
  CachedBehaviour::OnDeactivated();
  // The paintable object may already be gone; then only the ids are cleared.
  if (auto* obj = _interaction.TryGet()) {
    obj->Painted.Unsubscribe(_paintedId);
    obj->PaintedAdd.Unsubscribe(_paintedAddId);
  }
  _paintedId = _paintedAddId = 0;
}

void IconsController::UpdatePaints(float delta, ColorType colorType) {
  Found f = ContainsPaintData(_paints, colorType);
  // Paint of a colour that is not listed, or whose entry was removed as complete, changes nothing.
  if (!f.found) return;
  auto i = static_cast<size_t>(f.index);
  _tempPaint = _paints[i];
  _tempPaint.SetCount(_tempPaint.Count() + delta);
  _tmpCounters[i]->SetText(PercentText(_tempPaint.Count(), _tempPaint.MaxPaint));
  if (_tempPaint.Count() != _tempPaint.MaxPaint) {
    _paints[i] = _tempPaint;
    return;
  }
  // All three lists must lose the same index, or later paint would be written to another colour's
  // counter. When entry 1 of 0, 1, 2 is complete, entry 2 moves to index 1 in each list. The icon
  // is switched off, not destroyed.
  _paints.erase(_paints.begin() + f.index);
  if (auto* icon = _icons[i].TryGet()) icon->GetGameObject().SetActive(false);
  _icons.erase(_icons.begin() + f.index);
  _tmpCounters.erase(_tmpCounters.begin() + f.index);
  ChangeTransformIcons();
}

void IconsController::DestroyThisController() {
  engine::GameObject& own = GetGameObject();
  InteractionObject* obj = _interaction.TryGet();
  // The controller's own name stands in when the paintable object is gone.
  GameEvents::WritePlain("IconsRemoved", {{"object", obj != nullptr ? obj->GetGameObject().Name() : own.Name()}});
  if (obj != nullptr && &obj->GetGameObject() == &own) {
    // On the paintable object itself: removing the object would take the painted object with it, so
    // only the window and this controller go.
    if (auto* window = _iconsWindow.TryGet(); window != nullptr && &window->GetGameObject() != &own)
      engine::Destroy(window->GetGameObject());
    engine::Destroy(*this);
    return;
  }
  engine::Destroy(own);
}

void IconsController::ChangeTransformIcons() {
  const size_t n = _paints.size();
  // The test for n > 0 keeps the unsigned n - 1 from wrapping round when no colour is left. The
  // height starts from the recorded default, not the present size, so repeated layouts do not add
  // up: 3 icons add 4.8.
  _spriteWindow->size = {_defaultSizeSprite.x, _defaultSizeSprite.y + static_cast<float>(n > 0 ? n - 1 : 0) * kWindowGrowth};
  // A single icon returns to its place from the editor, which need not be the centre of the
  // column.
  if (n == 1) {
    _icons[0]->GetTransform().SetLocalPosition(_iconDefaultPos);
  } else if (n >= 2) {
    // With 4 icons, half = 2 and b = 1.1 give heights -3.3, -1.1, 1.1 and 3.3; with 3 icons, half
    // = 1 and b = 0 give -2.2, 0 and 2.2. The index is cast to int below because half - i can be
    // negative.
    const float b = n % 2 == 0 ? kIconSpacing / 2 : 0.0f;
    const int half = static_cast<int>(n / 2);
    for (size_t i = 0; i < n && i < _icons.size(); ++i)
      _icons[i]->GetTransform().SetLocalPosition(
          {_iconDefaultPos.x, b + static_cast<float>(half - static_cast<int>(i)) * -kIconSpacing, 0});
  }
}

// Only the target changes here, so leaving halfway through the growth turns the window back from
// its present scale without a jump. Objects on layers outside the mask have no effect.
void IconsController::OnTriggerEntered(engine::Collider& other) {
  if (_layerMask.Contains(other.GetGameObject().Layer())) _targetScale = _activeScale;
}

void IconsController::OnTriggerExited(engine::Collider& other) {
  if (_layerMask.Contains(other.GetGameObject().Layer())) _targetScale = _defaultScale;
}

void IconsController::TickLate() {
  engine::Transform* window = _iconsWindow.TryGet();
  if (window == nullptr) return;
  // Decided from the scale reached in the last frame, before this frame's step. A hidden window is
  // still eased below, so it can grow back to 0.01 and show again.
  window->GetGameObject().SetActive(window->LocalScale().x >= kVisibleScale);
  // A level may make its camera after its objects: look again until there is one.
  if (!_camera) _camera = engine::Ref<engine::Camera>(engine::Camera::Main());
  if (auto* camera = _camera.TryGet()) window->LookAt(camera->GetTransform());
  // Each frame closes a share of the gap that is left: 0.1 of it for a 0.02 s frame. From 0.2 s
  // on, the clamp holds the share at 1, so a long frame lands on the target instead of passing it.
  float t = std::clamp(engine::Time::DeltaTime() * kScaleEaseRate, 0.0f, 1.0f);
  window->SetLocalScale(engine::Vector3::Lerp(window->LocalScale(), _targetScale, t));
}

}  // namespace game
