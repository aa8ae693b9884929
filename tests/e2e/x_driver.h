// Drives a program from outside: starts it, finds its windows, types and
// clicks through XTest, reads its pixels back.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tvx_e2e {

struct Program {
  pid_t pid = -1;
  std::string stderr_path;
  std::string stdout_path;
};

// Starts `path` in `dir` with extra environment entries (NAME=VALUE; a bare
// NAME removes that variable) and command-line arguments.
Program start(const std::string& path, const std::string& dir, const std::vector<std::string>& env = {},
              const std::vector<std::string>& args = {});
// Waits up to `seconds` for the program to end; its exit status, or -1 if it
// is still running (it is then killed), or 128 + signal.
int wait_exit(Program& p, double seconds);
std::string read_stderr(const Program& p);
std::string read_stdout(const Program& p);
bool running(const Program& p);

struct WindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool override_redirect = false;
};
// Waits for a viewable top-level window whose title (UTF-8) is exactly `title`.
bool find_window(const std::string& title, double seconds, WindowInfo* out);
// Waits until no window of that title remains.
bool window_gone(const std::string& title, double seconds);

void key_down(const char* keysym_name);
void key_up(const char* keysym_name);
void tap(const char* keysym_name);
void move_pointer(int x, int y);
void button(int number, bool press);
// Asks the window to close, as its close box does.
void request_close(unsigned long window);
// Gives the window the keyboard focus and returns once it has it.
void focus(unsigned long window);
// The 0x00RRGGBB pixel at (x, y) of a window.
unsigned pixel(unsigned long window, int x, int y);
// All pixels of a window, row by row.
std::vector<unsigned> pixels(unsigned long window, int* width, int* height);
int screen_width();
int screen_height();
void sleep_ms(int ms);

// What a user, a window manager or another client does to the program.
// The server's key auto-repeat: the first repeat after `delay_ms`, then one
// every `interval_ms` (xset r rate DELAY RATE).
void set_key_repeat(int delay_ms, int interval_ms);
// Asks for a new size, as xdotool windowsize does; a window manager decides.
void resize(unsigned long window, int width, int height);
// Asks the window manager for its full-screen state, as its own full-screen
// action (wmctrl -b add,fullscreen) does.
void request_fullscreen(unsigned long window);
// Asks the window manager to minimise the window (xdotool windowminimize).
void iconify(unsigned long window);
// A plain window of the test's own, mapped, to take the focus away.
unsigned long make_window(int x, int y, int width, int height);
// Destroys the window, as xdotool windowclose does.
void destroy(unsigned long window);
// The window's size and place now.
bool geometry(unsigned long window, WindowInfo* out);
// A property of 32-bit items (cardinals, atoms, Motif hints); empty when the
// window has none.
std::vector<long> property(unsigned long window, const char* name);
// The names of the atoms a property lists (_NET_WM_ALLOWED_ACTIONS, ...).
std::vector<std::string> atom_names(unsigned long window, const char* name);

}  // namespace tvx_e2e
