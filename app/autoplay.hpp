#pragma once
// --autoplay: a built-in player that plays the levels the way a person does. It reads the level to
// choose its next goal (items lying on the ground, a buy window it can pay, a factory pad to feed or to
// refill the flask at, an object its paint fits, an object ready to harvest, the rescue object), but it
// acts only through the pointer: it holds the floating joystick (press, drag, release) to walk, lets
// go to stand still where the game acts by itself, and taps the level-complete button where it is on
// the screen. Same seed, same choices, same frames. A rewarded-video pad that offers a video is stood
// on, and its offer's show button tapped; the video then plays in the ad stand-in and closes. The
// level-complete screen is looked at for 1.5 s before its button is tapped. While the character paints
// or harvests it holds still, and once at a goal it stays while the goal is nearly in reach.
//
// It decides at the end of each frame and injects its pointer events for the next frame's input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"

namespace game {
class ButtonAdsFactory;
class GameState;
class PlayerController;
}  // namespace game

namespace engine {
class Collider;
}  // namespace engine

namespace platform {
class IronSource;
}  // namespace platform

namespace app {

class Autoplay {
 public:
  explicit Autoplay(uint32_t seed);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Starts playing in this world (a hook at the end of each frame).
  void Attach(engine::World& world);
  void Detach();

  // The goal being walked to or stood at, for tests and the log ("paint Bush1", "pay Window1", ...).
  const std::string& GoalName() const { return _goalName; }

  // What it knows of the level: the components it reads, by type, kept from the world's events.
  class Known;

 private:
  struct Goal {
    const char* verb;                   // "paint", "pay", ...
    const engine::Component* target;   // what it is about
    engine::Vector3 position;
    float reach = 0.5f;  // stand still once this near (metres, on the ground plane)
    // A solid object's collider: the reach is then measured to its surface (the character cannot walk
    // into it, and may stand outside a pen's fence).
    const engine::Collider* surface = nullptr;
  };

  void Think();
  void WatchOffer(game::ButtonAdsFactory& pad);
  void EndOffer();
  bool CloseFailedOffer();  // true while it is closing an offer whose video failed
  std::optional<Goal> Choose(game::PlayerController& player);
  static Goal ObjectGoal(const char* verb, const engine::Component& object);
  void Steer(engine::Vector3 from, const Goal& goal);
  void Release();
  void Tap(engine::PointerPosition at);
  float NextUnit();  // 0..1, from the seeded generator

  engine::WorldId _world = 0;  // the world it plays in (it may have ended since)
  std::unique_ptr<Known> _known;
  engine::World::HookId _hook = 0;
  uint32_t _rng;
  bool _held = false;
  engine::PointerPosition _anchor{};
  std::string _goalName;
  const char* _goalVerb = nullptr;
  const engine::Component* _goalTarget = nullptr;
  // Stuck detection: the best distance to the goal and when it last improved.
  float _bestDistance = 1e9f;
  double _bestTime = 0;
  double _detourUntil = 0;
  engine::Vector3 _detour{};
  int _tappedLevel = -1;
  bool _standing = false;  // at the goal: it stays while the goal is nearly in reach
  bool _completeSeen = false;  // the level-complete screen is up, seen since this time
  double _completeSeenAt = 0;
  int _tapFrames = 0;
  std::optional<engine::PointerPosition> _tapUp;
  // The rewarded-video offer being taken, and whether its video has opened.
  const game::ButtonAdsFactory* _offerPad = nullptr;
  int _offerFrames = 0;
  int _afterOfferFrames = 0;  // frames to stand still after an offer ended
  bool _videoOpened = false;
  platform::IronSource* _ads = nullptr;
  engine::SubscriptionId _openedId = 0;
  engine::SubscriptionId _failedId = 0;
  engine::Ref<engine::GameObject> _offerCanvas;      // the offer being taken: its canvas
  engine::Ref<game::ButtonAdsFactory> _offerPadRef;  // and its pad
  engine::Ref<engine::GameObject> _failedOffer;  // an offer whose video failed to show, to be closed
  int _closeFrames = 0;
  std::vector<engine::Ref<game::ButtonAdsFactory>> _failedPads;  // pads whose video failed: not tried again
};

}  // namespace app
