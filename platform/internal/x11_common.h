// Shared X state of the layer. Internal: only platform/ sees X headers.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <type_traits>

#include "display.h"

static_assert(std::is_same_v<Window, unsigned long>, "display.h declares root() as returning an unsigned long");

namespace tvxp::internal::x11 {

// display() and root() are declared in display.h.
// The display, or nullptr with the failure cause naming the display that
// could not be opened.
Display* display_or_fail();
int screen();
Atom atom(const char* name);

// X errors inside a trap are recorded instead of reported; trap_end syncs
// and returns the first error code seen (0 for none). Traps nest.
void trap_begin();
int trap_end();
// The server's name for an error code.
std::string error_text(int code);

// The X windows the layer made: own_window when it makes one, disown_window
// before it destroys one itself. Another client may destroy one under it; X
// errors about such a window are expected and not reported, from the first
// one (which may come before the destroy event) or from note_window_gone on.
void own_window(Window win);
void disown_window(Window win);
void note_window_gone(Window win);

// Is a window manager running (a _NET_SUPPORTING_WM_CHECK window exists)?
bool window_manager_present();

// The monitor that is the toolkit's screen (monitors.cpp), in root-window
// coordinates; index is its place in RandR's list of monitors, -1 when it is
// the whole X screen.
struct Monitor {
  int x, y, width, height;
  int index;
};
Monitor primary_monitor();
// RandR's first event code, -1 without RandR; the first call also asks for
// the screen's change events.
int randr_event_base();
// Is this RandR's screen-change event? The monitors are then read afresh.
bool is_screen_change(XEvent& ev);
// Screen coordinates put the primary monitor's top-left corner at 0, 0; X's
// root-window coordinates put the X screen's there.
int screen_x(int root_x);
int screen_y(int root_y);
int root_x(int screen_x);
int root_y(int screen_y);

}  // namespace tvxp::internal::x11
