#pragma once
// The OpenGL ES 3 context the backend draws with.
//
// Headless: one EGL context on Mesa's surfaceless platform, made on first use and kept for the life
// of the process (no eglTerminate: tearing the display down at exit leaves the driver's allocations to
// LeakSanitizer after the driver is unloaded). Every headless renderer of the process shares it.
#include <string>

namespace engine::gfx {

// Makes the headless context current (creating it once). False with `error` set when the machine
// offers no OpenGL ES 3 through EGL.
bool MakeHeadlessContextCurrent(std::string& error);

}  // namespace engine::gfx
