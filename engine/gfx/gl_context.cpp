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
