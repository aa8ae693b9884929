// GL pixel formats and contexts over EGL on Wayland, and presenting paced by
// the compositor's frame callbacks.
#include "wayland_common.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <time.h>
#include <vector>

#include <tvxp/failure.h>
#include <tvxp/window.h>

#include "failure.h"
#include "pixel_format.h"

namespace tvxp::internal::wl {
namespace {

struct Egl {
  bool tried = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  std::vector<EGLConfig> configs;
  std::vector<PixelFormatInfo> info;
  std::string none_because;
  bool paced_decided = false;
  bool unpaced = false;  // vblank_mode=0: every present goes at once
};
Egl g_egl;

const char* egl_error() {
  switch (eglGetError()) {
    case EGL_SUCCESS: return "no error";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    default: return "an EGL error";
  }
}

int attr(EGLConfig c, EGLint name) {
  EGLint v = 0;
  eglGetConfigAttrib(g_egl.display, c, name, &v);
  return v;
}

bool load() {
  if (g_egl.tried) return !g_egl.info.empty();
  g_egl.tried = true;
  if (!connect_or_fail()) {
    g_egl.none_because = tvxp::failure_cause();
    return false;
  }
  auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  g_egl.display = get_platform_display
                      ? get_platform_display(EGL_PLATFORM_WAYLAND_EXT, conn().display, nullptr)
                      : eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(conn().display));
  EGLint major = 0, minor = 0;
  if (g_egl.display == EGL_NO_DISPLAY || !eglInitialize(g_egl.display, &major, &minor)) {
    g_egl.none_because = std::string("EGL cannot be started on the Wayland compositor (") + egl_error() + ")";
    return false;
  }
  // Desktop GL, in its compatibility profile: the toolkit draws with glBegin.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    g_egl.none_because = "EGL offers no desktop OpenGL";
    return false;
  }
  EGLint n = 0;
  eglGetConfigs(g_egl.display, nullptr, 0, &n);
  std::vector<EGLConfig> all(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) eglGetConfigs(g_egl.display, all.data(), n, &n);
  for (EGLConfig c : all) {
    if (!(attr(c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) continue;
    PixelFormatInfo f;
    std::memset(&f, 0, sizeof f);
    f.rgba = attr(c, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER;
    f.window = (attr(c, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) != 0;
    // A window surface has a back buffer; there is no single-buffered one.
    f.double_buffer = true;
    f.red = attr(c, EGL_RED_SIZE);
    f.green = attr(c, EGL_GREEN_SIZE);
    f.blue = attr(c, EGL_BLUE_SIZE);
    f.alpha = attr(c, EGL_ALPHA_SIZE);
    f.depth = attr(c, EGL_DEPTH_SIZE);
    f.stencil = attr(c, EGL_STENCIL_SIZE);
    f.samples = attr(c, EGL_SAMPLES);
    f.visual_depth = attr(c, EGL_BUFFER_SIZE);
    g_egl.configs.push_back(c);
    g_egl.info.push_back(f);
  }
  if (g_egl.info.empty()) g_egl.none_because = "EGL offers no configuration for desktop OpenGL";
  return !g_egl.info.empty();
}

// The surface's EGL surface, made on first use.
EGLSurface egl_surface(HWND wnd, int format) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s) return EGL_NO_SURFACE;
  if (s->egl_surface) return s->egl_surface;
  s->egl_window = wl_egl_window_create(s->surface, rec->width, rec->height);
  if (!s->egl_window) return EGL_NO_SURFACE;
  EGLSurface es = eglCreateWindowSurface(g_egl.display, g_egl.configs[static_cast<size_t>(format - 1)],
                                         reinterpret_cast<EGLNativeWindowType>(s->egl_window), nullptr);
  if (es == EGL_NO_SURFACE) {
    wl_egl_window_destroy(s->egl_window);
    s->egl_window = nullptr;
    return EGL_NO_SURFACE;
  }
  s->egl_surface = es;
  return es;
}

void frame_done(void* data, wl_callback* cb, uint32_t) {
  Surface* s = static_cast<Surface*>(data);
  wl_callback_destroy(cb);
  if (s->frame_callback == cb) s->frame_callback = nullptr;
}

const wl_callback_listener kFrameListener = {frame_done};

// How long a present waits for the compositor to ask for the frame: a
// window it does not show is not asked, and its frames still run, a few a
// second.
const int FRAME_WAIT_MS = 100;

}  // namespace

int choose_format(const PIXELFORMATDESCRIPTOR& want) {
  if (!load()) return fail("no GL pixel format: %s", g_egl.none_because.c_str());
  // NOTE: Mesa lists 10-bit configurations before 8-bit ones, and the
  // compositor's pixman renderer shows a 10-bit buffer white; the ranking
  // takes the closest to the 8 bits a channel that 32 colour bits ask for.
  const int i = rank_pixel_formats(want, g_egl.info.data(), g_egl.info.size(), 32);
  if (i < 0)
    return fail("no GL pixel format: none of EGL's %zu configurations for desktop OpenGL is RGBA for a window "
                "(asked for %d colour, %d alpha, %d depth, %d stencil bits)",
                g_egl.info.size(), want.cColorBits, want.cAlphaBits, want.cDepthBits, want.cStencilBits);
  return i + 1;
}

bool format_exists(int format) { return load() && format >= 1 && static_cast<size_t>(format) <= g_egl.configs.size(); }

void* create_context(int format) {
  if (!format_exists(format)) {
    fail("the GL context could not be made: pixel format %d is not one EGL offers", format);
    return nullptr;
  }
  EGLContext ctx = eglCreateContext(g_egl.display, g_egl.configs[static_cast<size_t>(format - 1)], EGL_NO_CONTEXT,
                                    nullptr);
  if (ctx == EGL_NO_CONTEXT) {
    fail("the GL context could not be made: eglCreateContext failed with %s", egl_error());
    return nullptr;
  }
  return ctx;
}

bool make_current(HWND wnd, void* context) {
  WindowRecord* rec = window(wnd);
  if (!rec || !rec->wl) return fail("the GL context cannot be made current without a window's device context");
  EGLSurface es = egl_surface(wnd, rec->pixel_format);
  if (es == EGL_NO_SURFACE) return fail("the window's EGL surface could not be made (%s)", egl_error());
  if (!eglMakeCurrent(g_egl.display, es, es, static_cast<EGLContext>(context)))
    return fail("the GL context could not be made current: eglMakeCurrent failed with %s", egl_error());
  if (!g_egl.paced_decided) {
    g_egl.paced_decided = true;
    // NOTE: Mesa takes vblank_mode=0 as "never wait"; the layer honours the
    // same setting for its own pacing, as it does on X.
    const char* vblank = std::getenv("vblank_mode");
    g_egl.unpaced = vblank && std::strcmp(vblank, "0") == 0;
  }
  // The layer paces by frame callbacks itself, so that a window the
  // compositor does not show never blocks a present for ever.
  eglSwapInterval(g_egl.display, 0);
  return true;
}

void release_current() {
  if (g_egl.display != EGL_NO_DISPLAY) eglMakeCurrent(g_egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void delete_context(void* context) {
  if (g_egl.display == EGL_NO_DISPLAY || !context) return;
  if (eglGetCurrentContext() == context) release_current();
  eglDestroyContext(g_egl.display, static_cast<EGLContext>(context));
}

void release_egl_surface(Surface* s) {
  if (s->egl_surface) {
    if (eglGetCurrentSurface(EGL_DRAW) == s->egl_surface) release_current();
    eglDestroySurface(g_egl.display, s->egl_surface);
    s->egl_surface = nullptr;
  }
  if (s->egl_window) wl_egl_window_destroy(s->egl_window);
  s->egl_window = nullptr;
}

bool context_is_current(void* context) { return context && eglGetCurrentContext() == context; }

bool swap(HWND wnd) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s || !s->egl_surface) return false;
  // The previous frame is shown before the next one is handed over.
  if (!g_egl.unpaced && !quit_posted()) {
    const uint32_t start = get_tick_count();
    while (s->frame_callback) {
      const int left = FRAME_WAIT_MS - static_cast<int>(get_tick_count() - start);
      if (left <= 0) break;
      dispatch_wait(left);
      rec = window(wnd);
      if (!rec || rec->wl != s) return false;
    }
  }
  if (s->frame_callback) wl_callback_destroy(s->frame_callback);
  s->frame_callback = wl_surface_frame(s->surface);
  wl_callback_add_listener(s->frame_callback, &kFrameListener, s);
  const bool ok = eglSwapBuffers(g_egl.display, s->egl_surface);
  flush();
  return ok;
}

}  // namespace tvxp::internal::wl
