#include "wayland_session.h"

#include "x_driver.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// X last: its macros collide with ordinary names above.
#include <X11/Xlib.h>

namespace tvx_e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The last lines of a log, enough to see why weston gave up.
std::string tail(const std::string& text, int lines) {
  size_t at = text.size();
  for (int n = 0; n <= lines; ++n) {
    if (at == 0 || (at = text.rfind('\n', at - 1)) == std::string::npos) return text;
  }
  return text.substr(at + 1);
}

// NOTE: weston's X11 backend names the X window of each output in its log
// ("x11 output 800x600, window id 2097157") and sets nothing on the window
// that tells its process apart from another weston's, so the log is what
// ties the window to this weston.
unsigned long window_in_log(const std::string& log) {
  const std::string mark = "window id ";
  const size_t at = log.find(mark);
  if (at == std::string::npos) return 0;
  return std::strtoul(log.c_str() + at + mark.size(), nullptr, 10);
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

Display* dpy() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

bool viewable(unsigned long window, Point* origin) {
  XSetErrorHandler(ignore_errors);
  XWindowAttributes wa;
  if (!XGetWindowAttributes(dpy(), window, &wa) || wa.map_state != IsViewable) return false;
  Window child;
  XTranslateCoordinates(dpy(), window, DefaultRootWindow(dpy()), 0, 0, &origin->x, &origin->y, &child);
  return true;
}

// NOTE: weston follows X pointer moves only once it has drawn its output
// for the first time, although it listens on its socket and shows its
// window before that: what it takes earlier, the pointer's entry into the
// window included, leaves its pointer out of step with the X pointer (its
// timeline showed that in every start whose moves came before its first
// repaint, and in none after), and clicks then land elsewhere. A pixel of
// the test's own drawn on the window, and an Expose that makes weston draw
// the whole output again, show when it has drawn.
bool wait_until_drawn(unsigned long window, Clock::time_point until) {
  const unsigned long magenta = 0xFF00FF;
  GC gc = XCreateGC(dpy(), window, 0, nullptr);
  XSetForeground(dpy(), gc, magenta);
  XFillRectangle(dpy(), window, gc, 0, 0, 1, 1);
  XFreeGC(dpy(), gc);
  XClearArea(dpy(), window, 0, 0, 1, 1, True);
  XSync(dpy(), False);
  while (Clock::now() < until) {
    if (pixel(window, 0, 0) != magenta) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

bool WaylandSession::start(int width, int height, int scale) {
  stop();
  failure_.clear();
  last_log_.clear();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return fail("no X display: run the tests under Xvfb (./test.sh does)");
  if (!dpy()) return fail(std::string("cannot open the X display ") + display);

  char tmpl[] = "/tmp/tvx-wayland-XXXXXX";
  if (!mkdtemp(tmpl)) return fail("cannot make a runtime directory in /tmp");
  // mkdtemp makes it 0700, as libwayland wants of XDG_RUNTIME_DIR.
  runtime_dir_ = tmpl;
  static int sessions = 0;
  socket_ = "tvx-wayland-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  log_path_ = runtime_dir_ + "/weston.log";
  width_ = width * scale;
  height_ = height * scale;

  std::vector<std::string> argv{"weston",
                                "--backend=x11-backend.so",
                                // Places toplevels where a test can predict
                                // them: centred (desktop-shell's are random).
                                "--shell=kiosk-shell.so",
                                "--socket=" + socket_,
                                "--width=" + std::to_string(width),
                                "--height=" + std::to_string(height),
                                "--scale=" + std::to_string(scale),
                                "--use-pixman",
                                // Never blanks the output on a slow test.
                                "--idle-time=0",
                                "--no-config"};
  std::vector<char*> c_argv;
  for (std::string& a : argv) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    const int log = open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    // A compositor the tests run under must not make weston a client of it.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("WAYLAND_SOCKET");
    execvp("weston", c_argv.data());
    _exit(127);
  }
  if (pid_ < 0) return fail("cannot fork");
  // Its own process group, so that stopping the group ends all it started.
  setpgid(pid_, pid_);

  const std::string socket_path = runtime_dir_ + "/" + socket_;
  const auto until = Clock::now() + std::chrono::seconds(10);
  bool listening = false;
  window_ = 0;
  for (;;) {
    struct stat st;
    listening = listening || (stat(socket_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode));
    if (!window_) window_ = window_in_log(slurp(log_path_));
    if (listening && window_ && viewable(window_, &origin_)) break;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return fail(WIFEXITED(status) && WEXITSTATUS(status) == 127
                      ? "weston could not be run: install the Debian package weston"
                      : "weston ended as it started");
    }
    if (Clock::now() > until)
      return fail(std::string("weston did not within 10 s ") +
                  (!listening ? "make its socket " + socket_path : "show its output's window viewable"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!wait_until_drawn(window_, until)) return fail("weston did not draw its output within 10 s");
  focus();
  // NOTE: weston's X11 backend moves its pointer by the difference between
  // successive X motion events, not to where they are, so a pointer out of
  // step stays so (in 8 of 10 starts with the X pointer already over the
  // window). Pushed against the output's top-left and then its bottom-right
  // corner, it is held at each edge until it is exactly under the X
  // pointer; each corner differs from the one before, so that each move is
  // an event. It ends parked.
  for (const Point corner : {Point{width_ - 1, height_ - 1}, Point{0, 0}, Point{width_ - 1, height_ - 1}}) {
    const Point at = to_root(corner);
    move_pointer(at.x, at.y);
  }
  return true;
}

bool WaylandSession::fail(const std::string& why) {
  const std::string log = log_path_.empty() ? "" : slurp(log_path_);
  stop();
  failure_ = why + "; weston's log ends:\n" + tail(log, 20);
  return false;
}

void WaylandSession::stop() {
  if (pid_ > 0) {
    kill(-pid_, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(5);
    int status;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What weston started in its group goes too.
    kill(-pid_, SIGKILL);
    pid_ = -1;
  }
  if (!runtime_dir_.empty()) {
    last_log_ = slurp(log_path_);
    std::error_code ignored;
    std::filesystem::remove_all(runtime_dir_, ignored);
    runtime_dir_.clear();
  }
  window_ = 0;
}

std::string WaylandSession::log() const { return runtime_dir_.empty() ? last_log_ : slurp(log_path_); }

std::vector<std::string> WaylandSession::client_env() const {
  return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_dir_, "TARVEX_PLATFORM=wayland", "DISPLAY"};
}

void WaylandSession::focus() const {
  // NOTE: weston's X11 backend hands its seat's keyboard to the focused
  // client only while its window has the X focus. Without a window manager
  // Xvfb's focus is PointerRoot, which gives the window the focus only while
  // the pointer is over it; given explicitly, the focus stays with it
  // wherever the pointer goes, and reverts to PointerRoot, as Xvfb starts,
  // once the window is destroyed. It is given before any client is there:
  // weston 10 read a FocusIn and its KeymapNotify and still gave its client
  // no keyboard back (in 1 run in 10 that took the focus away and back, each
  // time the two events came in separate reads), so the focus never moves
  // while clients run.
  XSetErrorHandler(ignore_errors);
  for (int i = 0; i < 100; ++i) {
    XSetInputFocus(dpy(), window_, RevertToPointerRoot, CurrentTime);
    XSync(dpy(), False);
    Window now = 0;
    int revert = 0;
    XGetInputFocus(dpy(), &now, &revert);
    if (now == window_) return;
    sleep_ms(20);
  }
}

void WaylandSession::park_pointer() const {
  if (!window_) return;
  const Point corner = to_root({width_ - 1, height_ - 1});
  move_pointer(corner.x, corner.y);
}

}  // namespace tvx_e2e
