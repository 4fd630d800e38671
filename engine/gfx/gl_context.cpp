#include "engine/gfx/gl_context_internal.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

namespace engine::gfx {
namespace {

struct HeadlessContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;
};

HeadlessContext Create() {
  HeadlessContext h;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    h.error = "EGL has no eglGetPlatformDisplayEXT (is libegl-mesa0 installed?)";
    return h;
  }
  h.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (h.display == EGL_NO_DISPLAY || eglInitialize(h.display, &major, &minor) != EGL_TRUE) {
    h.error = fmt::format("no surfaceless EGL display (error 0x{:x})", eglGetError());
    return h;
  }
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    h.error = "EGL cannot bind OpenGL ES";
    return h;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (eglChooseConfig(h.display, configAttributes, &config, 1, &count) != EGL_TRUE || count == 0) {
    h.error = "EGL offers no OpenGL ES 3 configuration";
    return h;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  h.context = eglCreateContext(h.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (h.context == EGL_NO_CONTEXT) {
    h.error = fmt::format("EGL cannot create an OpenGL ES 3 context (error 0x{:x})", eglGetError());
    return h;
  }
  return h;
}

}  // namespace

bool MakeHeadlessContextCurrent(std::string& error) {
  static HeadlessContext context = Create();  // kept for the process's life, see the header
  if (!context.error.empty()) {
    error = context.error;
    return false;
  }
  if (eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context) != EGL_TRUE) {
    error = fmt::format("EGL cannot make the context current (error 0x{:x})", eglGetError());
    return false;
  }
  return true;
}

}  // namespace engine::gfx

#if defined(__SANITIZE_ADDRESS__)
// Every program that draws loads Mesa's GL driver with dlopen (EGL headless, GLX or EGL under an SDL
// window), and the driver's thread-local variables then come through __tls_get_addr. GCC 12's
// sanitizer runtime records each such block as a root for the leak check, guessing its bounds with a
// glibc 2.19 heuristic (a block 16 bytes past a page boundary is taken to start with an old glibc
// header); under glibc 2.36 that guess sometimes reads a made-up range, and the leak check's tracer
// then crashes at exit ("Tracer caught signal 11", exit 134 with abort_on_error), depending on where
// the blocks happen to land. Not recording those blocks avoids the faulty guess; the program's own
// thread-locals are static TLS and are still scanned. ASAN_OPTIONS set in the environment add to this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
