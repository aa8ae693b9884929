// The choice of window system.
#include "window_system.h"

#include <cstdlib>
#include <cstring>

namespace tvxp::internal {
namespace {

// Holds the one decision for the process. While TARVEX_PLATFORM is refused, system keeps its X11
// default, because choose_window_system leaves its output untouched on failure.
struct Choice {
  bool made = false;
  bool forced = false;
  WindowSystem system = WindowSystem::X11;
  std::string refusal;
};
Choice g_choice;

void decide() {
  // made is set before the environment is read, so a refusal is also final and later calls do not
  // read the environment again.
  if (g_choice.made) return;
  g_choice.made = true;
  const char* forced = std::getenv("TARVEX_PLATFORM");
  std::string why;
  if (!choose_window_system(forced, std::getenv("WAYLAND_DISPLAY"), &g_choice.system, &why)) {
    g_choice.refusal = why;
    return;
  }
  // True only when a non-empty TARVEX_PLATFORM was accepted; an unforced choice comes from
  // WAYLAND_DISPLAY.
  g_choice.forced = forced && *forced;
}

}  // namespace

// A non-empty forced value wins over WAYLAND_DISPLAY, and empty strings count as unset. For
// example, forced "" with WAYLAND_DISPLAY "wayland-0" gives WAYLAND.
bool choose_window_system(const char* forced, const char* wayland_display, WindowSystem* out, std::string* why) {
  if (forced && *forced) {
    if (std::strcmp(forced, "x11") == 0) {
      *out = WindowSystem::X11;
      return true;
    }
    if (std::strcmp(forced, "wayland") == 0) {
      *out = WindowSystem::WAYLAND;
      return true;
    }
    *why = std::string("TARVEX_PLATFORM is '") + forced + "': it may be 'x11' or 'wayland'";
    return false;
  }
  *out = (wayland_display && *wayland_display) ? WindowSystem::WAYLAND : WindowSystem::X11;
  return true;
}

WindowSystem window_system() {
  decide();
  return g_choice.system;
}

const char* window_system_refusal() {
  decide();
  // nullptr means the choice stood.
  return g_choice.refusal.empty() ? nullptr : g_choice.refusal.c_str();
}

bool window_system_forced() {
  decide();
  return g_choice.forced;
}

}  // namespace tvxp::internal
