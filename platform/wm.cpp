// Window-manager properties and protocols, and colour pixels.
#include "wm.h"

#include <X11/Xatom.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <tvxp/types.h>

#include "pixel_channels.h"
#include "text_codec.h"

namespace tvxp::internal::wm {

const char* program_instance_name() {
  // The name the program was started by, without its directory.
  const char* name = program_invocation_short_name;
  // Falls back to "tarvex" when the glibc global is null or empty.
  return name && *name ? name : "tarvex";
}

void set_class_hint(Display* dpy, Window win, const char* instance, const char* class_name) {
  XClassHint hint;
  // XClassHint's fields are plain char*, hence the casts; the strings are only passed on to
  // WM_CLASS.
  hint.res_name = const_cast<char*>(instance);
  hint.res_class = const_cast<char*>(class_name);
  XSetClassHint(dpy, win, &hint);
}

void set_title(Display* dpy, Window win, const std::string& utf8) {
  // The EWMH names come first, as raw UTF-8; the ICCCM WM_NAME and WM_ICON_NAME below serve window
  // managers that read only those.
  const Atom utf8_string = x11::atom("UTF8_STRING");
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  XChangeProperty(dpy, win, x11::atom("_NET_WM_NAME"), utf8_string, 8, PropModeReplace, bytes, length);
  XChangeProperty(dpy, win, x11::atom("_NET_WM_ICON_NAME"), utf8_string, 8, PropModeReplace, bytes, length);
  XTextProperty prop;
  char* list[1] = {const_cast<char*>(utf8.c_str())};
  // Xutf8TextListToTextProperty returns a positive count of characters it could not convert while
  // still building the property, so only a negative result falls back to Latin-1 text.
  if (Xutf8TextListToTextProperty(dpy, list, 1, XStdICCTextStyle, &prop) >= Success) {
    XSetWMName(dpy, win, &prop);
    XSetWMIconName(dpy, win, &prop);
    // prop.value was allocated by Xlib and must be freed here after both properties are set.
    XFree(prop.value);
  } else {
    const std::string latin1 = text::utf8_to_latin1(utf8);
    XStoreName(dpy, win, latin1.c_str());
    XSetIconName(dpy, win, latin1.c_str());
  }
}

void set_size_and_input_hints(Display* dpy, Window win, const Placement& placement) {
  XSizeHints* size = XAllocSizeHints();
  if (size) {
    // With PPosition and NorthWestGravity, x and y place the top-left corner of the frame.
    size->flags = PPosition | PWinGravity;
    // NOTE: window managers that follow ICCCM 4.1.2.3 (most of them) place a
    // window where they like unless USPosition says that the position came
    // from the user; the program's own position is meant to be kept, so it
    // is flagged as the user's.
    if (placement.program_position) size->flags |= USPosition;
    size->x = placement.x;
    size->y = placement.y;
    // Equal minimum and maximum sizes tell the window manager not to resize. For example, 300x200
    // gives a minimum and a maximum of 300x200.
    if (placement.fixed_size) {
      size->flags |= PMinSize | PMaxSize;
      size->min_width = size->max_width = placement.width;
      size->min_height = size->max_height = placement.height;
    }
    size->win_gravity = NorthWestGravity;
    XSetWMNormalHints(dpy, win, size);
    XFree(size);
  }
  XWMHints* wm = XAllocWMHints();
  if (wm) {
    // input True asks for keyboard focus from the window manager, and NormalState asks for the
    // window to appear mapped rather than iconified.
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(dpy, win, wm);
    XFree(wm);
  }
}

void set_frame_hints(Display* dpy, Window win, uint32_t style) {
  struct {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  } hints = {3, 0, 0, 0, 0};
  const unsigned long FUNC_RESIZE = 2, FUNC_MOVE = 4, FUNC_MINIMIZE = 8, FUNC_MAXIMIZE = 16, FUNC_CLOSE = 32;
  const unsigned long DECOR_BORDER = 2, DECOR_RESIZEH = 4, DECOR_TITLE = 8, DECOR_MENU = 16, DECOR_MINIMIZE = 32,
                      DECOR_MAXIMIZE = 64;
  // Moving is always allowed; the other functions follow the style bits.
  hints.functions = FUNC_MOVE;
  if (style & WS_SYSMENU) hints.functions |= FUNC_CLOSE;
  if (style & WS_MINIMIZEBOX) hints.functions |= FUNC_MINIMIZE;
  if (style & WS_MAXIMIZEBOX) hints.functions |= FUNC_MAXIMIZE;
  if (style & WS_THICKFRAME) hints.functions |= FUNC_RESIZE;
  // Both WS_CAPTION bits must be set for a title bar. For example, WS_CAPTION|WS_SYSMENU gives
  // decorations 2|8|16 = 26 and functions 4|32 = 36.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    hints.decorations = DECOR_BORDER | DECOR_TITLE;
    if (style & WS_SYSMENU) hints.decorations |= DECOR_MENU;
    if (style & WS_MINIMIZEBOX) hints.decorations |= DECOR_MINIMIZE;
    if (style & WS_MAXIMIZEBOX) hints.decorations |= DECOR_MAXIMIZE;
    if (style & WS_THICKFRAME) hints.decorations |= DECOR_RESIZEH;
  } else if (style & WS_BORDER) {
    hints.decorations = DECOR_BORDER;
  }
  Atom a = x11::atom("_MOTIF_WM_HINTS");
  // The last argument counts 32-bit elements, not bytes, and Xlib takes format-32 data as longs.
  XChangeProperty(dpy, win, a, a, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

void set_pid(Display* dpy, Window win) {
  // pid is widened to long because Xlib reads format-32 property data as longs.
  long pid = static_cast<long>(getpid());
  XChangeProperty(dpy, win, x11::atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
}

void set_fullscreen_state(Display* dpy, Window win) {
  Atom state = x11::atom("_NET_WM_STATE_FULLSCREEN");
  // Replaces the whole _NET_WM_STATE list, so any other state atoms on the window are dropped.
  XChangeProperty(dpy, win, x11::atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&state), 1);
}

namespace {

// A request about a window to the window manager, which listens on the root.
void ask_window_manager(Display* dpy, Window win, const char* type, const long (&data)[5]) {
  XEvent msg;
  // Zeroing leaves the unused fields of the event defined.
  std::memset(&msg, 0, sizeof msg);
  msg.xclient.type = ClientMessage;
  msg.xclient.window = win;
  msg.xclient.message_type = x11::atom(type);
  msg.xclient.format = 32;
  for (int i = 0; i < 5; ++i) msg.xclient.data.l[i] = data[i];
  // The window manager selects substructure redirection on the root, so it receives this;
  // propagate is False.
  XSendEvent(dpy, x11::root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &msg);
}

}  // namespace

void request_fullscreen_monitor(Display* dpy, Window win, int monitor) {
  // Top, bottom, left and right edges all on the one monitor; from an application.
  ask_window_manager(dpy, win, "_NET_WM_FULLSCREEN_MONITORS", {monitor, monitor, monitor, monitor, 1});
}

// A window counts as iconic when WM_STATE says IconicState or _NET_WM_STATE lists HIDDEN. The trap
// keeps errors from a vanished window quiet.
bool is_iconic(Display* dpy, Window win) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool iconic = false;
  x11::trap_begin();
  const Atom wm_state = x11::atom("WM_STATE");
  if (XGetWindowProperty(dpy, win, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count >= 1)
    iconic = reinterpret_cast<long*>(data)[0] == IconicState;
  if (data) XFree(data);
  // data is reset after the first read, so the second read's check and free see only its own
  // result.
  data = nullptr;
  // At most 64 state atoms are read.
  if (XGetWindowProperty(dpy, win, x11::atom("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32) {
    const Atom hidden = x11::atom("_NET_WM_STATE_HIDDEN");
    for (unsigned long i = 0; i < count; ++i)
      if (reinterpret_cast<Atom*>(data)[i] == hidden) iconic = true;
  }
  if (data) XFree(data);
  x11::trap_end();
  return iconic;
}

void set_dialog_type(Display* dpy, Window win) {
  Atom dialog = x11::atom("_NET_WM_WINDOW_TYPE_DIALOG");
  XChangeProperty(dpy, win, x11::atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
}

// The vector holds width, height, then one ARGB value per pixel. Its size is counted in elements.
void set_icon(Display* dpy, Window win, const std::vector<unsigned long>& net_wm_icon) {
  XChangeProperty(dpy, win, x11::atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(net_wm_icon.data()), static_cast<int>(net_wm_icon.size()));
}

void request_activation(Display* dpy, Window win) {
  // NOTE: window managers that prevent focus stealing may ignore or undo a
  // client's own XSetInputFocus; the EWMH request, from an application
  // (source indication 1), is what they honour.
  ask_window_manager(dpy, win, "_NET_ACTIVE_WINDOW", {1, CurrentTime, 0, 0, 0});
}

void accept_close_requests(Display* dpy, Window win) {
  // Once WM_DELETE_WINDOW is registered, the window manager sends a ClientMessage instead of
  // killing the client, and is_close_request recognises that message.
  Atom protocols[1] = {x11::atom("WM_DELETE_WINDOW")};
  XSetWMProtocols(dpy, win, protocols, 1);
}

bool is_close_request(const XEvent& ev) {
  return ev.type == ClientMessage && ev.xclient.message_type == x11::atom("WM_PROTOCOLS") &&
         ev.xclient.format == 32 && static_cast<Atom>(ev.xclient.data.l[0]) == x11::atom("WM_DELETE_WINDOW");
}

unsigned long rgb_pixel(Display* dpy, Visual* visual, Colormap cmap, uint32_t rgb, bool* allocated) {
  if (allocated) *allocated = false;
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // Visuals with channel masks get their pixel computed with no server round trip, so allocated
  // stays false.
  if (visual->c_class == TrueColor || visual->c_class == DirectColor)
    return internal::channel_from_8(r, visual->red_mask) | internal::channel_from_8(g, visual->green_mask) |
           internal::channel_from_8(b, visual->blue_mask);
  XColor c;
  // Multiplying by 257 widens 8 bits to 16. For example, 0xFF becomes 0xFFFF.
  c.red = static_cast<unsigned short>(r * 257);
  c.green = static_cast<unsigned short>(g * 257);
  c.blue = static_cast<unsigned short>(b * 257);
  c.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(dpy, cmap, &c)) {
    // allocated tells the caller that a colormap cell was taken.
    if (allocated) *allocated = true;
    return c.pixel;
  }
  // When allocation fails, the colour is rounded to white or black by its sum. For example,
  // 0x808080 sums to 384, which is not above 384, so it gives black.
  return r + g + b > 3 * 128 ? WhitePixel(dpy, x11::screen()) : BlackPixel(dpy, x11::screen());
}

}  // namespace tvxp::internal::wm
