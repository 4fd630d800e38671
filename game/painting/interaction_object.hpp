#pragma once
// InteractionObject: the abstract paintable object. Its renderer's material slots each need an amount
// of paint of one colour (the required paints); the player offers the colour and amount of its flask
// (CheckState) and, while the object accepts it, pours paint into the current slot once per frame
// (PaintObject). Each slot shows its progress through the float shader property "_Fill" (0..1),
// written per slot through one reusable property block. When the last slot is full, `Painted` is raised.
//
//   obj.CheckState(ColorType::Red, flask.Count);
//   if (obj.CurrentState() == InteractionObject::State::Painting) obj.PaintObject(drawn);
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "game/player/paint_data.hpp"

namespace game {

class InteractionObject : public engine::Component {
 public:
  // The events keep room for the handlers a paintable object has (its own, its icons', its zone's,
  // the level's), taken as the level is built.
  InteractionObject();

  enum class State : int32_t {
    WaitingPainting = 0,  // still needs paint, but not of the colour on offer
    Painting = 1,         // accepts the colour on offer; CurrentPaint is the slot being painted
    Production = 2,       // painted; items are growing, or the object yields none
    Collecting = 3,       // painted; grown items wait to be harvested
  };

  // A harvest hit with its power; the raise returns the last handler's result (false with none).
  // Handlers run in the order they were added; one added during a raise is first called by the next
  // raise, one removed during a raise is not called again. A handler that throws is logged and
  // counts as false.
  class ResourceChange {
   public:
    using Handler = std::function<bool(int damage)>;
    // Room for `handlers` subscriptions in all, kept for the next one after an unsubscription (as
    // engine::Event's Reserve).
    void Reserve(size_t handlers);
    engine::SubscriptionId Subscribe(Handler handler);
    void Unsubscribe(engine::SubscriptionId id);
    size_t Count() const;
    bool Invoke(int damage);

   private:
    struct Entry {
      engine::SubscriptionId id;
      std::shared_ptr<Handler> handler;
      bool removed = false;  // unsubscribed during a raise; erased when the raise ends
    };
    void Recycle(std::shared_ptr<Handler>& block);
    std::vector<Entry> _handlers;  // walked in place by a raise, never copied
    std::vector<std::shared_ptr<Handler>> _spare;  // blocks held by no one, for the next subscriptions
    engine::SubscriptionId _nextId = 1;
    int _raising = 0;
  };
  using PaintedEvent = engine::Event<>;
  using PaintFilling = engine::Event<float /*delta*/, ColorType /*colorType*/>;

  static constexpr std::string_view kFillProperty = "_Fill";
  // A flask must hold more than this for the object to accept its colour.
  static constexpr float kMinOffer = 0.1f;

  // Raised when the last required paint is complete.
  PaintedEvent Painted;
  // Raised by the player's harvest hit; true when the hit took the last item.
  ResourceChange ResourceMining;
  // Raised on every paint step with the amount applied and its colour.
  PaintFilling PaintedAdd;

  // Offers the flask's colour and amount. With required paints left the state becomes
  // WaitingPainting, or Painting when a required paint has this colour and countColor > 0.1 (the last
  // such entry in the list wins). A painted object keeps its state.
  void CheckState(ColorType color, float countColor);
  // Adds the amount to the current slot (clamped to 0..MaxPaint), raises PaintedAdd and writes the
  // slot's "_Fill". A full slot leaves the list and returns the object to WaitingPainting; the last
  // one raises Painted. Only a Painting object takes paint: in any other state the call does nothing
  // (so a painted object is never painted, nor reported painted, twice). A slot the renderer lacks
  // throws std::out_of_range naming the object, before anything changes; no renderer throws
  // engine::MissingReferenceError.
  void PaintObject(float deltaPaint);

  State CurrentState() const { return _currentState; }
  // A copy of the required paints left (completed ones have left; empty means painted).
  std::vector<PaintData> Paints() const { return _paints; }
  const std::vector<PaintData>& RequiredPaints() const { return _paints; }  // the same, without a copy
  // The required paint being applied now (a copy; meaningful while Painting).
  const PaintData& CurrentPaint() const { return _paint; }
  bool IsPainted() const { return _paints.empty(); }

  // Called when the object's zone opens (just after it activated the object).
  virtual void EnableObject(float delay) = 0;

  // Editor data.
  void SetPaints(std::vector<PaintData> paints) { _paints = std::move(paints); }
  void SetRenderer(engine::Renderer* renderer) { _renderer = engine::Ref<engine::Renderer>(renderer); }
  engine::Ref<engine::Renderer> GetRenderer() const { return _renderer; }
  void SetAudioClip(std::shared_ptr<engine::AudioClip> clip) { _audioClip = std::move(clip); }
  const std::shared_ptr<engine::AudioClip>& GetAudioClip() const { return _audioClip; }

 protected:
  void SetState(State state) { _currentState = state; }
  // The renderer; engine::MissingReferenceError when unset or destroyed.
  engine::Renderer& RequireRenderer() const;
  // Writes "_Fill" of one slot through the scratch block, keeping the slot's other values.
  void WriteFill(size_t slot, float fill);
  // Every slot of the renderer's shared materials full; the required paints cleared.
  void FillAll();

  std::vector<PaintData> _paints;
  engine::Ref<engine::Renderer> _renderer;
  std::shared_ptr<engine::AudioClip> _audioClip;
  engine::MaterialPropertyBlock _propertyBlock;  // scratch, reused for every write
  PaintData _paint;
  State _currentState = State::WaitingPainting;
};

}  // namespace game
