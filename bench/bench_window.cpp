/*
 * Opens the window and GL context that the benchmarks draw into, once per process, set up as the
 * demo's start-up does in windowed mode, and tells whether that worked. The outcome is kept in a
 * static, so later calls cost nothing and a missing display is never tried again. With no display
 * it returns false before any window call is made.
 */
#include "bench_window.h"

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>

#include <tarvex/gl_state.h>
#include <tarvex/window.h>
#include <tvxp/window.h>

#include "demo.h"

namespace rayheight_bench {

bool bench_window() {
  static int state = 0;  // 0 untried, 1 ready, 2 no display
  if (state == 0) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool some = (display && *display) || (wayland && *wayland);
    if (!some || tvxp::get_system_metrics(tvxp::SM_CXSCREEN) <= 0) {
      state = 2;
    } else {
      // Presents unpaced unless asked otherwise: the benchmarks measure work, not the display.
      setenv("vblank_mode", "0", 0);
      std::error_code ec;
      // Run from the program's directory so the demo's images are found there; any error only
      // leaves the working directory as it was.
      std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(), ec);
      Tarvex::OGLWINDOWSETTING(Tarvex::ARROW, "", Tarvex::GENERIC, "");
      Tarvex::CREATEOGLWINDOW("rayheight bench", 800, 600, 32, false);
      Tarvex::OPENGL_INIT(100.0, 0, 0, 0, 0);
      Tarvex::SETGLREFRACTIVE();
      Tarvex::SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
      rayheight::OPENGL_CREATELIST();
      state = 1;
    }
  }
  return state == 1;
}

}  // namespace rayheight_bench
