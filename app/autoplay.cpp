#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/render/screen.hpp"
#include "platform/ads/iron_source.hpp"
#include "platform/events/event_log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/button_ads_factory.hpp"
#include "game/character/player_controller.hpp"
#include "game/factories/factory_mixed.hpp"
#include "game/factories/factory_pads.hpp"
#include "game/factories/factory_production.hpp"
#include "game/level/game_state.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/painting/drawing_object.hpp"
#include "game/production/resource.hpp"
#include "game/production/stack_controller.hpp"
#include "game/zones/window_buy_tile.hpp"

namespace app {

using engine::Vector3;

namespace {

constexpr float kStickRadius = 150;       // pixels: the joystick's default reach, a full push
constexpr float kStuckSeconds = 1.5f;     // no progress for this long: take a detour
constexpr float kDetourSeconds = 0.6f;
constexpr float kMinPaint = 0.1f;         // a flask at or below this paints nothing
constexpr float kLowStore = 2;            // a mixing factory's input store this low wants pouring
constexpr double kCompleteScreenSeconds = 1.5;  // the level-complete screen is looked at this long
constexpr float kStandSlack = 0.5f;       // standing at a goal, it may move this much further off
constexpr float kSurfaceReach = 1.2f;     // from an object's surface: well inside the character's search (1.6 m)

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How far the character at `at` is from an object: to its solid collider's surface when it has one.
float Gap(Vector3 at, Vector3 position, const engine::Collider* surface) {
  if (surface == nullptr || !surface->IsActiveAndEnabled()) return FlatDistance(at, position);
  return FlatDistance(at, surface->ClosestPoint({at.x, surface->GetBounds().Center().y, at.z}));
}


bool Live(const engine::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }

bool Carries(game::PlayerController& p, game::ResourceType type) { return p.Stack().CountOf(type) > 0; }

}  // namespace

// What the player reads of the level, kept in creation order as components are added and destroyed
// (the world tells it), so that a frame's choice walks short typed lists in place of every component.
class Autoplay::Known final : public engine::ILifecycleListener {
 public:
  explicit Known(engine::World& world) : _world(world.Id()) {
    Each([]<class T>(std::vector<T*>& v) { v.reserve(kListRoom); });  // a level's items come and go in play
    for (engine::Component* c : world.ComponentsInCreationOrder())
      if (c != nullptr && c->IsAlive()) OnComponentAdded(*c);
    world.AddLifecycleListener(this);
  }
  ~Known() override {
    if (engine::World* world = engine::World::Find(_world)) world->RemoveLifecycleListener(this);
  }
  Known(const Known&) = delete;
  Known& operator=(const Known&) = delete;

  template <class T>
  const std::vector<T*>& Of() const {
    return std::get<std::vector<T*>>(_lists);
  }
  // The first of type T on an active object, as FindFirstObjectOfType finds it.
  template <class T>
  T* First() const {
    for (T* t : Of<T>())
      if (t->GetGameObject().ActiveInHierarchy()) return t;
    return nullptr;
  }

  void OnComponentAdded(engine::Component& c) override {
    Each([&]<class T>(std::vector<T*>& v) {
      if (auto* t = dynamic_cast<T*>(&c)) v.push_back(t);
    });
  }
  void OnHostDestroyed(engine::Component& c) override {
    Each([&]<class T>(std::vector<T*>& v) {
      if (auto* t = dynamic_cast<T*>(&c))
        if (auto it = std::find(v.rbegin(), v.rend(), t); it != v.rend()) v.erase(std::next(it).base());
    });
  }
  void OnHostDeactivated(engine::Component&) override {}

 private:
  template <class Fn>
  void Each(Fn fn) {
    std::apply([&](auto&... v) { (fn(v), ...); }, _lists);
  }

  static constexpr size_t kListRoom = 256;
  engine::WorldId _world;  // told about its components while it lives
  std::tuple<std::vector<game::GameState*>, std::vector<game::JoystickVirtual*>, std::vector<game::InteractionObject*>,
             std::vector<game::DrawingObject*>, std::vector<game::Resource*>, std::vector<game::WindowBuyTile*>,
             std::vector<game::ButtonAdsFactory*>, std::vector<game::FactoryMixed*>, std::vector<game::SetFactoryResource*>,
             std::vector<game::SetFactoryPaint*>, std::vector<game::GetFactoryPaint*>>
      _lists;
};

namespace {

// Live components of type T, in creation order.
template <class T, class Fn>
void ForEach(const Autoplay::Known& known, Fn fn) {
  for (T* t : known.Of<T>()) fn(*t);
}

using ColourSet = uint32_t;  // bit per ColorType
constexpr ColourSet Bit(game::ColorType c) { return 1u << static_cast<unsigned>(c); }
bool Has(ColourSet set, game::ColorType c) { return (set & Bit(c)) != 0; }

// Colours some unpainted object in view still needs, and the colours the factories need poured in to
// make them.
ColourSet NeededColours(const Autoplay::Known& known) {
  ColourSet needed = 0;
  ForEach<game::InteractionObject>(known, [&](game::InteractionObject& o) {
    if (!o.GetGameObject().ActiveInHierarchy() || o.IsPainted()) return;
    for (const auto& p : o.RequiredPaints())
      if (p.Count() < p.MaxPaint) needed |= Bit(p.TColor);
  });
  ForEach<game::FactoryMixed>(known, [&](game::FactoryMixed& m) {
    if (!m.GetGameObject().ActiveInHierarchy()) return;
    // Its take pad hands out whole portions: until one is there, it needs its inputs.
    if (Has(needed, m.ColorOutput().ColorType) && m.ColorOutput().Count() < m.SpeedRefillPlayer()) {
      if (m.ResourcePaintFirst() < kLowStore) needed |= Bit(m.InputColorType()[0]);
      if (m.ResourcePaintSecond() < kLowStore) needed |= Bit(m.InputColorType()[1]);
    }
  });
  return needed;
}

// Resource kinds worth carrying: the price of an open window, the input of a factory that makes a
// needed colour. Anything else would only fill the stack.
uint32_t UsefulResources(const Autoplay::Known& known, ColourSet needed) {
  uint32_t kinds = 0;
  ForEach<game::WindowBuyTile>(known, [&](game::WindowBuyTile& w) {
    if (w.GetGameObject().ActiveInHierarchy() && !w.IsOpened() && w.Price() > 0)
      kinds |= 1u << static_cast<unsigned>(w.GetResourceType());
  });
  ForEach<game::SetFactoryResource>(known, [&](game::SetFactoryResource& p) {
    auto* f = p.Factory();
    if (!p.GetGameObject().ActiveInHierarchy() || f == nullptr) return;
    for (const auto& out : f->ColorOutput())
      if (Has(needed, out.ColorType)) kinds |= 1u << static_cast<unsigned>(f->ResourceInput());
  });
  return kinds;
}
bool Useful(uint32_t kinds, game::ResourceType type) { return (kinds & (1u << static_cast<unsigned>(type))) != 0; }

// The kind an object grows: that of the first item it holds.
std::optional<game::ResourceType> Grows(const game::DrawingObject& o) {
  for (const auto& item : o.Resources())
    if (auto* g = item.TryGet())
      if (auto* r = g->GetComponent<game::Resource>()) return r->ResourceType();
  return std::nullopt;
}

float PaintAvailable(game::FactoryBase* f, game::ColorType colour) {
  if (auto* p = dynamic_cast<game::FactoryProduction*>(f)) {
    for (const auto& out : p->ColorOutput())
      if (out.ColorType == colour) return out.Count();
  } else if (auto* m = dynamic_cast<game::FactoryMixed*>(f)) {
    if (m->ColorOutput().ColorType == colour) return m->ColorOutput().Count();
  }
  return 0;
}

template <class T, class Score>
T* Nearest(const Autoplay::Known& known, Vector3 from, Score ok) {
  T* best = nullptr;
  float bestDistance = 1e9f;
  ForEach<T>(known, [&](T& c) {
    if (!c.GetGameObject().ActiveInHierarchy() || !ok(c)) return;
    float d = FlatDistance(from, c.GetTransform().Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &c;
    }
  });
  return best;
}

// The rewarded-video pad whose offer is on the screen, if any.
game::ButtonAdsFactory* OfferUp(const Autoplay::Known& known) {
  game::ButtonAdsFactory* up = nullptr;
  ForEach<game::ButtonAdsFactory>(known, [&](game::ButtonAdsFactory& p) {
    if (up == nullptr && p.CurrentState() == game::ButtonAdsFactory::State::ShowingAds && p.OfferShown()) up = &p;
  });
  return up;
}

// An offer's button: the Button on the object of that name under the offer ("ButtonShow", "ButtonClose").
engine::Button* OfferButton(const engine::Transform& t, std::string_view name) {
  if (t.GetGameObject().Name() == name)
    if (auto* b = t.GetGameObject().GetComponent<engine::Button>()) return b;
  for (const engine::Transform* child : t.Children())
    if (auto* b = OfferButton(*child, name)) return b;
  return nullptr;
}

}  // namespace

Autoplay::Autoplay(uint32_t seed) : _rng(seed == 0 ? 0x9e3779b9u : seed) {}
Autoplay::~Autoplay() { Detach(); }

void Autoplay::Attach(engine::World& world) {
  Detach();
  _world = world.Id();
  _known = std::make_unique<Known>(world);
  _hook = world.AddPhaseHook(engine::FramePhase::EndOfFrame, [this] { Think(); });
}

void Autoplay::Detach() {
  if (engine::World* world = engine::World::Find(_world)) {
    EndOffer();
    world->RemovePhaseHook(_hook);
  }
  _known.reset();
  _ads = nullptr;  // objects of a world that has ended are not touched: only forgotten
  _openedId = 0;
  _offerPad = nullptr;
  _world = 0;
}

// An offer is up: tap its show button once, then wait while the video plays (the pad takes its close).
// Until taps reach buttons in every build, a tap that opened no video within half a second is followed
// by pressing the button itself.
void Autoplay::WatchOffer(game::ButtonAdsFactory& pad) {
  if (_offerPad != &pad) {
    EndOffer();
    _offerPad = &pad;
    _offerFrames = 0;
    _videoOpened = false;
    _ads = &platform::IronSource::Get();
    _offerCanvas = pad.Canvas();
    _offerPadRef = engine::Ref<game::ButtonAdsFactory>(&pad);
    _openedId = _ads->RewardedVideoAdOpened.Subscribe([this] { _videoOpened = true; });
    // A video that fails to show leaves the offer up: a person closes it, and so does the bot.
    // The pad is then left alone: its videos do not show today.
    _failedId = _ads->RewardedVideoAdShowFailed.Subscribe([this](const platform::IronSourceError&) {
      _failedOffer = _offerCanvas;
      _closeFrames = 0;
      std::erase_if(_failedPads, [](const auto& f) { return !f; });  // pads of levels gone
      _failedPads.push_back(_offerPadRef);
    });
    _goalVerb = "watch";
    _goalTarget = &pad;
    _goalName.assign("watch ").append(pad.GetGameObject().Name());  // keeps its room
  }
  if (_videoOpened) return;
  engine::GameObject* offer = pad.Canvas().TryGet();
  engine::Button* show = offer != nullptr ? OfferButton(offer->GetTransform(), "ButtonShow") : nullptr;
  if (show == nullptr) return;
  const engine::Vector2 centre = engine::UiScreenCenter(show->GetGameObject()).value_or(engine::Vector2{});
  if (_offerFrames == 0) {
    Tap({centre.x, centre.y});
    if (platform::EventLog::IsOpen()) platform::EventLog::Write("autoplay", "Tap", {{"x", centre.x}, {"y", centre.y}, {"offer", pad.GetGameObject().Name()}});
  } else if (_offerFrames == 30) {
    show->Click();
    if (platform::EventLog::IsOpen()) platform::EventLog::Write("autoplay", "Press", {{"button", "ButtonShow"}, {"offer", pad.GetGameObject().Name()}});
  }
  ++_offerFrames;
}

// The offer whose video failed is still up: tap its close button (X), pressing it as with the show button
// when the tap did not take; the pad then waits its cooldown.
bool Autoplay::CloseFailedOffer() {
  engine::GameObject* offer = _failedOffer.TryGet();
  engine::Button* close = offer != nullptr && offer->ActiveInHierarchy() ? OfferButton(offer->GetTransform(), "ButtonClose") : nullptr;
  if (close == nullptr) {
    _failedOffer = {};
    return false;
  }
  Release();
  if (_closeFrames == 0) {
    const engine::Vector2 centre = engine::UiScreenCenter(close->GetGameObject()).value_or(engine::Vector2{});
    Tap({centre.x, centre.y});
    if (platform::EventLog::IsOpen()) platform::EventLog::Write("autoplay", "Tap", {{"x", centre.x}, {"y", centre.y}, {"close", offer->Name()}});
  } else if (_closeFrames == 30) {
    close->Click();
    if (platform::EventLog::IsOpen()) platform::EventLog::Write("autoplay", "Press", {{"button", "ButtonClose"}, {"close", offer->Name()}});
  }
  ++_closeFrames;
  return true;
}

void Autoplay::EndOffer() {
  if (_ads != nullptr && _openedId != 0) _ads->RewardedVideoAdOpened.Unsubscribe(_openedId);
  if (_ads != nullptr && _failedId != 0) _ads->RewardedVideoAdShowFailed.Unsubscribe(_failedId);
  _ads = nullptr;
  _openedId = _failedId = 0;
  _offerPad = nullptr;
}

float Autoplay::NextUnit() {
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  return static_cast<float>(_rng % 10000u) / 10000.0f;
}

void Autoplay::Think() {
  if (_tapUp) {
    engine::Input::InjectPointerUp(*_tapUp);
    _tapUp.reset();
    return;
  }
  auto* state = _known->First<game::GameState>();
  if (state == nullptr) {
    Release();
    _completeSeen = false;
    return;
  }
  if (state->IsLevelCompleteShown()) {
    Release();
    // Tap the button where it is on the screen, once per level, after looking at the screen a while
    // as a person would; tap again if it did not take.
    auto* button = state->_buttonLevelCompleted.TryGet();
    const double now = engine::Time::CurrentTime();
    if (!_completeSeen) {
      _completeSeen = true;
      _completeSeenAt = now;
    }
    if (button != nullptr && !state->IsLevelCompleteAccepted() && Live(button)) {
      if (now - _completeSeenAt < kCompleteScreenSeconds) return;
      if (_tapFrames > 0) {
        --_tapFrames;
        return;
      }
      const engine::Vector2 centre = engine::UiScreenCenter(button->GetGameObject()).value_or(engine::Vector2{});
      Tap({centre.x, centre.y});
      _tapFrames = 120;  // try again after 2 s if the tap did not take
      _goalVerb = "tap";
      _goalTarget = button;
      _goalName = "tap level complete";
      if (platform::EventLog::IsOpen())
        platform::EventLog::Write("autoplay", "Tap", {{"x", centre.x}, {"y", centre.y}, {"level", state->NumberLevel()}});
    }
    return;
  }
  _completeSeen = false;
  game::PlayerController* player = state->Player();
  if (player == nullptr || !Live(player)) {
    Release();
    return;
  }
  if (CloseFailedOffer()) return;
  if (game::ButtonAdsFactory* pad = OfferUp(*_known)) {
    Release();
    WatchOffer(*pad);
    return;
  }
  if (_offerPad != nullptr) {
    // The spent pad's offer stays on the screen until the pad goes (0.1 s): a press there would land
    // on the offer, not on the joystick, so wait a moment before walking on.
    EndOffer();
    _afterOfferFrames = 15;
  }
  if (_afterOfferFrames > 0) {
    --_afterOfferFrames;
    return;
  }
  // While the character paints or harvests it holds still, even when what it works on (an animal)
  // walks on: the work ends by itself, and walking would break it off.
  const auto working = player->CurrentState();
  if (working == game::PlayerController::States::Painting || working == game::PlayerController::States::Gathering) {
    Release();
    _bestTime = engine::Time::CurrentTime();
    return;
  }
  std::optional<Goal> goal = Choose(*player);
  Vector3 at = player->GetTransform().Position();
  if (!goal) {
    _goalVerb = nullptr;
    _goalTarget = nullptr;
    _goalName.clear();
    Release();
    return;
  }
  if (goal->verb != _goalVerb || goal->target != _goalTarget) {
    _goalVerb = goal->verb;
    _goalTarget = goal->target;
    _goalName.assign(goal->verb).append(" ").append(goal->target->GetGameObject().Name());  // keeps its room
    if (platform::EventLog::IsOpen()) platform::EventLog::Write("autoplay", "Goal", {{"goal", _goalName}});
    _bestDistance = 1e9f;
    _bestTime = engine::Time::CurrentTime();
    _standing = false;
  }
  // Once there it stays while the goal is nearly in reach (an animal moves a little as it grazes).
  if (Gap(at, goal->position, goal->surface) <= goal->reach + (_standing ? kStandSlack : 0.0f)) {
    Release();
    _standing = true;
    _bestTime = engine::Time::CurrentTime();
    return;
  }
  _standing = false;
  Steer(at, *goal);
}

// An object to stand next to: near its solid surface, or within 1.2 m of an object without one.
Autoplay::Goal Autoplay::ObjectGoal(const char* verb, const engine::Component& object) {
  const auto* collider = object.GetComponent<engine::Collider>();
  if (collider != nullptr && !collider->isTrigger) return Goal{verb, &object, object.GetTransform().Position(), kSurfaceReach, collider};
  return Goal{verb, &object, object.GetTransform().Position(), 1.2f};
}

std::optional<Autoplay::Goal> Autoplay::Choose(game::PlayerController& player) {
  const Vector3 at = player.GetTransform().Position();
  const game::PaintData flask = player.Flask().Paint();
  const bool flaskUsable = flask.Count() > kMinPaint;
  const ColourSet needed = NeededColours(*_known);
  auto& stack = player.Stack();
  const uint32_t useful = UsefulResources(*_known, needed);

  // Items lying on the ground, while a slot is free.
  if (stack.Count() < stack.Capacity())
    if (auto* item = Nearest<game::Resource>(*_known, at, [&](game::Resource& r) {
          return Live(&r) && Useful(useful, r.ResourceType()) && r.GetTransform().Parent() == nullptr && r.GetCollider().Enabled() &&
                 r.GetCollider().GetGameObject().ActiveInHierarchy();
        }))
      return Goal{"pick", item, item->GetTransform().Position(), 0.3f};

  // A rewarded-video pad that offers a video: stand still on it (the offer is then taken).
  if (auto* pad = Nearest<game::ButtonAdsFactory>(*_known, at, [this](game::ButtonAdsFactory& p) {
        return Live(&p) && p.CurrentState() == game::ButtonAdsFactory::State::AvailableForStart &&
               std::none_of(_failedPads.begin(), _failedPads.end(), [&](const auto& f) { return f.TryGet() == &p; });
      }))
    return Goal{"watch", pad, pad->GetTransform().Position(), 0.4f};

  // A buy window whose price is carried.
  if (auto* w = Nearest<game::WindowBuyTile>(*_known, at, [&](game::WindowBuyTile& c) {
        return Live(&c) && !c.IsOpened() && c.Price() > 0 && Carries(player, c.GetResourceType());
      }))
    return Goal{"pay", w, w->GetTransform().Position(), 0.4f};

  // An object the flask's paint fits (the rescue object too).
  if (flaskUsable)
    if (auto* o = Nearest<game::InteractionObject>(*_known, at, [&](game::InteractionObject& c) {
          if (!Live(&c) || c.IsPainted()) return false;
          for (const auto& p : c.RequiredPaints())
            if (p.TColor == flask.TColor && p.Count() < p.MaxPaint) return true;
          return false;
        }))
      return ObjectGoal("paint", *o);

  // Carried items a production factory turns into a colour some object needs.
  if (auto* pad = Nearest<game::SetFactoryResource>(*_known, at, [&](game::SetFactoryResource& p) {
        auto* f = p.Factory();
        if (!Live(&p) || f == nullptr || !Carries(player, f->ResourceInput()) || f->countResource() >= f->MaxResource())
          return false;
        for (const auto& out : f->ColorOutput())
          if (Has(needed, out.ColorType)) return true;
        return false;
      }))
    return Goal{"feed", pad, pad->GetTransform().Position(), 0.4f};

  // Paint a mixing factory needs, poured from the flask.
  if (flaskUsable)
    if (auto* pad = Nearest<game::SetFactoryPaint>(*_known, at, [&](game::SetFactoryPaint& p) {
          auto* m = p.Factory();
          if (!Live(&p) || m == nullptr || !Has(needed, m->ColorOutput().ColorType)) return false;
          // Pour an input that runs low; the other then waits for its own colour.
          return (m->InputColorType()[0] == flask.TColor && m->ResourcePaintFirst() < kLowStore) ||
                 (m->InputColorType()[1] == flask.TColor && m->ResourcePaintSecond() < kLowStore);
        }))
      return Goal{"pour", pad, pad->GetTransform().Position(), 0.4f};

  // Refill at a take pad of a needed colour that has paint.
  if (auto* pad = Nearest<game::GetFactoryPaint>(*_known, at, [&](game::GetFactoryPaint& p) {
        // The pad hands out a whole portion or nothing: wait for one to be there.
        return Live(&p) && p.Factory() != nullptr && Has(needed, p.GetColorType()) &&
               PaintAvailable(p.Factory(), p.GetColorType()) >= p.Factory()->SpeedRefillPlayer() &&
               !(flask.TColor == p.GetColorType() && flask.Count() >= flask.MaxPaint - 0.01f);
      }))
    return Goal{"refill", pad, pad->GetTransform().Position(), 0.4f};

  // Harvest a grown object.
  if (stack.Count() < stack.Capacity())
    if (auto* o = Nearest<game::DrawingObject>(*_known, at, [&](game::DrawingObject& c) {
          auto kind = Grows(c);
          return Live(&c) && c.CurrentState() == game::InteractionObject::State::Collecting && kind && Useful(useful, *kind);
        }))
      return ObjectGoal("harvest", *o);

  // Any factory that takes what is carried (to make paint for later).
  if (auto* pad = Nearest<game::SetFactoryResource>(*_known, at, [&](game::SetFactoryResource& p) {
        auto* f = p.Factory();
        return Live(&p) && f != nullptr && Carries(player, f->ResourceInput()) && f->countResource() < f->MaxResource();
      }))
    return Goal{"feed", pad, pad->GetTransform().Position(), 0.4f};
  return std::nullopt;
}

void Autoplay::Steer(Vector3 from, const Goal& goal) {
  const double now = engine::Time::CurrentTime();
  float distance = FlatDistance(from, goal.position);
  if (distance < _bestDistance - 0.05f) {
    _bestDistance = distance;
    _bestTime = now;
  } else if (now - _bestTime > kStuckSeconds && now >= _detourUntil) {
    // Stuck against an edge: walk a little to one side, picked by the seeded generator.
    float side = NextUnit() < 0.5f ? -1.0f : 1.0f;
    Vector3 d{goal.position.x - from.x, 0, goal.position.z - from.z};
    _detour = Vector3{-d.z * side, 0, d.x * side}.Normalized();
    _detourUntil = now + kDetourSeconds;
    _bestTime = now;
    _bestDistance = 1e9f;
  }
  Vector3 dir = now < _detourUntil ? _detour : Vector3{goal.position.x - from.x, 0, goal.position.z - from.z}.Normalized();
  if (!_held) {
    _anchor = {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.3f};
    engine::Input::InjectPointerDown(_anchor);
    _held = true;
    return;
  }
  // A press that landed on UI (an offer still closing) did not start the joystick: press again.
  auto* joystick = _known->First<game::JoystickVirtual>();
  if (joystick != nullptr && !joystick->IsTouch()) {
    Release();
    return;
  }
  engine::Input::InjectPointerMove({_anchor.x + dir.x * kStickRadius, _anchor.y + dir.z * kStickRadius});
}

void Autoplay::Release() {
  if (!_held) return;
  engine::Input::InjectPointerUp(_anchor);
  _held = false;
}

void Autoplay::Tap(engine::PointerPosition at) {
  engine::Input::InjectPointerDown(at);
  _tapUp = at;  // released in the next frame, as a finger would
}

}  // namespace app
