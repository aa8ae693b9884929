// X servers of a test's own, for what must not reach the suite's shared
// server: a server without GLX or at another depth, one to kill, one to put
// a window manager on.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tvx_test {

struct PrivateServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

// Starts Xvfb with these arguments (a screen, extensions to leave out) on a
// display it picks itself and returns once it takes connections; false when
// it did not start. It never resets when its last client leaves.
bool start_private_server(PrivateServer* server, const std::vector<std::string>& args);
// Stops it with that signal and waits for it.
void stop_private_server(PrivateServer* server, int signal);

}  // namespace tvx_test
