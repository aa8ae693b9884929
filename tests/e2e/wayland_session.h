// A Wayland compositor of a test's own, nested in the test's X server:
// weston with its X11 backend shows its one output in an X window there, so
// that a program runs natively on Wayland while the test still types and
// clicks through XTest and reads the output's pixels back with the X driver.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tvx_e2e {

struct Point {
  int x = 0, y = 0;
};

class WaylandSession {
 public:
  WaylandSession() = default;
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;
  ~WaylandSession() { stop(); }

  // Starts weston in DISPLAY with one output of `width` x `height`, drawn by
  // its CPU renderer, under kiosk-shell, listening on a socket of its own in
  // a private runtime directory. Returns once it has drawn its output, with
  // the X keyboard focus given to the output's window for the whole session
  // (keys reach the focused client wherever the pointer is) and the pointer
  // parked (park_pointer); false, with the reason and the end of weston's
  // log in failure(), when that took over ten seconds.
  //
  // The X focus must then stay on that window: taken away and given back,
  // weston 10 sometimes leaves its client without the keyboard.
  //
  // With a `scale` above 1 the output is scaled: `width` x `height` logical
  // pixels, shown in a window `scale` times as wide and high. Everything
  // below (width(), pixels, places) is then in the window's pixels.
  bool start(int width = 800, int height = 600, int scale = 1);
  // Ends weston and whatever it started (SIGTERM, SIGKILL after five
  // seconds) and removes its runtime directory; log() still reads what it
  // wrote. Does nothing when it is not running.
  void stop();
  const std::string& failure() const { return failure_; }
  std::string log() const;

  // The environment entries (for tvx_e2e::start) that make a program a
  // client of this compositor and of nothing else: WAYLAND_DISPLAY,
  // XDG_RUNTIME_DIR, TARVEX_PLATFORM=wayland, and no DISPLAY to fall back to.
  std::vector<std::string> client_env() const;

  // The X window showing the output: tvx_e2e::pixel on it reads the output
  // at output coordinates.
  unsigned long window() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Where the output's top-left pixel is on the root window.
  Point origin() const { return origin_; }
  Point to_root(Point on_output) const { return {origin_.x + on_output.x, origin_.y + on_output.y}; }

  // Where kiosk-shell puts the top-left corner of a toplevel of that size,
  // in output coordinates: the centre, rounded down, ((W - w) / 2,
  // (H - h) / 2) (measured: 251 x 151 at (274, 224) and 253 x 97 at
  // (273, 251) of 800 x 600). The size is the surface's own: weston centres
  // the box around a surface and its subsurfaces, not its xdg window
  // geometry, so decorations drawn in subsurfaces move it. A toplevel larger
  // than the output is never shown: kiosk-shell makes every toplevel
  // full-screen and disconnects a client whose window geometry outgrows that
  // size (xdg_wm_base error 4).
  Point centred_origin(int width, int height) const { return {(width_ - width) / 2, (height_ - height) / 2}; }

  // Moves the pointer onto the output's bottom-right pixel, where weston,
  // which draws the cursor into the output, shows at most that one pixel of
  // it, and where no toplevel smaller than the output lies.
  void park_pointer() const;

 private:
  bool fail(const std::string& why);
  void focus() const;

  pid_t pid_ = -1;
  std::string runtime_dir_;
  std::string socket_;
  std::string log_path_;
  std::string last_log_;
  std::string failure_;
  unsigned long window_ = 0;
  int width_ = 0, height_ = 0;
  Point origin_;
};

}  // namespace tvx_e2e
