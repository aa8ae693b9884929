// Desktops of the tests' own: a private X server per test process, real
// window managers on it, and a nested compositor whose X server spans two
// monitors. What a test does to its server (a window manager, a key repeat
// rate) cannot reach another test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tvx_e2e {

// A process of the test's, in a process group of its own so that what it
// starts ends with it.
struct Child {
  pid_t pid = -1;
  std::string log;  // its standard output and error
};
void stop(Child& child);

// Starts Xvfb with these arguments (a screen, extensions) on a free display
// and waits until it takes connections; its display name (":N"), or "" when
// it could not start.
std::string start_server(Child* server, const std::vector<std::string>& args);

enum class WindowManager { OPENBOX, ICEWM, XFWM4, FLUXBOX, MUTTER };
const char* name_of(WindowManager wm);
// Starts a window manager on `display` and waits until it has announced
// itself (_NET_SUPPORTING_WM_CHECK); false when it did not within its time.
bool start_window_manager(WindowManager wm, const std::string& display, Child* out);

// weston with its X11 backend on `display`, `outputs` outputs of `width` x
// `height`, and Xwayland: an X server whose screen spans as many monitors.
// Its X display name, or "" when it did not start.
std::string start_nested_compositor(const std::string& display, int outputs, int width, int height, Child* out);

// Environment that starts a private server (1280 x 1024 x 24) for the whole
// test process and points DISPLAY at it.
void use_private_server();

}  // namespace tvx_e2e
