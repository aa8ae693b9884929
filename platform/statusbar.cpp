// The status bar: a child window along the bottom of its parent, split into
// parts by their right edges, one text per part.
#include <tvxp/window.h>

#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "statusbar_paint.h"
#include "wayland.h"
#include "window_internal.h"

namespace tvxp {
namespace internal {
namespace {

// The same name serves registration in ensure_builtin_classes and creation in
// create_status_window.
const char STATUS_CLASS[] = "msctls_statusbar32";
// Fixed height in pixels, used both when the bar is created and when WM_SIZE places it again.
const int STATUS_HEIGHT = 22;

// Per-bar state, where edges and texts may differ in length: SB_SETPARTS grows texts to at least
// the number of edges, and SB_SETTEXTA can grow it past them.
struct StatusData {
  std::vector<int> edges;  // right edge of each part; -1 reaches the right end
  std::vector<std::string> texts;
};
// An entry is made on WM_CREATE and erased on WM_DESTROY; the other handlers use operator[], which
// would insert an empty entry for a window not yet seen.
std::map<HWND, StatusData> g_status;
// Loaded on first paint and kept; if both font names fail it stays null and parts are drawn
// without text.
XFontStruct* g_font = nullptr;

XFontStruct* font(Display* dpy) {
  if (!g_font) {
    g_font = XLoadQueryFont(dpy, "-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-iso8859-1");
    if (!g_font) g_font = XLoadQueryFont(dpy, "fixed");
  }
  return g_font;
}

// On Wayland the picture is drawn into the window's pixel buffer by paint_status_bar and then
// presented. On X it is drawn with a graphics context made and freed for this one paint.
void paint(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec) return;
  StatusData& data = g_status[wnd];
  if (rec->wl) {
    // Wayland has no server-side drawing: the layer paints the picture.
    uint32_t* pixels = wl::window_pixels(wnd);
    if (!pixels) return;
    Canvas canvas{pixels, rec->width, rec->height, rec->width};
    status::paint_status_bar(canvas, data.edges, data.texts);
    wl::present_pixels(wnd);
    return;
  }
  Display* dpy = x11::display();
  if (!dpy) return;
  GC gc = XCreateGC(dpy, rec->xwin, 0, nullptr);
  XSetForeground(dpy, gc, pixel_for(*rec, 0xF0F0F0));
  XFillRectangle(dpy, rec->xwin, gc, 0, 0, static_cast<unsigned>(rec->width), static_cast<unsigned>(rec->height));
  XSetForeground(dpy, gc, pixel_for(*rec, 0xA0A0A0));
  XDrawLine(dpy, rec->xwin, gc, 0, 0, rec->width, 0);
  XFontStruct* f = font(dpy);
  if (f) XSetFont(dpy, gc, f->fid);
  int left = 0;
  // With no edges the whole width is one part. With edges {100, 200, -1} on a width of 300 the
  // parts are 0..100, 100..200 and 200..300, with separator lines at x = 100 and x = 200.
  size_t parts = data.edges.empty() ? 1 : data.edges.size();
  for (size_t i = 0; i < parts; ++i) {
    int right = data.edges.empty() ? -1 : data.edges[i];
    // An edge that is negative or past the width is taken as the width, so any later parts
    // collapse to zero width at the right end.
    if (right < 0 || right > rec->width) right = rec->width;
    if (i > 0) {
      XSetForeground(dpy, gc, pixel_for(*rec, 0xA0A0A0));
      XDrawLine(dpy, rec->xwin, gc, left, 3, left, rec->height - 3);
    }
    if (i < data.texts.size() && !data.texts[i].empty() && f) {
      XSetForeground(dpy, gc, pixel_for(*rec, 0x000000));
      // Clips the text to its own part; the clip width is zero when the edge does not lie right of
      // left.
      XRectangle clip = {static_cast<short>(left), 0, static_cast<unsigned short>(right > left ? right - left : 0),
                         static_cast<unsigned short>(rec->height)};
      XSetClipRectangles(dpy, gc, 0, 0, &clip, 1, Unsorted);
      // Centres the text vertically: with height 22, ascent 11 and descent 2 the baseline is (22 +
      // 11 - 2) / 2 = 15.
      int baseline = (rec->height + f->ascent - f->descent) / 2;
      // Core fonts are Latin-1, which the code page matches outside 0x80..0x9F.
      XDrawString(dpy, rec->xwin, gc, left + 4, baseline, data.texts[i].data(), static_cast<int>(data.texts[i].size()));
      // The clip is removed so the next separator line is not cut off by this part's clip.
      XSetClipMask(dpy, gc, None);
    }
    left = right;
  }
  XFreeGC(dpy, gc);
  XFlush(dpy);
}

LRESULT status_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      g_status[wnd] = StatusData{};
      return 0;
    case WM_DESTROY:
      g_status.erase(wnd);
      return 0;
    case WM_PAINT:
      begin_paint(wnd);
      paint(wnd);
      end_paint(wnd);
      return 0;
    case WM_SIZE: {
      // The parent was resized and passes it on: the bar spans its new
      // width along its new bottom edge.
      WindowRecord* rec = window(wnd);
      WindowRecord* prec = rec ? window(rec->parent) : nullptr;
      if (!prec) return 0;
      if (rec->width != prec->width || rec->y != prec->height - STATUS_HEIGHT)
        move_window(wnd, 0, prec->height - STATUS_HEIGHT, prec->width, STATUS_HEIGHT, true);
      return 0;
    }
    case SB_SETPARTS: {
      StatusData& data = g_status[wnd];
      int n = static_cast<int>(wparam);
      // Up to 256 parts; n of 0 clears the edges, which leaves a single full-width part.
      if (n < 0 || n > 256) return 0;
      const int32_t* edges = reinterpret_cast<const int32_t*>(lparam);
      if (n > 0 && !edges) return 0;
      data.edges.assign(edges, edges + n);
      // Texts are never shrunk here, so text set for a part survives a call that sets fewer parts.
      if (data.texts.size() < data.edges.size()) data.texts.resize(data.edges.size());
      invalidate_rect(wnd, nullptr, true);
      return 1;
    }
    case SB_GETPARTS: {
      StatusData& data = g_status[wnd];
      int32_t* out = reinterpret_cast<int32_t*>(lparam);
      size_t n = data.edges.size();
      if (out)
        for (size_t i = 0; i < n && i < wparam; ++i) out[i] = data.edges[i];
      return static_cast<LRESULT>(n);
    }
    case SB_SETTEXTA: {
      StatusData& data = g_status[wnd];
      size_t part = wparam & 0xFF;
      if (part > 255) return 0;
      // Text for a part beyond the current edges is kept and appears once enough parts exist.
      if (data.texts.size() <= part) data.texts.resize(part + 1);
      const char* text = reinterpret_cast<const char*>(lparam);
      data.texts[part] = text ? text : "";
      invalidate_rect(wnd, nullptr, true);
      return 1;
    }
    case SB_GETTEXTA: {
      StatusData& data = g_status[wnd];
      size_t part = wparam & 0xFF;
      if (part >= data.texts.size()) return 0;
      char* out = reinterpret_cast<char*>(lparam);
      // The caller's buffer must hold the text plus a terminator; the return value counts the text
      // without the terminator.
      if (out) data.texts[part].copy(out, data.texts[part].size()), out[data.texts[part].size()] = '\0';
      return static_cast<LRESULT>(data.texts[part].size());
    }
    default:
      return def_window_proc(wnd, message, wparam, lparam);
  }
}

}  // namespace

// The static flag makes registration happen once for the life of the process, however often this
// is called.
void ensure_builtin_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS cls{};
  cls.proc = status_proc;
  cls.background = get_sys_color_brush(COLOR_BTNFACE);
  cls.name = STATUS_CLASS;
  register_class(cls);
}

}  // namespace internal

// Returns 0 when the parent is not a known window. The bar is placed across the parent's bottom at
// its current width, and the given text goes into part 0.
HWND create_status_window(uint32_t style, const char* text, HWND parent, int id) {
  internal::WindowRecord* prec = internal::window(parent);
  if (!prec) return 0;
  HWND wnd = create_window(internal::STATUS_CLASS, "", style | WS_CHILD, 0, prec->height - internal::STATUS_HEIGHT,
                           prec->width, internal::STATUS_HEIGHT, parent, id);
  if (wnd) send_message(wnd, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return wnd;
}

}  // namespace tvxp
