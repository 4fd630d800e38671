#pragma once
// A marker for UI objects of a game's own making; it has no fields and does nothing.
#include "engine/core/world.hpp"

namespace vexo {

class VexoCustomUiElements : public engine::Component {};

}  // namespace vexo
