// The connection to the Wayland compositor: its globals, its outputs, and
// waiting for what it sends.
#include "wayland_common.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "failure.h"

namespace tvxp::internal::wl {
namespace {

// The single connection is shared by every function here and, through conn(), by the rest of the
// layer. g_tried makes the connection attempt happen at most once per process.
Connection g_conn;
bool g_tried = false;

void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                     int32_t) {}

// Only the current mode is kept. The listener data is the output's registry name, so it is matched
// against the Output entries by name.
void output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  const uint32_t name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
  for (Output& o : g_conn.outputs)
    if (o.name == name) {
      o.width = width;
      o.height = height;
    }
}

void output_done(void*, wl_output*) {}

// A factor of zero or below is stored as 1, so screen_width and screen_height never divide by
// zero.
void output_scale(void* data, wl_output*, int32_t factor) {
  const uint32_t name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
  for (Output& o : g_conn.outputs)
    if (o.name == name) o.scale = factor > 0 ? factor : 1;
}

void output_name(void*, wl_output*, const char*) {}
void output_description(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {output_geometry, output_mode, output_done, output_scale, output_name,
                                            output_description};

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  // Binds at the lower of the advertised version and the one wanted. For example, a compositor
  // offering version 6 of wl_compositor is bound at 4.
  auto bind = [&](const wl_interface* iface, uint32_t want) {
    return wl_registry_bind(registry, name, iface, version < want ? version : want);
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    g_conn.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
    g_conn.subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    g_conn.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    // One seat: the toolkit knows one keyboard and one pointer.
    if (!g_conn.seat) {
      g_conn.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
      bind_seat(g_conn.seat);
    }
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // screen_output ignores this output until output_mode gives it a positive width and height.
    Output o;
    o.name = name;
    o.output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    g_conn.outputs.push_back(o);
    wl_output_add_listener(o.output, &kOutputListener, reinterpret_cast<void*>(static_cast<uintptr_t>(name)));
  } else if (std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0) {
    g_conn.constraints = static_cast<zwp_pointer_constraints_v1*>(bind(&zwp_pointer_constraints_v1_interface, 1));
  } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
    g_conn.relative =
        static_cast<zwp_relative_pointer_manager_v1*>(bind(&zwp_relative_pointer_manager_v1_interface, 1));
  }
}

// Only outputs are looked up here, and the first entry with the removed name is destroyed. The
// removal of any other global is ignored.
void global_remove(void*, wl_registry*, uint32_t name) {
  for (auto it = g_conn.outputs.begin(); it != g_conn.outputs.end(); ++it)
    if (it->name == name) {
      wl_output_destroy(it->output);
      g_conn.outputs.erase(it);
      return;
    }
}

const wl_registry_listener kRegistryListener = {global, global_remove};

void decor_error(libdecor*, libdecor_error, const char* message) {
  std::fprintf(stderr, "Window decorations: %s\n", message);
}

// Only the error callback is filled in, and every other slot stays empty.
libdecor_interface g_decor_interface = {decor_error, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};

// A failed roundtrip ends the process through connection_lost.
void roundtrip() {
  if (wl_display_roundtrip(g_conn.display) < 0) connection_lost();
}

}  // namespace

Connection& conn() { return g_conn; }

// Only the first call tries to connect. Later calls return true if that attempt succeeded, and
// otherwise report the failure again through fail without retrying.
bool connect_or_fail() {
  if (g_tried) {
    if (!g_conn.display) return fail("%s", "no Wayland compositor could be reached");
    return true;
  }
  g_tried = true;
  g_conn.display = wl_display_connect(nullptr);
  if (!g_conn.display) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // When WAYLAND_DISPLAY is unset or empty, the message names wayland-0.
    return fail("cannot connect to the Wayland compositor '%s': %s", name && *name ? name : "wayland-0",
                std::strerror(errno));
  }
  g_conn.registry = wl_display_get_registry(g_conn.display);
  wl_registry_add_listener(g_conn.registry, &kRegistryListener, nullptr);
  // The globals, then what they announce of themselves (outputs' modes, the
  // seat's devices).
  roundtrip();
  roundtrip();
  // The globals are checked in order. With wl_shm and wl_subcompositor present but no
  // wl_compositor, the message names wl_compositor.
  const char* missing = !g_conn.compositor ? "wl_compositor" : !g_conn.subcompositor ? "wl_subcompositor"
                        : !g_conn.shm                        ? "wl_shm"
                                                             : nullptr;
  if (missing) {
    wl_display_disconnect(g_conn.display);
    // Resetting the connection clears every bound pointer. Because g_tried stays true, later calls
    // fail at once without retrying.
    g_conn = Connection{};
    return fail("the Wayland compositor offers no %s", missing);
  }
  g_conn.decor = libdecor_new(g_conn.display, &g_decor_interface);
  if (!g_conn.decor) {
    wl_display_disconnect(g_conn.display);
    g_conn = Connection{};
    return fail("%s", "the Wayland compositor offers no xdg_wm_base, so no window can be shown");
  }
  return true;
}

bool connected() { return g_conn.display != nullptr; }

// Returns the first output, in announcement order, that has a positive size, or null if there is
// none.
const Output* screen_output() {
  for (const Output& o : g_conn.outputs)
    if (o.width > 0 && o.height > 0) return &o;
  return nullptr;
}

// Gives the width in logical pixels: the mode width divided by the scale, so 3840 at scale 2 gives
// 1920. It is 0 when no connection can be made or no output has a mode.
int screen_width() {
  const Output* o = connect_or_fail() ? screen_output() : nullptr;
  return o ? o->width / o->scale : 0;
}

int screen_height() {
  const Output* o = connect_or_fail() ? screen_output() : nullptr;
  return o ? o->height / o->scale : 0;
}

void connection_lost() {
  // Nothing more can be shown or read.
  static const char msg[] = "The connection to the Wayland compositor was lost.\n";
  // A raw write to stderr followed by _exit skips stdio buffering and exit handlers. The write's
  // result is ignored because the process ends either way.
  ssize_t ignored = write(2, msg, sizeof msg - 1);
  (void)ignored;
  _exit(1);
}

void flush() {
  // A full socket fails the flush with EAGAIN. The loop then waits until the socket is writable
  // and tries again, and any other error ends the process.
  while (wl_display_flush(g_conn.display) < 0) {
    if (errno != EAGAIN) connection_lost();
    pollfd pfd{wl_display_get_fd(g_conn.display), POLLOUT, 0};
    poll(&pfd, 1, -1);
  }
}

void dispatch_pending() {
  if (wl_display_dispatch_pending(g_conn.display) < 0) connection_lost();
}

// Each successful wl_display_prepare_read must be matched by either read_events or cancel_read.
// prepare_read refuses while events are still queued, so those are dispatched first and the
// prepare is retried.
void dispatch_wait(int timeout_ms) {
  wl_display* d = g_conn.display;
  while (wl_display_prepare_read(d) != 0) dispatch_pending();
  flush();
  pollfd pfd{wl_display_get_fd(d), POLLIN, 0};
  // A timeout below 0 waits without limit, and 0 only checks for pending data.
  const int n = poll(&pfd, 1, timeout_ms);
  // An error or hangup with nothing left to read means the connection is gone.
  if (n > 0 && (pfd.revents & (POLLERR | POLLHUP)) && !(pfd.revents & POLLIN)) {
    wl_display_cancel_read(d);
    connection_lost();
  }
  if (n > 0) {
    if (wl_display_read_events(d) < 0) connection_lost();
  } else {
    wl_display_cancel_read(d);
  }
  // Runs the handlers for whatever was read, or for anything queued by other readers.
  dispatch_pending();
}

void pump() {
  if (!g_conn.display) return;
  // The poll never blocks here. input_tick then delivers any key repeats that are due and releases
  // an idle pointer lock.
  dispatch_wait(0);
  input_tick();
}

// The wait is cut short to the input's next deadline. For example, a 100 ms request with a repeat
// due in 30 ms waits 30 ms, and an input value of -1 means there is no deadline. Returns false
// only when there is no connection.
bool wait(int timeout_ms) {
  if (!g_conn.display) return false;
  const int input = input_timeout_ms();
  if (input >= 0 && (timeout_ms < 0 || input < timeout_ms)) timeout_ms = input;
  dispatch_wait(timeout_ms);
  return true;
}

}  // namespace tvxp::internal::wl
