/*
 * Compares one draw with the chance; since draws start at 1, a chance of 1 or less always gives
 * false.
 */
#include "game/core/extension.hpp"

#include "engine/app/random.hpp"

namespace game {

bool Extension::RandomBool(int chance, int options) { return engine::Random::Range(1, options) < chance; }

}  // namespace game
