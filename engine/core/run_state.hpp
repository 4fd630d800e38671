#pragma once
// Class-level state that belongs to one run of the game: singleton instances and their closing flags,
// static hook lists, switches. Whoever owns such state registers how to forget it; ResetRunState()
// brings every registered piece back to what a fresh process has. A test ends with it, so the tests
// of one binary run together in one process exactly as they run one per process.
//
// Main thread only.
#include <functional>

namespace engine {

// Adds `reset` to the list ResetRunState runs (in registration order). Returns true, so that a class
// registers from the initialiser of a static member:
//   const bool Foo::kForgottenWithTheRun = engine::OnResetRunState([] { Foo::_sInstance = nullptr; });
bool OnResetRunState(std::function<void()> reset);
// Runs every registered reset.
void ResetRunState();

}  // namespace engine
