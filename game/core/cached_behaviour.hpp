#pragma once
// The game's base component: from its activation to its deactivation it is registered with
// UpdateManager (for each tick interface it implements) and with SignalManager (for each signal it
// receives). A subclass that overrides a hook calls the base first, then does its own work.
#include <cstddef>

#include "engine/core/component.hpp"

namespace game {

class CachedBehaviour : public engine::Component {
 public:
  // Made with room: the update sets keep room for every behaviour there is, taken as the level is
  // built, so a zone's behaviours register in play without growing a list.
  CachedBehaviour();
  ~CachedBehaviour() override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
};

}  // namespace game
