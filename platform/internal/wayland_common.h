// Shared Wayland state of the layer. Internal: only platform/ sees Wayland
// headers.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <wayland-egl.h>

#include <libdecor.h>
#include <xkbcommon/xkbcommon.h>

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "pointer-constraints-unstable-v1-client.h"
#include "relative-pointer-unstable-v1-client.h"
#include "wayland.h"
#include "wayland_scale.h"
#include "window_internal.h"

namespace tvxp::internal::wl {

struct Output {
  wl_output* output = nullptr;
  uint32_t name = 0;
  int width = 0, height = 0;  // the current mode, in the output's pixels
  int scale = 1;
};

struct Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwp_pointer_constraints_v1* constraints = nullptr;
  zwp_relative_pointer_manager_v1* relative = nullptr;
  libdecor* decor = nullptr;
  std::vector<Output> outputs;
};
Connection& conn();

// A shared-memory buffer; busy while the compositor reads it.
struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;
};

// A window's Wayland objects.
struct Surface {
  wl_surface* surface = nullptr;
  libdecor_frame* frame = nullptr;     // a top-level window's
  wl_subsurface* subsurface = nullptr;  // a child window's
  wl_egl_window* egl_window = nullptr;
  void* egl_surface = nullptr;
  bool configured = false;
  bool fixed_size = false;  // keeps its size whatever the compositor suggests
  // The buffer scale: the program's pixels a logical pixel. A top-level
  // window's size in logical pixels is its record's size over it.
  int scale = 1;
  int initial_scale = 1;  // the screen's, taken when the window is first shown
  wl_callback* frame_callback = nullptr;  // the compositor has not yet asked for the next frame
  // A window the layer draws: its picture (0xAARRGGBB, row by row), the
  // buffers it goes out in, and which pixels its shape keeps (none: all).
  std::vector<uint32_t> picture;
  int picture_width = 0;
  ShmBuffer buffers[2];
  std::vector<uint8_t> inside;
};
Surface* surface_of(HWND wnd);
// The window a surface of ours belongs to; 0 for a surface not ours (the
// decorations' own).
HWND window_of(wl_surface* surface);

// The request failed because the compositor is gone: the program ends with
// a message, as it does when the X server goes.
[[noreturn]] void connection_lost();
// Sends what is queued; a lost connection ends the program.
void flush();
// Handles what has arrived, without waiting.
void dispatch_pending();
// Waits up to `timeout_ms` for events (-1: for ever), and handles them.
void dispatch_wait(int timeout_ms);

// A shared-memory buffer of that size (ARGB8888); false when none can be
// made. The buffer must stay where it is while it lives (its release event
// refers to it).
bool make_shm_buffer(ShmBuffer& b, int width, int height);
void drop_shm_buffer(ShmBuffer& b);

// The shared-memory buffers of a window the layer draws (wayland_pixels.cpp).
void release_pixels(Surface* s);

// The window's EGL surface and EGL window go (egl.cpp).
void release_egl_surface(Surface* s);

// The buffer scale of a window's surface (1 for none).
int scale_of(HWND wnd);

// The seat (wayland_input.cpp).
void bind_seat(wl_seat* seat);
void input_tick();
// The next moment the input side has something to do (a key repeat), in
// milliseconds from now; -1 for none.
int input_timeout_ms();
// The pointer entered a window's surface with this serial: its cursor is
// shown from now on.
void forget_surface(wl_surface* surface);

// A surface that takes the seat's input itself while it is set (a modal
// message box): its keys as virtual-key codes (repeats not included; keys
// held when the keyboard came are reported as held), its pointer in its own
// coordinates.
struct InputSink {
  wl_surface* surface = nullptr;
  void* data = nullptr;
  void (*keyboard)(void* data, bool entered, const uint8_t held[32]) = nullptr;
  void (*key)(void* data, uint32_t vk, unsigned keycode, bool press) = nullptr;
  void (*pointer)(void* data, int x, int y, bool left_press, bool left_release) = nullptr;
};
void set_input_sink(const InputSink* sink);

// Output of the screen: the first one announced.
const Output* screen_output();

}  // namespace tvxp::internal::wl
