#pragma once
// What the local backends of platform/ share besides their recording:
//
//   class ReviewBackend final : public ReviewService {
//     ...
//     UpdateTick _tick{_world, [this] { Tick(); }};   // declared last: gone before the rest
//   };
//   ReviewBackend& ReviewBackend::Get() { return LocalBackendOf<ReviewBackend, ReviewService>("review store"); }
//
// A backend answers at the start of a frame's update, never inside the call that caused the answer.
// Main thread only.
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"

namespace platform {

// Runs `tick` at the start of every frame's update of `world` for as long as it lives.
class UpdateTick {
 public:
  UpdateTick(engine::World& world, std::function<void()> tick)
      : _world(world), _hook(world.AddPhaseHook(engine::FramePhase::UpdateBegin, std::move(tick))) {}
  ~UpdateTick() { _world.RemovePhaseHook(_hook); }
  UpdateTick(const UpdateTick&) = delete;
  UpdateTick& operator=(const UpdateTick&) = delete;

 private:
  engine::World& _world;
  engine::World::HookId _hook;
};

// The current world's service of Interface as its local backend Local; std::logic_error ("the
// <service> of this world is not the local backend") when another backend was installed.
template <class Local, class Interface>
Local& LocalBackendOf(const char* service) {
  auto* local = dynamic_cast<Local*>(&Interface::Get());
  if (!local) throw std::logic_error(std::string("the ") + service + " of this world is not the local backend");
  return *local;
}

}  // namespace platform
