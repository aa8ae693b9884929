/*
 * Drives a program under test from outside over one X connection. start forks and execs it with
 * stdout and stderr sent to fresh temporary files, and wait_exit and running reap it. find_window
 * and window_gone poll the window tree for a viewable window by its _NET_WM_NAME. Input goes
 * through XTest, pixels come back through XGetImage, and the remaining calls send the requests a
 * window manager or another client would. Every call shares the Display that dpy opens on first
 * use, requests sent directly here are followed by XSync so the server has handled them before the
 * call returns, and the error handler that lookup, focus and geometry install stays in place for
 * all later calls.
 */
#include "x_driver.h"

#include "test_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tvx_e2e {
namespace {

// Opened once, on the first call, from the DISPLAY environment variable; a failed open is not
// retried, so every later call gets the same null.
Display* dpy() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// Returning 0 makes Xlib drop the error instead of running its default handler, which exits the
// process, so a window destroyed between the tree walk and a query on it cannot end the run.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Asks for _NET_WM_NAME typed UTF8_STRING, up to 4096 32-bit units (16 KiB); any failure or a
// missing name gives an empty string, and WM_NAME is not read, so a window titled only through it
// never matches.
std::string title_of(Window w) {
  Display* d = dpy();
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, net_name, 0, 4096, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
    out.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  return out;
}

// Depth-first: each child is appended before its own children, in the order XQueryTree gives
// (bottom of the stack first). Started at depth 0 on the root, it lists windows down to four
// levels below the root, since depth 4 returns at once; a window that fails XQueryTree adds no
// subtree.
void collect(Window w, int depth, std::vector<Window>* out) {
  if (depth > 3) return;
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(dpy(), w, &root, &parent, &children, &n)) return;
  for (unsigned i = 0; i < n; ++i) {
    out->push_back(children[i]);
    collect(children[i], depth + 1, out);
  }
  if (children) XFree(children);
}

// Takes a fresh snapshot of the tree on each call and returns on the first viewable window whose
// title matches byte for byte. x and y come from XTranslateCoordinates, so they are relative to
// the root rather than to a parent frame. With out null it only answers whether such a window
// exists, which is how window_gone uses it.
bool lookup(const std::string& title, WindowInfo* out) {
  Display* d = dpy();
  XSetErrorHandler(ignore_errors);
  std::vector<Window> all;
  collect(DefaultRootWindow(d), 0, &all);
  for (Window w : all) {
    if (title_of(w) != title) continue;
    XWindowAttributes wa;
    // IsViewable needs the window and all its ancestors mapped, so an unmapped or iconified window
    // with the title is passed over.
    if (!XGetWindowAttributes(d, w, &wa) || wa.map_state != IsViewable) continue;
    if (out) {
      Window child;
      out->id = w;
      XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &out->x, &out->y, &child);
      out->width = wa.width;
      out->height = wa.height;
      out->override_redirect = wa.override_redirect;
    }
    return true;
  }
  return false;
}

// name is a keysym name such as Return; only its keycode is sent, and this call presses no Shift
// or other modifier for it.
void key(const char* name, bool press) {
  Display* d = dpy();
  KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name));
  XTestFakeKeyEvent(d, code, press ? True : False, CurrentTime);
  // NOTE: the X server may drop the last requests of a client that ends just
  // after sending them (a release sent as a test ends left its key down for
  // the next test on a server that does not reset): wait until it has them.
  XSync(d, False);
}

}  // namespace

// The mkstemp files receive the child's output and stay on disk, so read_stdout and read_stderr
// can read them during and after the run. The child redirects descriptors, then changes directory,
// then edits its environment, so a relative path resolves from dir. Exit codes 126 (chdir failed)
// and 127 (execv failed) reach wait_exit like any other. If fork fails, pid stays -1, which
// wait_exit and running treat as no program.
Program start(const std::string& path, const std::string& dir, const std::vector<std::string>& env,
              const std::vector<std::string>& args) {
  Program p;
  char err_tmpl[] = "/tmp/tvx-e2e-stderr-XXXXXX";
  char out_tmpl[] = "/tmp/tvx-e2e-stdout-XXXXXX";
  // mkstemp overwrites the XXXXXX in each array, so the arrays hold the real names that are copied
  // below.
  int err_fd = mkstemp(err_tmpl);
  int out_fd = mkstemp(out_tmpl);
  p.stderr_path = err_tmpl;
  p.stdout_path = out_tmpl;
  // argv points into path and args and is built before fork; execv needs it ended by a null
  // pointer, and argv[0] is the path itself.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  p.pid = fork();
  if (p.pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // An entry without '=' unsets that name; the others go to putenv, which keeps the pointer it
    // is given, hence the strdup copy.
    for (const std::string& e : env) {
      if (e.find('=') == std::string::npos)
        unsetenv(e.c_str());
      else
        putenv(strdup(e.c_str()));
    }
    // execv does not search PATH.
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // The parent keeps no descriptor: the child has its own copies, and the files are read back by
  // path.
  close(err_fd);
  close(out_fd);
  return p;
}

// Polls every 10 ms until the child ends or the deadline passes; on timeout it sends SIGKILL,
// reaps the child and returns -1. A death by signal maps to 128 plus the signal number, so SIGSEGV
// (11) gives 139. pid becomes -1 once reaped, so a second call returns -1 at once.
int wait_exit(Program& p, double seconds) {
  if (p.pid <= 0) return -1;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(p.pid, &status, WNOHANG);
    if (r == p.pid) break;
    if (std::chrono::steady_clock::now() > until) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, &status, 0);
      p.pid = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  p.pid = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// waitpid with WNOHANG returns 0 while the child lives; once it has ended, this call reaps it and
// its exit status is dropped.
bool running(const Program& p) { return p.pid > 0 && waitpid(p.pid, nullptr, WNOHANG) == 0; }

namespace {
// Reads the whole file as it is now, so a still running program's output can be read; a file that
// cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

std::string read_stderr(const Program& p) { return slurp(p.stderr_path); }
std::string read_stdout(const Program& p) { return slurp(p.stdout_path); }

// Retries lookup every 20 ms; the deadline is checked before each try, so a timeout of zero or
// less returns false without looking.
bool find_window(const std::string& title, double seconds, WindowInfo* out) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (lookup(title, out)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// True at the first lookup that finds no viewable window with the title, so a window that is only
// unmapped or iconified counts as gone.
bool window_gone(const std::string& title, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (!lookup(title, nullptr)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void key_down(const char* name) { key(name, true); }
void key_up(const char* name) { key(name, false); }
// Press, hold 30 ms, release; key syncs each half.
void tap(const char* name) {
  key(name, true);
  sleep_ms(30);
  key(name, false);
}

// Screen -1 means the screen the pointer is on; x and y are absolute root coordinates.
void move_pointer(int x, int y) {
  XTestFakeMotionEvent(dpy(), -1, x, y, CurrentTime);
  XSync(dpy(), False);
}

// number follows X button numbering: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
void button(int number, bool press) {
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(number), press ? True : False, CurrentTime);
  XSync(dpy(), False);
}

void request_close(unsigned long window) { tvx_test::send_close_request(window); }

void focus(unsigned long window) {
  // Focusing a window that is not yet viewable raises an X error; ignoring it lets the loop retry,
  // and after 100 failed tries the call returns anyway.
  XSetErrorHandler(ignore_errors);
  // A window manager may move the focus on its own while it takes the window
  // in: asked again until the window has it (two seconds at most).
  for (int i = 0; i < 100; ++i) {
    XSetInputFocus(dpy(), window, RevertToParent, CurrentTime);
    XSync(dpy(), False);
    Window now = 0;
    int revert = 0;
    XGetInputFocus(dpy(), &now, &revert);
    if (now == window) return;
    sleep_ms(20);
  }
}

// When XGetImage gives no image the result is 0xFFFFFFFF, a value the 24-bit mask below never
// produces for a real pixel.
unsigned pixel(unsigned long window, int x, int y) {
  XImage* img = XGetImage(dpy(), window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFFu;
  unsigned long v = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return static_cast<unsigned>(v & 0xFFFFFF);
}

// Size comes from the window's current attributes; pixel (x, y) lands at index y * width + x, so
// in a 4-wide window (1, 2) is index 9. On failure the vector is empty and width and height keep
// their old values.
std::vector<unsigned> pixels(unsigned long window, int* width, int* height) {
  XWindowAttributes wa;
  std::vector<unsigned> out;
  if (!XGetWindowAttributes(dpy(), window, &wa)) return out;
  XImage* img = XGetImage(dpy(), window, 0, 0, static_cast<unsigned>(wa.width), static_cast<unsigned>(wa.height),
                          AllPlanes, ZPixmap);
  if (!img) return out;
  *width = wa.width;
  *height = wa.height;
  out.resize(static_cast<size_t>(wa.width) * static_cast<size_t>(wa.height));
  for (int y = 0; y < wa.height; ++y)
    for (int x = 0; x < wa.width; ++x)
      out[static_cast<size_t>(y) * static_cast<size_t>(wa.width) + static_cast<size_t>(x)] =
          static_cast<unsigned>(XGetPixel(img, x, y) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

// Changes the server's setting for every client, and it lasts after the test.
void set_key_repeat(int delay_ms, int interval_ms) {
  XkbSetAutoRepeatRate(dpy(), XkbUseCoreKbd, static_cast<unsigned>(delay_ms), static_cast<unsigned>(interval_ms));
  XSync(dpy(), False);
}

void resize(unsigned long window, int width, int height) {
  XResizeWindow(dpy(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(dpy(), False);
}

// Sent to the root with both substructure masks so the window manager receives it as a state
// request; data.l[2], the second property, stays 0 from the value initialisation.
void request_fullscreen(unsigned long window) {
  Display* d = dpy();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 1;  // add
  ev.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
  ev.xclient.data.l[3] = 2;  // from a pager or the user
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XSync(d, False);
}

// XIconifyWindow sends a WM_CHANGE_STATE request to the root; the window manager carries it out.
void iconify(unsigned long window) {
  XIconifyWindow(dpy(), window, DefaultScreen(dpy()));
  XSync(dpy(), False);
}

// White background and no border; waits up to 500 × 10 ms = 5 s for the window to become viewable,
// and returns its id even if it never does.
unsigned long make_window(int x, int y, int width, int height) {
  Display* d = dpy();
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0xFFFFFF);
  XMapRaised(d, w);
  XSync(d, False);
  XWindowAttributes wa;
  for (int i = 0; i < 500 && XGetWindowAttributes(d, w, &wa) && wa.map_state != IsViewable; ++i) sleep_ms(10);
  return w;
}

void destroy(unsigned long window) {
  XDestroyWindow(dpy(), window);
  XSync(dpy(), False);
}

// The same fill-in as lookup, for a known id, with no title or viewability check; false once the
// window no longer exists.
bool geometry(unsigned long window, WindowInfo* out) {
  XSetErrorHandler(ignore_errors);
  XWindowAttributes wa;
  if (!XGetWindowAttributes(dpy(), window, &wa)) return false;
  Window child;
  out->id = window;
  XTranslateCoordinates(dpy(), window, DefaultRootWindow(dpy()), 0, 0, &out->x, &out->y, &child);
  out->width = wa.width;
  out->height = wa.height;
  out->override_redirect = wa.override_redirect;
  return true;
}

// Reads up to 1024 items of any type; anything not of format 32 gives an empty vector. Xlib
// returns format-32 data as an array of long even where long is 64 bits, which is why the items
// are read as long.
std::vector<long> property(unsigned long window, const char* name) {
  Display* d = dpy();
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format, &n,
                         &after, &data) == Success &&
      data && format == 32)
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
  if (data) XFree(data);
  return out;
}

// Each item is taken as an atom and named by the server; an atom without a name is skipped.
std::vector<std::string> atom_names(unsigned long window, const char* name) {
  std::vector<std::string> out;
  for (long a : property(window, name)) {
    char* text = XGetAtomName(dpy(), static_cast<Atom>(a));
    if (text) {
      out.push_back(text);
      XFree(text);
    }
  }
  return out;
}

// Size in pixels of the default screen.
int screen_width() { return DisplayWidth(dpy(), DefaultScreen(dpy())); }
int screen_height() { return DisplayHeight(dpy(), DefaultScreen(dpy())); }
void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace tvx_e2e
