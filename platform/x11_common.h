// Shared X state of the layer. Internal: only platform/ sees X headers.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <type_traits>

#include "display.h"

static_assert(std::is_same_v<Window, unsigned long>, "display.h declares root() as returning an unsigned long");

namespace tvxp::x11 {

// display() and root() are declared in display.h.
int screen();
Atom atom(const char* name);

// X errors inside a trap are recorded instead of reported; trap_end syncs
// and returns the first error code seen (0 for none). Traps nest.
void trap_begin();
int trap_end();

// Is a window manager running (a _NET_SUPPORTING_WM_CHECK window exists)?
bool window_manager_present();

}  // namespace tvxp::x11
