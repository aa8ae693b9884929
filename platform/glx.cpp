// GL pixel formats and contexts over GLX, and presenting.
#include <tvxp/failure.h>
#include <tvxp/gl.h>
#include <tvxp/window.h>

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

#ifdef TVXP_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include "failure.h"
#include "window_internal.h"
#include "pixel_format.h"
#include "wayland.h"
#include "window_system.h"

namespace tvxp {
namespace internal {
namespace {

// Holds the GLX frame-buffer configurations, read once. configs[i] and info[i] describe the same
// configuration. Pixel format n is index n - 1, so 0 stays free to mean failure.
struct Formats {
  bool loaded = false;
  std::vector<GLXFBConfig> configs;
  std::vector<PixelFormatInfo> info;
  std::string none_because;  // why there are none, when there are none
};
Formats g_formats;

// The handle last made current through gl_make_current, or 0. gl_get_current_context checks it
// against the live GL state before returning it.
HGLRC g_current = 0;

// If the query fails, v stays 0, so an attribute the server cannot report reads as absent.
int attr(Display* dpy, GLXFBConfig c, int name) {
  int v = 0;
  glXGetFBConfigAttrib(dpy, c, name, &v);
  return v;
}

// Sets loaded before any step can fail. A failure is therefore kept in none_because, and later
// calls return the same empty lists without asking the server again.
const Formats& formats() {
  if (g_formats.loaded) return g_formats;
  g_formats.loaded = true;
  Display* dpy = x11::display_or_fail();
  if (!dpy) {
    g_formats.none_because = tvxp::failure_cause();
    return g_formats;
  }
  int error_base = 0, event_base = 0;
  if (!glXQueryExtension(dpy, &error_base, &event_base)) {
    g_formats.none_because = "the X server has no GLX extension";
    return g_formats;
  }
  int major = 0, minor = 0;
  // glXGetFBConfigs and the other frame-buffer configuration calls below need GLX 1.3, so a 1.0 to
  // 1.2 server is refused.
  if (!glXQueryVersion(dpy, &major, &minor) || (major == 1 && minor < 3)) {
    g_formats.none_because =
        "the X server's GLX is version " + std::to_string(major) + "." + std::to_string(minor) + "; 1.3 is needed";
    return g_formats;
  }
  int n = 0;
  // Runs the query inside the X error trap. Only a null or empty list is treated as failure here;
  // the trap's result is not checked.
  x11::trap_begin();
  GLXFBConfig* list = glXGetFBConfigs(dpy, x11::screen(), &n);
  x11::trap_end();
  if (!list || n <= 0) {
    if (list) XFree(list);
    g_formats.none_because = "the X server offers no GLX frame-buffer configuration";
    return g_formats;
  }
  // Keeps every configuration, usable or not, so that entry i of the server's list stays pixel
  // format i + 1. rank_pixel_formats does the filtering later.
  for (int i = 0; i < n; ++i) {
    GLXFBConfig c = list[i];
    PixelFormatInfo f;
    std::memset(&f, 0, sizeof f);
    f.rgba = (attr(dpy, c, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    f.window = (attr(dpy, c, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0;
    f.double_buffer = attr(dpy, c, GLX_DOUBLEBUFFER) != 0;
    f.stereo = attr(dpy, c, GLX_STEREO) != 0;
    f.red = attr(dpy, c, GLX_RED_SIZE);
    f.green = attr(dpy, c, GLX_GREEN_SIZE);
    f.blue = attr(dpy, c, GLX_BLUE_SIZE);
    f.alpha = attr(dpy, c, GLX_ALPHA_SIZE);
    f.depth = attr(dpy, c, GLX_DEPTH_SIZE);
    f.stencil = attr(dpy, c, GLX_STENCIL_SIZE);
    f.accum_red = attr(dpy, c, GLX_ACCUM_RED_SIZE);
    f.accum_green = attr(dpy, c, GLX_ACCUM_GREEN_SIZE);
    f.accum_blue = attr(dpy, c, GLX_ACCUM_BLUE_SIZE);
    f.accum_alpha = attr(dpy, c, GLX_ACCUM_ALPHA_SIZE);
    f.aux_buffers = attr(dpy, c, GLX_AUX_BUFFERS);
    f.samples = attr(dpy, c, GLX_SAMPLES);
    XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, c);
    // A configuration with no X visual gets visual depth 0.
    f.visual_depth = vi ? vi->depth : 0;
    if (vi) XFree(vi);
    g_formats.configs.push_back(c);
    g_formats.info.push_back(f);
  }
  // The configurations outlive the list that named them.
  XFree(list);
  return g_formats;
}

// Returns a 1-based pixel format, or 0 through fail(). For example, if the ranking picks index 4,
// the result is 5.
int choose(const PIXELFORMATDESCRIPTOR& want) {
  const Formats& f = formats();
  Display* dpy = x11::display();
  if (f.info.empty() || !dpy) return fail("no GL pixel format: %s", f.none_because.c_str());
  // The default screen's depth is the deepest visual the ranking accepts, as the failure message
  // reports.
  const int screen_depth = DefaultDepth(dpy, x11::screen());
  int i = rank_pixel_formats(want, f.info.data(), f.info.size(), screen_depth);
  if (i < 0)
    return fail("no GL pixel format: none of the server's %zu frame-buffer configurations is %sRGBA for a window on "
                "a visual at most %d bits deep (asked for %d colour, %d alpha, %d depth, %d stencil and %d accumulation "
                "bits)",
                f.info.size(), (want.dwFlags & PFD_DOUBLEBUFFER) ? "double-buffered " : "", screen_depth,
                want.cColorBits, want.cAlphaBits, want.cDepthBits, want.cStencilBits, want.cAccumBits);
  return i + 1;
}

// Null for 0 and for any handle that is not a live context record.
ContextRecord* context(HGLRC h) { return g_objects.get<ContextRecord>(h); }

// Matches name only as a whole space-separated word, so "GLX_EXT_swap_control" is not found inside
// "GLX_EXT_swap_control_tear". After a partial match, the loop steps past it and searches on.
bool has_extension(Display* dpy, const char* name) {
  const char* exts = glXQueryExtensionsString(dpy, x11::screen());
  if (!exts) return false;
  size_t n = std::strlen(name);
  for (const char* p = exts; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == exts || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Presenting is paced to the display; the driver does it where swap control
// is advertised, the layer otherwise.
struct Pacing {
  bool decided = false;
  bool layer_paced = false;
  // Defaults to 60 Hz: 1000000000 / 60 = 16,666,666 ns.
  long period_ns = 1000000000L / 60;
  // The absolute CLOCK_MONOTONIC time of the next layer-paced present. While it is still {0, 0},
  // the first pace_to finds it a stall behind, starts from now and does not sleep.
  timespec next{0, 0};
};
Pacing g_pacing;

// Takes the current XRandR refresh rate. A failed query gives 0, and 0 or any rate outside 20 to
// 500 Hz falls back to 60 Hz. For example, 144 Hz gives 6,944,444 ns.
long refresh_period_ns(Display* dpy) {
#ifdef TVXP_HAVE_XRANDR
  int ev, err;
  if (XRRQueryExtension(dpy, &ev, &err)) {
    x11::trap_begin();
    XRRScreenConfiguration* sc = XRRGetScreenInfo(dpy, x11::root());
    short rate = sc ? XRRConfigCurrentRate(sc) : 0;
    if (sc) XRRFreeScreenConfigInfo(sc);
    x11::trap_end();
    if (rate >= 20 && rate <= 500) return 1000000000L / rate;
  }
#else
  (void)dpy;
#endif
  return 1000000000L / 60;
}

// Runs once, on the first X swap, and is never retried because decided is set first. It asks the
// driver for a swap interval of 1 through the first extension advertised, in the order EXT, MESA,
// SGI. Only when none succeeds does the layer pace itself.
void decide_pacing(Display* dpy, Window xwin) {
  g_pacing.decided = true;
  // NOTE: Mesa takes vblank_mode=0 as "never wait for the vertical blank" and
  // then ignores any swap interval; the layer's own pacing, for drivers
  // without swap control, honours the same variable, so that one setting
  // unpaces timing runs and tests on every driver.
  const char* vblank = std::getenv("vblank_mode");
  // Returning here leaves layer_paced false, so a visible window is not slept on at all.
  if (vblank && std::strcmp(vblank, "0") == 0) return;
  x11::trap_begin();
  bool driver = false;
  // The EXT call returns nothing, so finding the function counts as success. The MESA and SGI
  // calls must return 0.
  if (has_extension(dpy, "GLX_EXT_swap_control")) {
    auto fn = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (fn) {
      fn(dpy, xwin, 1);
      driver = true;
    }
  } else if (has_extension(dpy, "GLX_MESA_swap_control")) {
    auto fn = reinterpret_cast<int (*)(unsigned)>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    driver = fn && fn(1) == 0;
  } else if (has_extension(dpy, "GLX_SGI_swap_control")) {
    auto fn = reinterpret_cast<int (*)(int)>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")));
    driver = fn && fn(1) == 0;
  }
  // An X error raised by any of these calls also falls back to the layer's own pacing.
  if (x11::trap_end() != 0) driver = false;
  if (!driver) {
    g_pacing.layer_paced = true;
    g_pacing.period_ns = refresh_period_ns(dpy);
  }
}

// Sleeps until `next`, then moves it on by one period.
void pace_to(timespec& next_time, long period_ns) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Works in a single nanosecond count held in long long, so seconds times 10^9 fits even where
  // long is 32 bits.
  auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
  long long next = ns(next_time);
  long long cur = ns(now);
  // After a stall, start afresh rather than rushing to catch up.
  if (next < cur - period_ns) next = cur;
  // At 60 Hz, a target 100 ms behind now is reset to now: there is no sleep, and the next target
  // becomes now + 16.7 ms. clock_nanosleep is retried after an interruption, and because the
  // deadline is absolute, a retry does not lengthen the wait.
  if (next > cur) {
    timespec until{static_cast<time_t>(next / 1000000000LL), static_cast<long>(next % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
  }
  // The next target is one period after this target, not after now, so the cadence holds. For
  // example, a target of 1.0000 s is followed by one of 1.0167 s.
  next += period_ns;
  next_time = timespec{static_cast<time_t>(next / 1000000000LL), static_cast<long>(next % 1000000000LL)};
}

// Every visible layer-paced window shares g_pacing.next, so windows that present in turn share one
// cadence between them.
void pace() { pace_to(g_pacing.next, g_pacing.period_ns); }

// At most this many presents a second while the window cannot be seen.
const long HIDDEN_PERIOD_NS = 1000000000L / 10;
// A schedule of its own, so presents from hidden windows leave g_pacing.next untouched. The rate
// is 100,000,000 ns apart, ten a second.
timespec g_hidden_next{0, 0};

void pace_hidden() { pace_to(g_hidden_next, HIDDEN_PERIOD_NS); }

}  // namespace

namespace {

// The client's request for its windows, and the visual it ranks first.
struct DefaultFormat {
  bool requested = false;
  PIXELFORMATDESCRIPTOR want{};
  bool decided = false;
  Visual* visual = nullptr;
  int depth = 0;
};
DefaultFormat g_default;

}  // namespace

// Decides on the first call and then caches. It ranks the request saved by
// set_default_pixel_format and returns that format's visual. It returns false with no request, on
// Wayland, or when no format or visual was found, and that failure is cached as well.
bool default_gl_visual(Visual** visual, int* depth) {
  if (!g_default.requested || on_wayland()) return false;
  if (!g_default.decided) {
    g_default.decided = true;
    int format = choose(g_default.want);
    Display* dpy = x11::display();
    if (format && dpy) {
      XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, formats().configs[format - 1]);
      if (vi) {
        g_default.visual = vi->visual;
        g_default.depth = vi->depth;
        XFree(vi);
      }
    }
  }
  if (!g_default.visual) return false;
  *visual = g_default.visual;
  *depth = g_default.depth;
  return true;
}

}  // namespace internal

using namespace internal;

// Clears all cached state, so the next default_gl_visual decides again. A null want only clears
// the request.
void set_default_pixel_format(const PIXELFORMATDESCRIPTOR* want) {
  g_default = DefaultFormat{};
  if (!want) return;
  g_default.requested = true;
  g_default.want = *want;
}

// The device context only has to exist; the choice depends on the display alone. On Wayland the
// number indexes EGL's configurations, not the GLX list.
int choose_pixel_format(HDC h, const PIXELFORMATDESCRIPTOR* want) {
  if (!dc(h)) return fail("no pixel format can be chosen without a window's device context");
  if (!want) return fail("no pixel format can be chosen without a request");
  if (on_wayland()) return wl::choose_format(*want);
  return choose(*want);
}

bool set_pixel_format(HDC h, int format, const PIXELFORMATDESCRIPTOR*) {
  DcRecord* d = dc(h);
  WindowRecord* rec = d ? window(d->wnd) : nullptr;
  if (!rec) return fail("no pixel format can be set without a window's device context");
  if (rec->wl) {
    // An EGL configuration needs nothing of the surface until it is drawn on.
    if (!wl::format_exists(format)) return fail("pixel format %d is not one EGL offers", format);
    // Choosing the same format again succeeds; asking for a different one is refused.
    if (rec->pixel_format && rec->pixel_format != format)
      return fail("the window already has pixel format %d", rec->pixel_format);
    rec->pixel_format = format;
    return true;
  }
  const Formats& f = formats();
  if (format < 1 || static_cast<size_t>(format) > f.configs.size())
    return fail("pixel format %d is not one the X server offers", format);
  // A window's format is set once.
  if (rec->pixel_format) {
    if (rec->pixel_format == format) return true;
    return fail("the window already has pixel format %d", rec->pixel_format);
  }
  Display* dpy = x11::display();
  XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, f.configs[static_cast<size_t>(format - 1)]);
  if (!vi) return fail("pixel format %d has no X visual", format);
  bool ok = true;
  // The window is remade only when the visual IDs differ. With an equal ID it keeps its window.
  if (vi->visualid != XVisualIDFromVisual(rec->visual)) ok = recreate_with_visual(d->wnd, vi->visual, vi->depth);
  XFree(vi);
  // The record is looked up again by handle rather than through rec, which was taken before
  // recreate_with_visual ran.
  if (ok)
    window(d->wnd)->pixel_format = format;
  else
    fail("the window could not be made again with the visual of pixel format %d", format);
  return ok;
}

// Each context stores the window's pixel format, which gl_make_current compares against the target
// window later.
HGLRC gl_create_context(HDC h) {
  DcRecord* d = dc(h);
  WindowRecord* rec = d ? window(d->wnd) : nullptr;
  if (!rec) return fail("no GL context can be made without a window's device context");
  if (!rec->pixel_format) return fail("no GL context can be made on a window without a pixel format");
  if (rec->wl) {
    void* egl = wl::create_context(rec->pixel_format);
    if (!egl) return 0;
    // The GLX pointer is null and egl_context is set. gl_delete_context and gl_get_current_context
    // tell the backends apart by egl_context.
    ContextRecord made{nullptr, rec->pixel_format, egl};
    const HGLRC rc = g_objects.add<ContextRecord>(made);
    // If the handle table cannot take the record, the new context is destroyed rather than leaked.
    if (!rc) wl::delete_context(egl);
    return rc;
  }
  Display* dpy = x11::display();
  x11::trap_begin();
  GLXContext ctx = glXCreateNewContext(dpy, formats().configs[static_cast<size_t>(rec->pixel_format - 1)],
                                       GLX_RGBA_TYPE, nullptr, True);
  const int err = x11::trap_end();
  // A trapped X error fails the call even if a context came back; such a context is destroyed.
  if (err != 0 || !ctx) {
    if (ctx) glXDestroyContext(dpy, ctx);
    fail("the GL context could not be made: glXCreateNewContext failed%s%s", err ? " with " : "",
         err ? x11::error_text(err).c_str() : "");
    return 0;
  }
  const HGLRC rc = g_objects.add<ContextRecord>(ctx, rec->pixel_format);
  if (!rc) glXDestroyContext(dpy, ctx);
  return rc;
}

bool gl_make_current(HDC h, HGLRC rc) {
  Display* dpy = on_wayland() ? nullptr : x11::display();
  if (!dpy && !on_wayland()) return false;
  // A null rc releases whatever is current on the backend and clears g_current. It succeeds
  // without needing h.
  if (!rc) {
    if (dpy)
      glXMakeCurrent(dpy, None, nullptr);
    else
      wl::release_current();
    g_current = 0;
    return true;
  }
  ContextRecord* c = context(rc);
  DcRecord* d = dc(h);
  WindowRecord* rec = d ? window(d->wnd) : nullptr;
  if (!c) return fail("the GL context to make current does not exist");
  if (!rec) return fail("the GL context cannot be made current without a window's device context");
  // A context binds only to windows whose pixel format matches the one it was made with.
  if (rec->pixel_format != c->format) return fail("the GL context was made for another pixel format than the window's");
  if (!dpy) {
    if (!wl::make_current(d->wnd, c->egl_context)) return false;
    g_current = rc;
    return true;
  }
  x11::trap_begin();
  Bool ok = glXMakeCurrent(dpy, rec->xwin, c->ctx);
  if (x11::trap_end() != 0 || !ok) return fail("the GL context could not be made current: glXMakeCurrent failed");
  g_current = rc;
  return true;
}

// A Wayland context is released without needing the X display. On X, if the context is the layer's
// current one, it is unbound before being destroyed.
bool gl_delete_context(HGLRC rc) {
  ContextRecord* c = context(rc);
  if (c && c->egl_context) {
    if (g_current == rc) g_current = 0;
    wl::delete_context(c->egl_context);
    return g_objects.release<ContextRecord>(rc);
  }
  Display* dpy = x11::display();
  if (!c || !dpy) return false;
  if (g_current == rc) {
    glXMakeCurrent(dpy, None, nullptr);
    g_current = 0;
  }
  x11::trap_begin();
  glXDestroyContext(dpy, c->ctx);
  x11::trap_end();
  return g_objects.release<ContextRecord>(rc);
}

// Returns 0 without clearing g_current when the backend no longer reports that context as current.
HGLRC gl_get_current_context() {
  // Another make-current (outside the layer) may have replaced ours.
  ContextRecord* c = context(g_current);
  if (c && c->egl_context) return wl::context_is_current(c->egl_context) ? g_current : 0;
  if (!c || glXGetCurrentContext() != c->ctx) return 0;
  return g_current;
}

bool swap_buffers(HDC h) {
  DcRecord* d = dc(h);
  WindowRecord* rec = d ? window(d->wnd) : nullptr;
  // On Wayland, waiting for frames is done inside wl::swap.
  if (rec && rec->wl) return rec->pixel_format && wl::swap(d->wnd);
  Display* dpy = x11::display();
  if (!rec || !dpy || !rec->pixel_format) return false;
  // Pacing is decided once for all windows. The EXT swap interval is applied to this first
  // window's drawable.
  if (!g_pacing.decided) decide_pacing(dpy, rec->xwin);
  glXSwapBuffers(dpy, rec->xwin);
  // A window nobody can see (minimised or unmapped) presents a few frames a
  // second, whatever the pacing: the frames still run, at little cost. The
  // last frame of a program on its way out waits for nothing.
  if (quit_posted()) return true;
  // An unmapped or minimised window presents ten times a second whatever the pacing. A visible
  // window sleeps only when the layer paces; otherwise the driver's swap interval does the
  // waiting.
  if (!rec->mapped || rec->iconic)
    pace_hidden();
  else if (g_pacing.layer_paced)
    pace();
  return true;
}

}  // namespace tvxp
