/*
 * Keeps the carried items in the same order as the slot anchors, so one index names both an item
 * and its place. Adding and removing first drop dead entries, then change the list, re-parent with
 * the world position kept, and refresh the HUD by recounting the list. Re-parenting leaves a local
 * offset, which Tick shrinks frame by frame. Anchors and HUD must be set before the first pick-up:
 * without anchors items are ignored, and without a HUD the refresh throws.
 */
#include "game/production/stack_controller.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

void StackController::SetSpeedAddStack(float unitsPerSecond) {
  // Written as a negated comparison so that NaN is refused too; "unitsPerSecond < 0" would let it
  // through.
  if (!(unitsPerSecond >= 0))
    throw std::invalid_argument("StackController._speedAddStack must be at least 0, got " + std::to_string(unitsPerSecond));
  _speedAddStack = unitsPerSecond;
}

void StackController::SetFakeStack(std::vector<engine::Transform*> anchors) {
  _fakeStack.clear();
  for (engine::Transform* a : anchors) {
    if (a == nullptr) throw std::invalid_argument("StackController._fakeStack: an anchor is null");
    _fakeStack.emplace_back(a);
  }
  _stack.reserve(_fakeStack.size());  // a full stack fits without growing it in play
}

void StackController::Init(ScoreManager& score) { _score = engine::Ref<ScoreManager>(&score); }

engine::Transform& StackController::Anchor(size_t index) const {
  engine::Transform* anchor = _fakeStack[index].TryGet();
  if (anchor == nullptr)
    throw std::logic_error("StackController '" + GetGameObject().Name() + "': slot anchor " + std::to_string(index) + " is gone");
  return *anchor;
}

// An item destroyed while carried (its scene going away) frees its slot instead of holding it.
void StackController::DropDeadItems() {
  // Items are re-parented only when an entry has really gone, so the usual call costs one scan.
  if (std::any_of(_stack.begin(), _stack.end(), [](const engine::Ref<Resource>& r) { return !r; })) {
    std::erase_if(_stack, [](const engine::Ref<Resource>& r) { return !r; });
    UpdateStackPosition();
  }
}

void StackController::AddStack(Resource& resource) {
  // Must precede the capacity test, or a destroyed item would still count as a taken slot.
  DropDeadItems();
  if (_stack.size() >= _fakeStack.size()) return;
  for (const auto& carried : _stack)
    if (carried.TryGet() == &resource) return;  // one item, one slot

  // The size before the insert is the index of the next free slot: with 2 items carried, the new
  // one gets anchor 2. Looking the anchor up first means a missing one throws while the stack is
  // still unchanged.
  engine::Transform& anchor = Anchor(_stack.size());
  _stack.emplace_back(&resource);
  engine::Transform& tr = resource.GetTransform();
  tr.SetParent(&anchor, true);
  tr.SetLocalRotation(engine::Quaternion::Identity());
  resource.Take();

  SoundManager::PlayHaptic(platform::HapticPattern::LightImpact);
  if (_takeResource) {
    // A missing sound player must not leave the HUD behind the stack.
    try {
      SoundManager::PlaySound(_takeResource, false);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
    }
  }
  UpdateUI(resource);
}

Resource* StackController::RemoveStack(ResourceType type) {
  DropDeadItems();
  // Runs from the top down. With Apple, Corn, Apple, Carrot, asking for Apple takes index 2, and
  // Carrot then moves from anchor 3 to anchor 2.
  for (size_t i = _stack.size(); i-- > 0;) {
    Resource* item = _stack[i].TryGet();
    if (item->ResourceType() != type) continue;
    SoundManager::PlayHaptic(platform::HapticPattern::LightImpact);
    // Erased before the two updates below, which read the list for the new indices and the new
    // count.
    _stack.erase(_stack.begin() + static_cast<std::ptrdiff_t>(i));
    item->GetTransform().SetParent(nullptr, true);
    UpdateStackPosition();
    UpdateUI(*item);
    return item;
  }
  return nullptr;
}

void StackController::UpdateStackPosition() {
  for (size_t i = 0; i < _stack.size(); ++i)
    if (Resource* item = _stack[i].TryGet()) item->GetTransform().SetParent(&Anchor(i), true);
}

void StackController::UpdateUI(const Resource& resource) {
  ScoreManager& score = *_score;  // MissingReferenceError before Init or once the HUD is gone
  const int count = CountOf(resource.ResourceType());
  const int bar = GetNum(resource.ResourceType());
  if (count == 0) {
    score.Bar(bar).SetActive(false);
    return;
  }
  score.Bar(bar).SetActive(true);
  score.Counter(bar).SetText(std::to_string(count));
}

int StackController::GetNum(ResourceType resource) {
  switch (resource) {
    case ResourceType::Strawberry: return 0;
    case ResourceType::Apple: return 1;
    case ResourceType::Pumpkin: return 2;
    case ResourceType::Carrot: return 3;
    case ResourceType::Corn: return 4;
    case ResourceType::Diamond: return 5;
    case ResourceType::Blueberry: return 6;
  }
  return 0;
}

void StackController::Tick() {
  const float step = engine::Time::DeltaTime() * _speedAddStack;
  for (const auto& ref : _stack) {
    Resource* item = ref.TryGet();
    if (item == nullptr) continue;
    engine::Transform& tr = item->GetTransform();
    engine::Vector3 local = tr.LocalPosition();
    // Besides saving work, this keeps a zero distance out of the division below.
    if (local.SqrMagnitude() < kInSlotSqr) continue;
    float distance = local.Magnitude();
    // Snapping when the rest is within one step prevents overshoot. At speed 4 and a 0.02 s frame
    // the step is 0.08, so an offset of 0.5 becomes 0.42.
    tr.SetLocalPosition(distance <= step ? engine::Vector3::Zero() : local - local * (step / distance));
  }
}

std::vector<Resource*> StackController::Items() const {
  std::vector<Resource*> out;
  for (const auto& ref : _stack)
    if (Resource* item = ref.TryGet()) out.push_back(item);
  return out;
}

int StackController::CountOf(ResourceType type) const {
  int n = 0;
  for (const auto& ref : _stack)
    if (const Resource* item = ref.TryGet(); item != nullptr && item->ResourceType() == type) ++n;
  return n;
}

}  // namespace game
