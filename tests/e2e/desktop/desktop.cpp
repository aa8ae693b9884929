#include "desktop.h"

#include "private_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// X last: its macros collide with ordinary names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tvx_e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string scratch(const std::string& name) {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/tvx-desktop-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return std::string(made ? made : "/tmp");
  }();
  return dir + "/" + name;
}

// Runs argv in a new process group with DISPLAY and the given extra
// environment, its output to a log file; `fd_out`, when given, is passed on
// as file descriptor 3.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int fd_out = -1) {
  Child c;
  static int n = 0;
  c.log = scratch("child-" + std::to_string(++n) + ".log");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  c.pid = fork();
  if (c.pid == 0) {
    setpgid(0, 0);
    int log = open(c.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    if (fd_out >= 0) dup2(fd_out, 3);
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    execvp(args[0], args.data());
    _exit(127);
  }
  setpgid(c.pid, c.pid);
  return c;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

// A window manager has announced itself: the root's check window names itself.
bool window_manager_announced(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XSetErrorHandler(ignore_errors);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  auto read = [&](Window w, Window* out) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
              data && n == 1;
    if (ok) *out = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return ok;
  };
  Window wm = 0, self = 0;
  const bool found = read(DefaultRootWindow(d), &wm) && read(wm, &self) && self == wm;
  XCloseDisplay(d);
  return found;
}

}  // namespace

void stop(Child& child) {
  if (child.pid <= 0) return;
  kill(-child.pid, SIGTERM);
  const auto until = Clock::now() + std::chrono::seconds(5);
  int status;
  while (waitpid(child.pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      kill(-child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // What the child started in its group goes too.
  kill(-child.pid, SIGKILL);
  child.pid = -1;
}

std::string start_server(Child* server, const std::vector<std::string>& args) {
  tvx_test::PrivateServer x;
  if (!tvx_test::start_private_server(&x, args)) return "";
  server->pid = x.pid;
  return x.display;
}

const char* name_of(WindowManager wm) {
  switch (wm) {
    case WindowManager::OPENBOX:
      return "Openbox";
    case WindowManager::ICEWM:
      return "Icewm";
    case WindowManager::XFWM4:
      return "Xfwm4";
    case WindowManager::FLUXBOX:
      return "Fluxbox";
    case WindowManager::MUTTER:
      return "Mutter";
  }
  return "";
}

bool start_window_manager(WindowManager wm, const std::string& display, Child* out) {
  std::vector<std::string> argv;
  switch (wm) {
    case WindowManager::OPENBOX:
      argv = {"openbox"};
      break;
    case WindowManager::ICEWM:
      argv = {"icewm"};
      break;
    case WindowManager::XFWM4:
      // NOTE: xfwm4 reads its settings over D-Bus and gives up without a
      // session bus.
      argv = {"dbus-run-session", "--", "xfwm4", "--compositor=off"};
      break;
    case WindowManager::FLUXBOX:
      argv = {"fluxbox"};
      break;
    case WindowManager::MUTTER:
      argv = {"dbus-run-session", "--", "mutter", "--x11", "--replace"};
      break;
  }
  // Each keeps its settings under HOME: a scratch one, not the user's.
  const std::string home = scratch(std::string("home-") + name_of(wm));
  mkdir(home.c_str(), 0700);
  const std::string runtime = scratch(std::string("runtime-") + name_of(wm));
  mkdir(runtime.c_str(), 0700);
  *out = spawn(argv, {"DISPLAY=" + display, "HOME=" + home, "XDG_RUNTIME_DIR=" + runtime});
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < until) {
    if (window_manager_announced(display)) {
      // Settle: the window manager takes its existing windows and reads its
      // settings after announcing itself.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return true;
    }
    if (waitpid(out->pid, nullptr, WNOHANG) == out->pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << name_of(wm) << " did not start:\n" << slurp(out->log);
  stop(*out);
  return false;
}

std::string start_nested_compositor(const std::string& display, int outputs, int width, int height, Child* out) {
  const std::string runtime = scratch("runtime-weston");
  mkdir(runtime.c_str(), 0700);
  *out = spawn({"weston", "--backend=x11-backend.so", "--output-count=" + std::to_string(outputs),
                "--width=" + std::to_string(width), "--height=" + std::to_string(height), "--xwayland",
                "--socket=tvx-weston", "--idle-time=0"},
               {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime});
  // NOTE: weston announces its X server's display ("xserver listening on
  // display :N", the first free number) and starts Xwayland on the first
  // connection to it.
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < until) {
    const std::string log = slurp(out->log);
    const size_t at = log.find("listening on display ");
    if (at != std::string::npos) {
      size_t end = at + 21;
      while (end < log.size() && (log[end] == ':' || isdigit(static_cast<unsigned char>(log[end])))) ++end;
      const std::string name = log.substr(at + 21, end - at - 21);
      // Wait for Xwayland to take connections and show its monitors.
      while (Clock::now() < until) {
        Display* d = XOpenDisplay(name.c_str());
        if (d) {
          XCloseDisplay(d);
          return name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    if (waitpid(out->pid, nullptr, WNOHANG) == out->pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "weston did not start:\n" << slurp(out->log);
  stop(*out);
  return "";
}

namespace {

class PrivateServer : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = start_server(&server_, {"-screen", "0", "1280x1024x24"});
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display_.c_str(), 1);
  }
  void TearDown() override { stop(server_); }

 private:
  Child server_;
  std::string display_;
};

}  // namespace

void use_private_server() { ::testing::AddGlobalTestEnvironment(new PrivateServer); }

}  // namespace tvx_e2e
