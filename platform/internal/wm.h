// What the layer tells the window manager about its top-level windows (the
// toolkit's windows and the message box alike), how it hears a close
// request, and the pixel values windows are painted with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "x11_common.h"

namespace tvxp::internal::wm {

// The instance half of WM_CLASS: the program's own name, as X programs give
// it, so that each program can be told apart in the window manager's rules.
const char* program_instance_name();
void set_class_hint(Display* dpy, Window win, const char* instance, const char* class_name);

// The title, given in UTF-8: _NET_WM_NAME and _NET_WM_ICON_NAME as they are,
// WM_NAME and WM_ICON_NAME for window managers that read only those, in
// Latin-1 where that holds the text and compound text otherwise.
void set_title(Display* dpy, Window win, const std::string& utf8);

// Where the window goes and whether its size is fixed.
struct Placement {
  int x = 0, y = 0;
  // The position is the program's own choice and must be kept.
  bool program_position = false;
  bool fixed_size = false;
  int width = 0, height = 0;
};
// WM_NORMAL_HINTS from the placement (gravity north-west), and WM_HINTS: the
// window takes the keyboard focus and starts in the normal state.
void set_size_and_input_hints(Display* dpy, Window win, const Placement& placement);

// _MOTIF_WM_HINTS: the frame's decorations and the functions it offers, from
// a window style (WS_*).
void set_frame_hints(Display* dpy, Window win, uint32_t style);
// _NET_WM_PID: the process behind the window.
void set_pid(Display* dpy, Window win);
// _NET_WM_STATE before mapping: the window starts full screen.
void set_fullscreen_state(Display* dpy, Window win);
// _NET_WM_FULLSCREEN_MONITORS: full screen covers that one monitor (its index
// in RandR's list); sent to the window manager once the window is mapped.
void request_fullscreen_monitor(Display* dpy, Window win, int monitor);
// Is the window minimised: WM_STATE iconic, or _NET_WM_STATE hidden?
bool is_iconic(Display* dpy, Window win);
// _NET_WM_WINDOW_TYPE: a dialog.
void set_dialog_type(Display* dpy, Window win);
// _NET_WM_ICON: width, height, then ARGB pixels.
void set_icon(Display* dpy, Window win, const std::vector<unsigned long>& net_wm_icon);
// Asks the window manager to activate a window just shown.
void request_activation(Display* dpy, Window win);

// The window's close button sends WM_DELETE_WINDOW instead of killing the
// connection; is_close_request recognises that message.
void accept_close_requests(Display* dpy, Window win);
bool is_close_request(const XEvent& ev);

// The pixel value of an 0x00RRGGBB colour in a visual and colormap: computed
// from the masks on true- and direct-colour visuals (each channel rounded to
// the nearest value), allocated from the colormap otherwise, with black or
// white, whichever is nearer, when the colormap is full. *allocated (when
// given) tells whether a colour cell was allocated, to be freed by the caller.
unsigned long rgb_pixel(Display* dpy, Visual* visual, Colormap cmap, uint32_t rgb, bool* allocated = nullptr);

}  // namespace tvxp::internal::wm
