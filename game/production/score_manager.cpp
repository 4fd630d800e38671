/*
 * Turns a bar index into a live HUD object through one shared lookup, which throws an error naming
 * the HUD, the list and the index instead of returning null.
 */
#include "game/production/score_manager.hpp"

#include <stdexcept>
#include <string>

namespace game {

namespace {

template <class T>
T& At(const std::vector<engine::Ref<T>>& list, int index, const engine::Component& hud, const char* field) {
  // The sign is tested before the cast, since -1 as size_t would be a huge number.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    throw std::logic_error("ScoreManager '" + hud.GetGameObject().Name() + "' has no " + field + "[" +
                           std::to_string(index) + "]");
  return *list[static_cast<size_t>(index)];
}

}  // namespace

engine::GameObject& ScoreManager::Bar(int index) const { return At(BarResources, index, *this, "BarResources"); }
engine::Text& ScoreManager::Counter(int index) const { return At(TmpResources, index, *this, "TmpResources"); }

}  // namespace game
