/*
 * Ties a behaviour's active time to its registrations, and keeps a count of live behaviours that
 * sizes the update sets in advance.
 */
#include "game/core/cached_behaviour.hpp"

#include "game/core/signal_manager.hpp"
#include "game/core/update_manager.hpp"

namespace game {
namespace {
size_t gLiveBehaviours = 0;  // main thread only, like the sets
}  // namespace

// Incremented before the call, so the reserved room includes this behaviour.
CachedBehaviour::CachedBehaviour() { UpdateManager::ReserveReceivers(++gLiveBehaviours); }

CachedBehaviour::~CachedBehaviour() { --gLiveBehaviours; }

void CachedBehaviour::OnActivated() {
  UpdateManager::AddTo(*this);
  SignalManager::Add(*this);
}

void CachedBehaviour::OnDeactivated() {
  UpdateManager::RemoveFrom(*this);
  SignalManager::Remove(*this);
}

}  // namespace game
