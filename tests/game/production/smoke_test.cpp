/*
 * Checks without a fixture or a controller object that Apple maps to bar 1.
 */
#include <gtest/gtest.h>
#include "game/production/stack_controller.hpp"
TEST(Smoke, Builds) { EXPECT_EQ(game::StackController::GetNum(game::ResourceType::Apple), 1); }
