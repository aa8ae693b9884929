// Windows as Wayland surfaces: top-level windows through libdecor (which
// draws a title bar where the compositor draws none and the style asks for a
// caption), child windows as subsurfaces of their parent's surface.
#include "wayland_common.h"

#include <poll.h>

#include "failure.h"
#include "text_codec.h"
#include "wm.h"

namespace tvxp::internal::wl {
namespace {

// Our surfaces carry this tag; the decorations' surfaces, which the same
// pointer enters, carry none.
const char* const kTag = "tarvex";

HWND handle_of(void* data) { return static_cast<HWND>(reinterpret_cast<uintptr_t>(data)); }

void place_child(HWND wnd) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s || !s->subsurface) return;
  const int parent = scale_of(rec->parent);
  s->scale = child_scale(parent, rec->width, rec->height);
  wl_surface_set_buffer_scale(s->surface, s->scale);
  wl_subsurface_set_position(s->subsurface, to_logical(rec->x, parent), to_logical(rec->y, parent));
}

// The window draws at a new buffer scale (the output it is on changed): it
// keeps its size in logical pixels, and the program hears of its size in
// its own.
void rescale(HWND wnd, int scale) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s || s->subsurface || scale == s->scale) return;
  const int logical_w = to_logical(rec->width, s->scale), logical_h = to_logical(rec->height, s->scale);
  s->scale = scale;
  wl_surface_set_buffer_scale(s->surface, scale);
  rec->width = logical_w * scale;
  rec->height = logical_h * scale;
  if (s->egl_window) wl_egl_window_resize(s->egl_window, rec->width, rec->height, 0, 0);
  for (HWND h = 1; h < window_handle_end(); ++h)
    if (window(h) && window(h)->parent == wnd) {
      place_child(h);
      present_pixels(h);
    }
  input_resized(wnd, rec->width, rec->height);
}

void surface_enter(void* data, wl_surface*, wl_output* output) {
  for (const Output& o : conn().outputs)
    if (o.output == output) rescale(handle_of(data), o.scale);
}

void surface_leave(void*, wl_surface*, wl_output*) {}

const wl_surface_listener kSurfaceListener = {surface_enter, surface_leave};

void frame_configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  const HWND wnd = handle_of(data);
  WindowRecord* rec = window(wnd);
  if (!rec || !rec->wl) return;
  Surface& s = *rec->wl;
  int width = 0, height = 0;
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  libdecor_configuration_get_window_state(configuration, &state);
  const bool full = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
  // A size of 0 leaves it to the window. A window of fixed size keeps its
  // own unless it asked to fill the output itself; the compositor then
  // centres it (the protocol lets a full-screen window be smaller).
  // Sizes here are logical pixels; the record's are the program's.
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 ||
      height <= 0 || (s.fixed_size && !(full && rec->fullscreen))) {
    width = to_logical(rec->width, s.scale);
    height = to_logical(rec->height, s.scale);
  }
  libdecor_state* st = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, st, configuration);
  libdecor_state_free(st);
  width *= s.scale;
  height *= s.scale;
  const bool resized = width != rec->width || height != rec->height;
  rec->width = width;
  rec->height = height;
  if (s.egl_window) wl_egl_window_resize(s.egl_window, width, height, 0, 0);
  if (!s.configured) {
    s.configured = true;
    rec->needs_paint = true;
  }
  if (resized) input_resized(wnd, width, height);
}

void frame_close(libdecor_frame*, void* data) { input_close_request(handle_of(data)); }

void frame_commit(libdecor_frame*, void* data) {
  WindowRecord* rec = window(handle_of(data));
  if (rec && rec->wl) wl_surface_commit(rec->wl->surface);
}

void frame_dismiss_popup(libdecor_frame*, const char*, void*) {}

libdecor_frame_interface g_frame_interface = {frame_configure, frame_close, frame_commit, frame_dismiss_popup,
                                              {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};

// Waits (a few seconds at most) for the compositor's first configuration of
// a top-level window: nothing may be drawn on it before.
void await_configuration(HWND wnd) {
  for (int i = 0; i < 300; ++i) {
    WindowRecord* rec = window(wnd);
    if (!rec || !rec->wl || rec->wl->configured) return;
    dispatch_wait(10);
  }
}

}  // namespace

int scale_of(HWND wnd) {
  const Surface* s = surface_of(wnd);
  return s ? s->scale : 1;
}

Surface* surface_of(HWND wnd) {
  WindowRecord* rec = window(wnd);
  return rec ? rec->wl : nullptr;
}

HWND window_of(wl_surface* surface) {
  if (!surface) return 0;
  if (wl_proxy_get_tag(reinterpret_cast<wl_proxy*>(surface)) != &kTag) return 0;
  const HWND wnd = handle_of(wl_surface_get_user_data(surface));
  return window(wnd) ? wnd : 0;
}

bool create_surface(HWND wnd) {
  WindowRecord* rec = window(wnd);
  Connection& c = conn();
  if (!rec) return false;
  Surface* s = new Surface;
  s->surface = wl_compositor_create_surface(c.compositor);
  wl_proxy_set_tag(reinterpret_cast<wl_proxy*>(s->surface), &kTag);
  wl_surface_set_user_data(s->surface, reinterpret_cast<void*>(static_cast<uintptr_t>(wnd)));
  rec->wl = s;
  if (rec->parent) {
    Surface* parent = surface_of(rec->parent);
    s->subsurface = wl_subcompositor_get_subsurface(c.subcompositor, s->surface, parent->surface);
    place_child(wnd);
    // Drawn on its own, not only when the parent next presents.
    wl_subsurface_set_desync(s->subsurface);
    s->configured = true;
    return true;
  }
  s->frame = libdecor_decorate(c.decor, s->surface, &g_frame_interface,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(wnd)));
  if (!s->frame) {
    wl_surface_destroy(s->surface);
    delete s;
    rec->wl = nullptr;
    return fail("%s", "the Wayland compositor refused the window");
  }
  apply_title(wnd);
  libdecor_frame_set_app_id(s->frame, wm::program_instance_name());
  wl_surface_add_listener(s->surface, &kSurfaceListener, reinterpret_cast<void*>(static_cast<uintptr_t>(wnd)));
  // The window is made in logical pixels and draws at the screen output's
  // scale from the first frame; it hears of its size in its own pixels
  // once shown (another output's scale follows when it enters it).
  const Output* out = screen_output();
  s->initial_scale = out ? out->scale : 1;
  // Without a sizing frame the size is the program's alone.
  s->fixed_size = !(rec->style & WS_THICKFRAME);
  if (s->fixed_size) {
    libdecor_frame_set_min_content_size(s->frame, rec->width, rec->height);
    libdecor_frame_set_max_content_size(s->frame, rec->width, rec->height);
    libdecor_frame_unset_capabilities(s->frame, LIBDECOR_ACTION_RESIZE);
  }
  // A window without a caption has no title bar either.
  if ((rec->style & WS_CAPTION) != WS_CAPTION) libdecor_frame_set_visibility(s->frame, false);
  if (rec->fullscreen) libdecor_frame_set_fullscreen(s->frame, nullptr);
  return true;
}

void destroy_surface(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec || !rec->wl) return;
  Surface* s = rec->wl;
  forget_surface(s->surface);
  if (s->frame_callback) wl_callback_destroy(s->frame_callback);
  release_egl_surface(s);
  release_pixels(s);
  if (s->frame) libdecor_frame_unref(s->frame);
  if (s->subsurface) wl_subsurface_destroy(s->subsurface);
  wl_surface_destroy(s->surface);
  delete s;
  rec->wl = nullptr;
  flush();
}

void show_surface(HWND wnd, bool show) {
  WindowRecord* rec = window(wnd);
  if (!rec || !rec->wl) return;
  Surface& s = *rec->wl;
  if (!show) {
    // A surface without a buffer is not shown; a top-level one must then be
    // configured again before it is.
    wl_surface_attach(s.surface, nullptr, 0, 0);
    wl_surface_commit(s.surface);
    if (s.frame) s.configured = false;
    rec->mapped = false;
    flush();
    return;
  }
  rec->mapped = true;
  rec->needs_paint = true;
  if (s.frame) {
    if (s.initial_scale > 1) {
      rescale(wnd, s.initial_scale);
      s.initial_scale = 1;
    }
    libdecor_frame_map(s.frame);
    flush();
    await_configuration(wnd);
  }
}

void place_surface(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec || !rec->wl) return;
  Surface& s = *rec->wl;
  if (s.subsurface) place_child(wnd);
  if (s.frame && s.fixed_size) {
    libdecor_frame_set_min_content_size(s.frame, to_logical(rec->width, s.scale), to_logical(rec->height, s.scale));
    libdecor_frame_set_max_content_size(s.frame, to_logical(rec->width, s.scale), to_logical(rec->height, s.scale));
  }
  if (s.egl_window) wl_egl_window_resize(s.egl_window, rec->width, rec->height, 0, 0);
  flush();
}

void apply_title(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (rec && rec->wl && rec->wl->frame)
    libdecor_frame_set_title(rec->wl->frame, text::cp1252_to_utf8(rec->title.c_str()).c_str());
}

}  // namespace tvxp::internal::wl
