#include "game/core/cached_behaviour.hpp"

#include "game/core/signal_manager.hpp"
#include "game/core/update_manager.hpp"

namespace game {

void CachedBehaviour::OnActivated() {
  UpdateManager::AddTo(*this);
  SignalManager::Add(*this);
}

void CachedBehaviour::OnDeactivated() {
  UpdateManager::RemoveFrom(*this);
  SignalManager::Remove(*this);
}

}  // namespace game
