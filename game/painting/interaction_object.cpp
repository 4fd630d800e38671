/*
 * Holds the paints an object still needs and fills them one slot at a time. CheckState copies the
 * list entry that matches the offered colour into _paint, PaintObject adds to that copy, and the
 * copy goes back into the list after each step, so progress survives a change of colour.
 * CheckState has to run first, because PaintObject does nothing outside the Painting state.
 * ResourceChange, the harvest event, walks its handler list by index and puts off removals until
 * the outermost raise ends.
 */
#include "game/painting/interaction_object.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/guard.hpp"

namespace game {

InteractionObject::InteractionObject() {
  Painted.Reserve(6);
  PaintedAdd.Reserve(2);
  ResourceMining.Reserve(1);
}

// Tops up the spare blocks until used and spare ones together reach the requested number, so
// Reserve(1) on a new event creates one block. The capacity of _spare set here is also the limit
// Recycle keeps to.
void InteractionObject::ResourceChange::Reserve(size_t handlers) {
  _handlers.reserve(handlers);
  _spare.reserve(handlers);
  while (_handlers.size() + _spare.size() < handlers) _spare.push_back(std::make_shared<Handler>());
}

engine::SubscriptionId InteractionObject::ResourceChange::Subscribe(Handler handler) {
  engine::SubscriptionId id = _nextId++;
  std::shared_ptr<Handler> block;
  if (!_spare.empty()) {
    block = std::move(_spare.back());
    _spare.pop_back();
    *block = std::move(handler);
  } else {
    block = std::make_shared<Handler>(std::move(handler));
  }
  _handlers.push_back({id, std::move(block)});
  return id;
}

void InteractionObject::ResourceChange::Recycle(std::shared_ptr<Handler>& block) {
  // A use count of 1 means that no raise still holds this handler. Clearing a shared block would
  // destroy a function while it runs, so a shared one is merely let go and dies with its last
  // holder.
  if (block != nullptr && block.use_count() == 1 && _spare.size() < _spare.capacity()) {
    *block = nullptr;  // what the handler holds goes now, as it would with the block
    _spare.push_back(std::move(block));
  }
  block.reset();
}

void InteractionObject::ResourceChange::Unsubscribe(engine::SubscriptionId id) {
  for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
    if (it->id == id && !it->removed) {
      if (_raising > 0) {
        // Erasing here would shift the entries that Invoke is stepping through by index.
        it->removed = true;
      } else {
        Recycle(it->handler);
        _handlers.erase(it);
      }
      return;
    }
}

size_t InteractionObject::ResourceChange::Count() const {
  return static_cast<size_t>(std::count_if(_handlers.begin(), _handlers.end(), [](const Entry& e) { return !e.removed; }));
}

bool InteractionObject::ResourceChange::Invoke(int damage) {
  // Handlers added during the raise lie past `count`; removed ones are only marked until it ends.
  const size_t count = _handlers.size();
  ++_raising;
  bool result = false;
  for (size_t i = 0; i < count; ++i) {
    if (_handlers[i].removed) continue;
    auto handler = _handlers[i].handler;  // the list may move under the call
    bool value = false;
    if (!engine::Guarded([&] { value = (*handler)(damage); })) value = false;
    result = value;
  }
  // A handler may raise the event again, so only the outermost raise sweeps the marked entries.
  if (--_raising == 0) {
    for (Entry& e : _handlers)
      if (e.removed) Recycle(e.handler);
    std::erase_if(_handlers, [](const Entry& e) { return e.removed; });
  }
  return result;
}

void InteractionObject::CheckState(ColorType color, float countColor) {
  if (_paints.empty()) return;
  // Set before the search so that an offer without a match, such as exactly 0.1 of the right
  // colour, also ends earlier painting.
  _currentState = State::WaitingPainting;
  for (const PaintData& paint : _paints)
    if (paint.TColor == color && countColor > kMinOffer) {
      _paint = paint;
      _currentState = State::Painting;
    }
}

engine::Renderer& InteractionObject::RequireRenderer() const { return *_renderer.Get(); }

void InteractionObject::WriteFill(size_t slot, float fill) {
  engine::Renderer& renderer = RequireRenderer();
  renderer.GetPropertyBlock(_propertyBlock, slot);
  _propertyBlock.SetFloat(kFillProperty, fill);
  renderer.SetPropertyBlock(_propertyBlock, slot);
}

void InteractionObject::PaintObject(float deltaPaint) {
  if (_currentState != State::Painting) return;
  engine::Renderer& renderer = RequireRenderer();
  const int32_t slotNumber = _paint.NumMaterialFromModel;
  if (slotNumber < 0 || static_cast<size_t>(slotNumber) >= renderer.MaterialCount())
    throw std::out_of_range("Paintable object '" + GetGameObject().Name() + "': material slot " + std::to_string(slotNumber) +
                            " of a required paint is not on its renderer (" + std::to_string(renderer.MaterialCount()) + " slots)");
  const size_t slot = static_cast<size_t>(slotNumber);

  _paint.SetCount(_paint.Count() + deltaPaint);
  PaintedAdd.Invoke(deltaPaint, _paint.TColor);
  if (!IsAlive()) return;  // a handler destroyed the object

  float fill = _paint.MaxPaint > 0 ? std::clamp(_paint.Count() / _paint.MaxPaint, 0.0f, 1.0f) : 0.0f;
  WriteFill(slot, fill);

  // Exact comparison works because SetCount clamps to MaxPaint itself: 9.5 plus 2 with a capacity
  // of 10 stores exactly 10.
  if (_paint.Count() == _paint.MaxPaint) {
    std::erase_if(_paints, [&](const PaintData& p) { return p.NumMaterialFromModel == slotNumber; });
    _currentState = State::WaitingPainting;
    if (_paints.empty()) {
      // The state and list are already final here, and no member is touched after the call, so a
      // handler may set a new state or destroy the object.
      Painted.Invoke();
      return;
    }
  }
  for (PaintData& p : _paints)
    if (p.NumMaterialFromModel == slotNumber) p = _paint;
}

// Raises no event and leaves the state alone, so the caller sets the state.
void InteractionObject::FillAll() {
  engine::Renderer& renderer = RequireRenderer();
  for (size_t slot = 0; slot < renderer.SharedMaterials().size(); ++slot) WriteFill(slot, 1);
  _paints.clear();
}

}  // namespace game
