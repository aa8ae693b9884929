// Which window system the layer talks to, decided once from the environment.
// Free of any window system's headers.
#pragma once

#include <string>

namespace tvxp::internal {

enum class WindowSystem { X11, WAYLAND };

// The window system an environment asks for. TARVEX_PLATFORM ("x11" or
// "wayland", `forced` here) names one outright; otherwise a Wayland session
// (WAYLAND_DISPLAY set and not empty) gets Wayland, and anything else X11.
// False, with the reason in `why`, for a TARVEX_PLATFORM the layer does not
// know.
bool choose_window_system(const char* forced, const char* wayland_display, WindowSystem* out, std::string* why);

// The window system in use: chosen from the environment on first use.
WindowSystem window_system();
// Why no window system can be used (an unknown TARVEX_PLATFORM), or nullptr:
// windows are then refused with this reason.
const char* window_system_refusal();
// Was the window system named by TARVEX_PLATFORM? A forced one that cannot
// start is a failure; a chosen one is too, but is not tried again as X11.
bool window_system_forced();
inline bool on_wayland() { return window_system() == WindowSystem::WAYLAND; }

}  // namespace tvxp::internal
