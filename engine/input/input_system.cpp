// The per-frame update: the enabled actions, walked once a frame in the world's input phase (or by
// InputSystem::Update without a world), after the devices took the frame's state.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_actions_internal.hpp"

namespace engine {

namespace detail {

std::vector<EnabledAction>& EnabledActions() {
  static std::vector<EnabledAction> list;
  return list;
}

void ForgetEnabledAction(const InputAction* action) {
  std::erase_if(EnabledActions(), [action](const EnabledAction& e) { return e.action == action; });
}

namespace {

// Runs InputSystem::Update in the world's input phase, after the devices took the frame's state.
class InputActionUpdater final : public IWorldService {
 public:
  explicit InputActionUpdater(World& world) : _world(world) {
    _hook = world.AddPhaseHook(FramePhase::Input, [] { InputSystem::Update(); });
  }
  ~InputActionUpdater() override { _world.RemovePhaseHook(_hook); }

 private:
  World& _world;
  World::HookId _hook;
};

}  // namespace

void FollowCurrentWorld() {
  if (World* w = World::TryCurrent()) w->GetService<InputActionUpdater>();
}

}  // namespace detail

using detail::EnabledAction;
using detail::EnabledActions;

void InputSystem::Reset() { detail::ResetControls(); }

void InputSystem::Update() {
  detail::RefreshControls();
  // A copy, as actions may be enabled or disabled by the callbacks; the buffer is kept so that a
  // steady frame allocates nothing (a nested update, should one happen, gets its own).
  static std::vector<EnabledAction> buffer;
  static bool busy = false;
  std::vector<EnabledAction> own;
  std::vector<EnabledAction>& snapshot = busy ? own : buffer;
  const bool outer = !busy;
  busy = true;
  snapshot.assign(EnabledActions().begin(), EnabledActions().end());
  struct Done {
    std::vector<EnabledAction>& list;
    bool outer;
    ~Done() {
      list.clear();
      if (outer) busy = false;
    }
  } done{snapshot, outer};
  for (auto& r : snapshot) {
    auto alive = r.life.lock();
    if (!alive || !*alive || !r.action->Enabled()) continue;
    r.action->Process();
  }
}

namespace {
// The devices' state goes with the run.
const bool kForgottenWithTheRun = OnResetRunState([] { InputSystem::Reset(); });
}  // namespace

}  // namespace engine
