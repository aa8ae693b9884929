// Windows from creation to destruction: their X windows, the properties the
// window manager reads, mapping and the focus, and re-creation with another
// visual.
#include <tvxp/gdi.h>
#include <tvxp/window.h>

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cstring>
#include <deque>
#include <unistd.h>

#include "failure.h"
#include "window_queries.h"
#include "gdi_internal.h"
#include "text_codec.h"
#include "window_internal.h"
#include "wayland.h"
#include "window_system.h"
#include "wm.h"

namespace tvxp {
namespace internal {
namespace {

std::deque<WindowRecord> g_windows;  // handle = index + 1; never reused; records never move
XContext g_context = 0;

void set_top_level_properties(WindowRecord& rec) {
  Display* dpy = x11::display();
  apply_title(rec);
  wm::set_class_hint(dpy, rec.xwin, wm::program_instance_name(), rec.class_name.c_str());
  wm::accept_close_requests(dpy, rec.xwin);
  wm::Placement placement;
  placement.x = rec.x;
  placement.y = rec.y;
  placement.program_position = true;
  // Without a sizing frame the size is the program's alone.
  placement.fixed_size = !(rec.style & WS_THICKFRAME);
  placement.width = rec.width;
  placement.height = rec.height;
  wm::set_size_and_input_hints(dpy, rec.xwin, placement);

  wm::set_pid(dpy, rec.xwin);
  wm::set_frame_hints(dpy, rec.xwin, rec.style);
  if (rec.fullscreen && !rec.override_redirect) wm::set_fullscreen_state(dpy, rec.xwin);
}

void apply_icon(WindowRecord& rec, HICON icon) {
  const CursorRecord* c = cursor(icon);
  if (c && !c->net_wm_icon.empty()) wm::set_icon(x11::display(), rec.xwin, c->net_wm_icon);
}

long event_mask_for(const WindowRecord& rec) {
  long mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
              EnterWindowMask | LeaveWindowMask;
  // Key events of children travel up to the top-level window, which has the
  // focus; the server's key vector follows each focus gain, and the window
  // manager's state properties say when the window is minimised.
  if (!rec.parent) mask |= KeyPressMask | KeyReleaseMask | FocusChangeMask | KeymapStateMask | PropertyChangeMask;
  return mask;
}

Window make_xwindow(WindowRecord& rec, Window xparent, Visual* visual, int depth, Colormap* colormap_out) {
  Display* dpy = x11::display();
  XSetWindowAttributes attrs;
  std::memset(&attrs, 0, sizeof attrs);
  unsigned long mask = CWEventMask | CWBorderPixel | CWColormap | CWBitGravity;
  attrs.event_mask = event_mask_for(rec);
  attrs.border_pixel = 0;
  attrs.bit_gravity = NorthWestGravity;
  Colormap cmap;
  if (visual == DefaultVisual(dpy, x11::screen()))
    cmap = DefaultColormap(dpy, x11::screen());
  else
    cmap = XCreateColormap(dpy, x11::root(), visual, AllocNone);
  attrs.colormap = cmap;
  if (rec.override_redirect) {
    attrs.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  const BrushRecord* b = brush(rec.background);
  if (b && !b->null_brush) {
    rec.visual = visual;
    rec.colormap = cmap;
    attrs.background_pixel = pixel_for(rec, b->rgb);
    mask |= CWBackPixel;
  }
  Window w = XCreateWindow(dpy, xparent, rec.x, rec.y, static_cast<unsigned>(rec.width > 0 ? rec.width : 1),
                           static_cast<unsigned>(rec.height > 0 ? rec.height : 1), 0, depth, InputOutput, visual,
                           mask, &attrs);
  if (w) x11::own_window(w);
  *colormap_out = cmap;
  return w;
}

void map_and_focus(WindowRecord& rec) {
  Display* dpy = x11::display();
  XMapRaised(dpy, rec.xwin);
  rec.mapped = true;
  rec.needs_paint = true;
  if (rec.parent) return;
  // NOTE: XSetInputFocus fails with BadMatch on a window that is not yet
  // viewable, and a reparenting window manager maps the window only once it
  // has framed it, after XMapRaised has returned; wait (a second at most)
  // for the window to become viewable so that it takes the focus as a newly
  // shown window does.
  XEvent ev;
  Window target = rec.xwin;
  for (int i = 0; i < 200; ++i) {
    if (XCheckTypedWindowEvent(dpy, target, MapNotify, &ev)) break;
    XWindowAttributes wa;
    if (XGetWindowAttributes(dpy, target, &wa) && wa.map_state == IsViewable) break;
    usleep(5000);
  }
  x11::trap_begin();
  XSetInputFocus(dpy, rec.xwin, RevertToParent, CurrentTime);
  // Not viewable yet on a slow server or window manager: the focus is taken
  // when it maps.
  rec.wants_focus = x11::trap_end() != 0;
  if (x11::window_manager_present()) {
    wm::request_activation(dpy, rec.xwin);
    // Full screen covers one monitor, not every monitor the X screen spans.
    const x11::Monitor m = x11::primary_monitor();
    if (rec.fullscreen && m.index >= 0) wm::request_fullscreen_monitor(dpy, rec.xwin, m.index);
  }
  XFlush(dpy);
}

}  // namespace

WindowRecord* window(HWND wnd) {
  if (wnd == 0 || wnd > g_windows.size()) return nullptr;
  WindowRecord* rec = &g_windows[wnd - 1];
  return rec->alive ? rec : nullptr;
}

HWND window_from_x(Window xwin) {
  if (on_wayland()) return 0;
  Display* dpy = x11::display();
  if (!dpy || !g_context) return 0;
  XPointer data = nullptr;
  if (XFindContext(dpy, xwin, g_context, &data) != 0) return 0;
  HWND h = static_cast<HWND>(reinterpret_cast<uintptr_t>(data));
  return window(h) ? h : 0;
}

HWND window_handle_end() { return static_cast<HWND>(g_windows.size() + 1); }

WNDPROC window_procedure(HWND wnd) {
  const WindowRecord* rec = window(wnd);
  return rec ? rec->proc : nullptr;
}

bool window_owes_paint(HWND wnd) {
  const WindowRecord* rec = window(wnd);
  return rec && rec->needs_paint && rec->mapped;
}

void apply_title(const WindowRecord& rec) {
  if (on_wayland()) return;
  wm::set_title(x11::display(), rec.xwin, text::cp1252_to_utf8(rec.title.c_str()));
}

unsigned long pixel_for(const WindowRecord& rec, uint32_t rgb) {
  Display* dpy = x11::display();
  Visual* visual = rec.visual ? rec.visual : DefaultVisual(dpy, x11::screen());
  Colormap cmap = rec.colormap ? rec.colormap : DefaultColormap(dpy, x11::screen());
  return wm::rgb_pixel(dpy, visual, cmap, rgb);
}

bool recreate_with_visual(HWND wnd, Visual* visual, int depth) {
  WindowRecord* rec = window(wnd);
  Display* dpy = x11::display();
  if (!rec || !dpy) return false;
  x11::trap_begin();
  Window xparent = rec->parent ? window(rec->parent)->xwin : x11::root();
  int saved_x = rec->x, saved_y = rec->y;
  if (!rec->parent) {
    // Keep the window where it is on screen.
    Window child;
    XTranslateCoordinates(dpy, rec->xwin, x11::root(), 0, 0, &rec->x, &rec->y, &child);
  }
  Colormap cmap = 0;
  Visual* old_visual = rec->visual;
  Colormap old_cmap = rec->colormap;
  Window neww = make_xwindow(*rec, xparent, visual, depth, &cmap);
  Window oldw = rec->xwin;
  rec->xwin = neww;
  rec->visual = visual;
  rec->depth = depth;
  rec->colormap = cmap;
  if (!rec->parent) {
    set_top_level_properties(*rec);
    WNDCLASS cls;
    if (get_class_info(rec->class_name.c_str(), &cls)) apply_icon(*rec, cls.icon);
  }
  const CursorRecord* c = cursor(rec->cursor);
  if (c && c->xcursor) XDefineCursor(dpy, neww, c->xcursor);
  reapply_window_shape(wnd);
  // Children move over to the new window.
  Window root_ret, parent_ret, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(dpy, oldw, &root_ret, &parent_ret, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      HWND ch = window_from_x(children[i]);
      WindowRecord* crec = window(ch);
      if (crec) XReparentWindow(dpy, children[i], neww, crec->x, crec->y);
    }
    if (children) XFree(children);
  }
  XDeleteContext(dpy, oldw, g_context);
  XSaveContext(dpy, neww, g_context, reinterpret_cast<XPointer>(static_cast<uintptr_t>(wnd)));
  bool was_mapped = rec->mapped;
  x11::disown_window(oldw);
  XDestroyWindow(dpy, oldw);
  if (old_cmap && old_cmap != DefaultColormap(dpy, x11::screen()) && old_visual != visual) XFreeColormap(dpy, old_cmap);
  rec->mapped = false;
  if (was_mapped) map_and_focus(*rec);
  if (!rec->parent) {
    rec->x = saved_x;
    rec->y = saved_y;
  }
  return x11::trap_end() == 0;
}

namespace {

// What a new window's record holds from its class and its creation's
// arguments, whichever window system shows it.
WindowRecord new_record(const WNDCLASS& cls, const char* title, uint32_t style, HWND parent, int child_id) {
  const bool child = (style & WS_CHILD) != 0;
  WindowRecord rec;
  rec.alive = true;
  rec.parent = child ? parent : 0;
  rec.proc = cls.proc;
  rec.cursor = cls.cursor;
  rec.background = cls.background;
  rec.class_name = cls.name;
  rec.title = title ? title : "";
  rec.style = style;
  rec.child_id = child ? child_id : 0;
  return rec;
}

// A window on Wayland: the same record, a surface in place of the X window.
HWND create_wayland_window(const WNDCLASS& cls, const char* title, uint32_t style, int x, int y, int width,
                           int height, HWND parent, int child_id) {
  if (!wl::connect_or_fail()) return 0;
  const bool child = (style & WS_CHILD) != 0;
  if (child && !window(parent)) {
    fail("a child window of class '%s' needs a parent window that exists", cls.name);
    return 0;
  }
  WindowRecord rec = new_record(cls, title, style, parent, child_id);
  // A top-level window's client origin is the screen's origin: Wayland
  // tells no client where its windows are.
  rec.x = child && x != CW_USEDEFAULT ? x : 0;
  rec.y = child && y != CW_USEDEFAULT ? y : 0;
  rec.width = (width == CW_USEDEFAULT) ? 640 : width;
  rec.height = (height == CW_USEDEFAULT) ? 480 : height;
  if (rec.width <= 0 || rec.height <= 0 || rec.width > 32767 || rec.height > 32767) {
    fail("a window of %d x %d pixels cannot be made", rec.width, rec.height);
    return 0;
  }
  // A window without a caption that covers the screen is a full-screen one.
  if (!child && (style & WS_CAPTION) != WS_CAPTION && rec.width >= wl::screen_width() &&
      rec.height >= wl::screen_height() && (x == CW_USEDEFAULT || x <= 0) && (y == CW_USEDEFAULT || y <= 0))
    rec.fullscreen = true;
  g_windows.push_back(std::move(rec));
  const HWND wnd = static_cast<HWND>(g_windows.size());
  if (!wl::create_surface(wnd)) {
    g_windows.back().alive = false;
    return 0;
  }
  WindowRecord* r = window(wnd);
  WNDPROC proc = r->proc;
  if (proc(wnd, WM_CREATE, 0, 0) == -1) {
    destroy_window(wnd);
    fail("the window procedure of class '%s' refused the new window", cls.name);
    return 0;
  }
  r = window(wnd);
  if (!r) {
    fail("the new window of class '%s' was destroyed while it was being made", cls.name);
    return 0;
  }
  if (style & WS_VISIBLE) wl::show_surface(wnd, true);
  return wnd;
}

}  // namespace

}  // namespace internal

using namespace internal;

HWND create_window(const char* class_name, const char* title, uint32_t style, int x, int y, int width, int height,
                   HWND parent, int child_id) {
  ensure_builtin_classes();
  WNDCLASS cls;
  if (!get_class_info(class_name, &cls)) {
    fail("no window class '%s' is registered", class_name ? class_name : "");
    return 0;
  }
  if (const char* refusal = window_system_refusal()) {
    fail("%s", refusal);
    return 0;
  }
  if (on_wayland()) return create_wayland_window(cls, title, style, x, y, width, height, parent, child_id);
  Display* dpy = x11::display_or_fail();
  if (!dpy) return 0;
  const bool child = (style & WS_CHILD) != 0;
  WindowRecord* prec = window(parent);
  if (child && !prec) {
    fail("a child window of class '%s' needs a parent window that exists", class_name);
    return 0;
  }
  if (!g_context) g_context = XUniqueContext();

  WindowRecord rec = new_record(cls, title, style, parent, child_id);
  rec.x = (x == CW_USEDEFAULT) ? 0 : x;
  rec.y = (y == CW_USEDEFAULT) ? 0 : y;
  rec.width = (width == CW_USEDEFAULT) ? 640 : width;
  rec.height = (height == CW_USEDEFAULT) ? 480 : height;
  if (rec.width <= 0 || rec.height <= 0 || rec.width > 32767 || rec.height > 32767) {
    fail("a window of %d x %d pixels cannot be made", rec.width, rec.height);
    return 0;
  }

  Visual* visual;
  int depth;
  if (child) {
    visual = prec->visual;
    depth = prec->depth;
  } else if (!default_gl_visual(&visual, &depth)) {
    visual = DefaultVisual(dpy, x11::screen());
    depth = DefaultDepth(dpy, x11::screen());
  }
  if (!child) {
    // A window without a caption that covers the screen (the primary
    // monitor, at the origin of screen coordinates) is a full-screen window:
    // the window manager's full-screen state where there is one.
    // NOTE: with no window manager nobody acts on _NET_WM_STATE, so the window
    // is an override-redirect one at the monitor's corner instead.
    const x11::Monitor m = x11::primary_monitor();
    if ((style & WS_CAPTION) != WS_CAPTION && rec.width >= m.width && rec.height >= m.height && rec.x <= 0 &&
        rec.y <= 0) {
      rec.fullscreen = true;
      rec.override_redirect = !x11::window_manager_present();
      rec.x = 0;
      rec.y = 0;
    }
    // Top-level positions are kept in the X screen's coordinates.
    rec.x = x11::root_x(rec.x);
    rec.y = x11::root_y(rec.y);
  }
  rec.visual = visual;
  rec.depth = depth;

  x11::trap_begin();
  Window xparent = child ? prec->xwin : x11::root();
  Colormap cmap = 0;
  rec.xwin = make_xwindow(rec, xparent, visual, depth, &cmap);
  rec.colormap = cmap;
  const int err = x11::trap_end();
  if (err != 0 || !rec.xwin) {
    fail("the X server refused to make the window (%s)", x11::error_text(err).c_str());
    return 0;
  }

  g_windows.push_back(std::move(rec));
  HWND wnd = static_cast<HWND>(g_windows.size());
  WindowRecord* r = &g_windows.back();
  XSaveContext(dpy, r->xwin, g_context, reinterpret_cast<XPointer>(static_cast<uintptr_t>(wnd)));
  x11::trap_begin();
  if (!child) {
    set_top_level_properties(*r);
    apply_icon(*r, cls.icon);
  }
  const CursorRecord* c = cursor(r->cursor);
  if (c && c->xcursor) XDefineCursor(dpy, r->xwin, c->xcursor);
  x11::trap_end();

  WNDPROC proc = r->proc;
  if (proc(wnd, WM_CREATE, 0, 0) == -1) {
    destroy_window(wnd);
    fail("the window procedure of class '%s' refused the new window", class_name);
    return 0;
  }
  r = window(wnd);
  if (!r) {
    fail("the new window of class '%s' was destroyed while it was being made", class_name);
    return 0;
  }
  if (style & WS_VISIBLE) map_and_focus(*r);
  return wnd;
}

bool internal::is_window(HWND wnd) { return window(wnd) != nullptr; }

namespace {

void destroy_tree(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec || rec->destroying) return;
  rec->destroying = true;
  // The window hears of its end first, then its children.
  rec->proc(wnd, WM_DESTROY, 0, 0);
  for (HWND h = 1; h < window_handle_end(); ++h) {
    WindowRecord* c = window(h);
    if (c && c->parent == wnd) destroy_tree(h);
  }
}

void release_tree(HWND wnd) {
  for (HWND h = 1; h < window_handle_end(); ++h) {
    WindowRecord* c = window(h);
    if (c && c->parent == wnd) release_tree(h);
  }
  WindowRecord* rec = window(wnd);
  if (!rec) return;
  Display* dpy = x11::display();
  note_capture_lost(wnd);
  forget_window_messages(wnd);
  forget_window_shape(wnd);
  if (rec->dc) release_window_dc(rec->dc);
  if (rec->wl) {
    wl::destroy_surface(wnd);
  } else {
    XDeleteContext(dpy, rec->xwin, g_context);
    x11::disown_window(rec->xwin);
  }
  rec->alive = false;
  rec->props.clear();
}

}  // namespace

bool destroy_window(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec) return false;
  if (rec->destroying) return true;
  destroy_tree(wnd);
  rec = window(wnd);
  if (!rec) return true;
  Display* dpy = x11::display();
  Window xwin = rec->xwin;
  Colormap cmap = rec->colormap;
  bool top = rec->parent == 0;
  release_tree(wnd);
  if (on_wayland()) return true;
  x11::trap_begin();
  XDestroyWindow(dpy, xwin);
  if (top && cmap && cmap != DefaultColormap(dpy, x11::screen())) XFreeColormap(dpy, cmap);
  x11::trap_end();
  return true;
}

void internal::window_destroyed_elsewhere(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec || rec->destroying) return;
  Display* dpy = x11::display();
  // Its children went with it.
  x11::note_window_gone(rec->xwin);
  for (HWND h = 1; h < window_handle_end(); ++h) {
    WindowRecord* c = window(h);
    for (HWND up = c ? c->parent : 0; up; up = window(up) ? window(up)->parent : 0)
      if (up == wnd) {
        x11::note_window_gone(c->xwin);
        break;
      }
  }
  destroy_tree(wnd);
  rec = window(wnd);
  if (!rec) return;
  const Colormap cmap = rec->colormap;
  const bool top = rec->parent == 0;
  release_tree(wnd);
  if (top && cmap && cmap != DefaultColormap(dpy, x11::screen())) {
    x11::trap_begin();
    XFreeColormap(dpy, cmap);
    x11::trap_end();
  }
}

void internal::refit_full_screen_windows() {
  Display* dpy = x11::display();
  const x11::Monitor m = x11::primary_monitor();
  for (HWND h = 1; h < window_handle_end(); ++h) {
    WindowRecord* rec = window(h);
    if (!rec || rec->parent || !rec->fullscreen || !rec->override_redirect) continue;
    rec->x = m.x;
    rec->y = m.y;
    x11::trap_begin();
    XMoveResizeWindow(dpy, rec->xwin, m.x, m.y, static_cast<unsigned>(m.width), static_cast<unsigned>(m.height));
    x11::trap_end();
  }
}

bool show_window(HWND wnd, int show_command) {
  WindowRecord* rec = window(wnd);
  if (!rec) return false;
  bool was = rec->mapped;
  if (rec->wl) {
    if (show_command == SW_HIDE) {
      rec->style &= ~WS_VISIBLE;
      if (rec->mapped) wl::show_surface(wnd, false);
    } else {
      rec->style |= WS_VISIBLE;
      if (!rec->mapped) wl::show_surface(wnd, true);
    }
    return was;
  }
  if (show_command == SW_HIDE) {
    if (rec->mapped) XUnmapWindow(x11::display(), rec->xwin);
    rec->mapped = false;
    rec->style &= ~WS_VISIBLE;
  } else {
    rec->style |= WS_VISIBLE;
    if (!rec->mapped) map_and_focus(*rec);
  }
  return was;
}

bool update_window(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec) return false;
  if (rec->needs_paint && rec->mapped) send_message(wnd, WM_PAINT, 0, 0);
  return true;
}

}  // namespace tvxp
