// Window records, and the objects windows use, shared inside the layer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <tvxp/types.h>

#include "objects.h"
#include "queue.h"
#include "window_queries.h"
#include "x11_common.h"

namespace tvxp::internal {

namespace wl {
struct Surface;
}

struct WindowRecord {
  bool alive = false;
  bool destroying = false;
  Window xwin = 0;
  HWND parent = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string class_name;
  std::string title;  // as given (Windows-1252)
  uint32_t style = 0;
  int child_id = 0;
  int x = 0, y = 0;            // child: in the parent's client area; top-level: client origin on screen
  int width = 0, height = 0;  // client size
  bool mapped = false;
  bool iconic = false;  // minimised: mapped as far as X goes, but not shown
  bool needs_paint = false;
  bool fullscreen = false;
  bool override_redirect = false;
  bool wants_focus = false;  // shown, but not yet viewable when it asked for the focus
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  HDC dc = 0;
  int pixel_format = 0;
  wl::Surface* wl = nullptr;  // on Wayland, in place of the X window
  std::vector<std::pair<std::string, uintptr_t>> props;
};

// The record of a live window, or nullptr.
WindowRecord* window(HWND wnd);
// The window behind an X window, or 0.
HWND window_from_x(Window xwin);

// The visual that top-level windows are made with, so that a GL context can
// be made on them without recreating the window.
bool default_gl_visual(Visual** visual, int* depth);
// Re-creates the X window of `wnd` with another visual (a window's visual is
// fixed at creation), keeping its handle, geometry, properties and children.
bool recreate_with_visual(HWND wnd, Visual* visual, int depth);

// Brushes, cursors and the device contexts of windows, in the layer's table
// of objects.
inline const BrushRecord* brush(HBRUSH h) { return g_objects.get<BrushRecord>(h); }
inline const CursorRecord* cursor(HCURSOR h) { return g_objects.get<CursorRecord>(h); }
inline DcRecord* dc(HDC h) { return g_objects.get<DcRecord>(h); }
inline HDC new_window_dc(HWND wnd) { return g_objects.add<DcRecord>(wnd); }
inline void release_window_dc(HDC h) { g_objects.release<DcRecord>(h); }

// Another client destroyed the window's X window: the window is destroyed
// as destroy_window would (its procedure and its children's hear of it) but
// with no more requests about the X window.
void window_destroyed_elsewhere(HWND wnd);
// The screen changed under the program: full-screen windows that no window
// manager looks after are fitted to the primary monitor again.
void refit_full_screen_windows();

// The capture ends with the window that holds it (x11_events.cpp).
void note_capture_lost(HWND wnd);

// Puts the window's title (rec.title) on its X window.
void apply_title(const WindowRecord& rec);

// Pixel value of an 0x00RRGGBB colour on a window's colormap.
unsigned long pixel_for(const WindowRecord& rec, uint32_t rgb);

// The layer's own window classes (the status bar) are registered on demand.
void ensure_builtin_classes();

}  // namespace tvxp::internal
