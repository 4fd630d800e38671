#pragma once
// Test components for the game's runtime services: receivers that write what they were called with
// into a shared journal and run an optional action inside the call.
#include <functional>
#include <string>
#include <utility>

#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

using engine::testing::Journal;

class Ticker : public CachedBehaviour, public ITick {
 public:
  Ticker(Journal& j, std::string name) : _j(j), _name(std::move(name)) {}
  void Tick() override {
    _j.Add(_name + ".Tick");
    if (onTick) onTick();
  }
  std::function<void()> onTick;

 private:
  Journal& _j;
  std::string _name;
};

class AllTicks : public CachedBehaviour, public ITick, public ITickFixed, public ITickLate {
 public:
  AllTicks(Journal& j, std::string name) : _j(j), _name(std::move(name)) {}
  void Tick() override { _j.Add(_name + ".Tick"); }
  void TickFixed() override { _j.Add(_name + ".TickFixed"); }
  void TickLate() override { _j.Add(_name + ".TickLate"); }

 private:
  Journal& _j;
  std::string _name;
};

class NoTicks : public CachedBehaviour {};

// Receives both game signals; a CachedBehaviour, so it registers while active and enabled.
class SignalProbe : public CachedBehaviour, public ISignal<CamLiftUp>, public ISignal<LevelCompleted> {
 public:
  SignalProbe(Journal& j, std::string name) : _j(j), _name(std::move(name)) {}
  void ExecutionSignal(CamLiftUp arg) override {
    _j.Add(_name + ".CamLiftUp " + std::to_string(arg.Timer).substr(0, 4));
    if (onSignal) onSignal();
  }
  void ExecutionSignal(LevelCompleted) override {
    _j.Add(_name + ".LevelCompleted");
    if (onSignal) onSignal();
  }
  std::function<void()> onSignal;

 private:
  Journal& _j;
  std::string _name;
};

}  // namespace game::testing
