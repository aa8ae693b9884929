/* Drives the demo as a user with a fast mouse does and measures how long its
 * picture lags behind: a left drag of 200 one-pixel moves at 1,000 moves a
 * second, then Escape. Prints two figures in microseconds:
 *   drag: from the last move to the first presented frame whose camera has
 *         the drag's final angle (read from the preloaded camera probe);
 *   exit: from Escape to the end of the process.
 *   latency_driver DEMO PROBE_SO WORK_DIR [--ask | --held-key | --held-key-drag]
 *                  [--wayland OUTPUT_WINDOW]
 * With --ask the start-up question is answered No with a key, for a demo
 * that has no --windowed option. With --held-key, D is held for six seconds
 * at a 50 Hz repeat rate (xset r rate 250 50) instead of the drag, with
 * --held-key-drag together with a 1,000 Hz left drag, and one figure is
 * printed: from Escape to the end of the process.
 * With --wayland the demo runs natively on Wayland, as a client of the
 * compositor in WAYLAND_DISPLAY and XDG_RUNTIME_DIR: a weston nested in the
 * X display, whose output is the X window OUTPUT_WINDOW and whose
 * kiosk-shell fills that 800x600 output with the demo's 800x600 window. The
 * moves and keys go through XTest to that window, and weston hands them on;
 * its repeat rate is its own (weston.ini, written by latency.sh).
 * NOTE: the X server still repeats a held key into weston's window, at the
 * rate --held-key sets; weston ignores a press of a key already down, so
 * its client sees D go down once and come up six seconds later (as the
 * client's WAYLAND_DEBUG log shows) and repeats it at weston's rate. */
#define _GNU_SOURCE
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MOVES = 200, MOVE_PERIOD_NS = 1000000 };
static const long long HOLD_NS = 6000000000LL;

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void sleep_until(long long t) {
  struct timespec ts = {(time_t)(t / 1000000000LL), (long)(t % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) != 0) {
  }
}

static void sleep_ms(int ms) { sleep_until(now_ns() + ms * 1000000LL); }

static Window find_window(Display* d, const char* title_prefix, double seconds) {
  long long until = now_ns() + (long long)(seconds * 1e9);
  while (now_ns() < until) {
    Window root, parent, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n && !found; ++i) {
        char* name = NULL;
        XWindowAttributes wa;
        if (XFetchName(d, children[i], &name) && name) {
          if (strncmp(name, title_prefix, strlen(title_prefix)) == 0 && XGetWindowAttributes(d, children[i], &wa) &&
              wa.map_state == IsViewable)
            found = children[i];
          XFree(name);
        }
      }
      if (children) XFree(children);
    }
    if (found) return found;
    sleep_ms(20);
  }
  return 0;
}

static int ignore_x_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* The output window's pixels, 0xRRGGBB each; NULL when it is gone. */
static unsigned* output_pixels(Display* d, Window out, int width, int height) {
  XImage* img = XGetImage(d, out, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!img) return NULL;
  unsigned* px = malloc((size_t)width * (size_t)height * sizeof *px);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[(size_t)y * (size_t)width + (size_t)x] = XGetPixel(img, x, y) & 0xFFFFFF;
  XDestroyImage(img);
  return px;
}

/* The demo's scene fills the output: a quarter of it lit at least and no
 * more white than a few labels (the start-up question is white). An output
 * with no client is black. */
static int shows_scene(const unsigned* px, int count) {
  int lit = 0, white = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned p = px[i];
    lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 90;
    white += p == 0xFFFFFF;
  }
  return white < 2000 && lit > count / 4;
}

/* Polls the output until it shows the scene (want 1) or no longer does
 * (want 0), at most SECONDS. */
static int output_becomes(Display* d, Window out, int width, int height, int want, double seconds) {
  const long long until = now_ns() + (long long)(seconds * 1e9);
  while (now_ns() < until) {
    unsigned* px = output_pixels(d, out, width, height);
    if (!px) return 0;
    const int scene = shows_scene(px, width * height);
    free(px);
    if (scene == want) return 1;
    sleep_ms(20);
  }
  return 0;
}

/* Makes weston's output ready for the next demo, before the demo starts:
 * drawn at least once, with the X keyboard focus and weston's pointer under
 * the X pointer. Gives the output's size and where it is on the root. */
static int prepare_output(Display* d, Window out, int* width, int* height, int* ox, int* oy) {
  XWindowAttributes wa;
  int shown = 0;
  for (long long until = now_ns() + 10000000000LL; !shown && now_ns() < until;) {
    shown = XGetWindowAttributes(d, out, &wa) && wa.map_state == IsViewable;
    if (!shown) sleep_ms(10);
  }
  if (!shown) {
    fprintf(stderr, "latency_driver: weston's output window %lu was not shown within 10 s\n", out);
    return 0;
  }
  *width = wa.width;
  *height = wa.height;
  Window child;
  XTranslateCoordinates(d, out, DefaultRootWindow(d), 0, 0, ox, oy, &child);

  /* NOTE: weston 10 takes X pointer moves that come before it has drawn
   * its output for the first time out of step with the X pointer, although
   * it already listens and shows its window. A pixel of the driver's own on
   * the window, and an Expose that makes weston draw the whole output again,
   * show when it has drawn. */
  const unsigned long magenta = 0xFF00FF;
  GC gc = XCreateGC(d, out, 0, NULL);
  XSetForeground(d, gc, magenta);
  XFillRectangle(d, out, gc, 0, 0, 1, 1);
  XFreeGC(d, gc);
  XClearArea(d, out, 0, 0, 1, 1, True);
  XSync(d, False);
  int drawn = 0;
  for (long long until = now_ns() + 10000000000LL; !drawn && now_ns() < until; sleep_ms(5)) {
    XImage* img = XGetImage(d, out, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (!img) break;
    drawn = (XGetPixel(img, 0, 0) & 0xFFFFFF) != magenta;
    XDestroyImage(img);
  }
  /* The demo before this one has gone: its last frame must not pass for the
   * next one's first. */
  if (!drawn || !output_becomes(d, out, *width, *height, 0, 10)) {
    fprintf(stderr, "latency_driver: weston did not draw its empty output within 10 s\n");
    return 0;
  }

  /* NOTE: weston's X11 backend hands its keyboard to its client only while
   * its window has the X focus, and weston 10 may leave its client without
   * the keyboard when the focus goes away and comes back: the focus is given
   * once, before the first demo starts, and never moved. */
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus != out) {
    XSetInputFocus(d, out, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    XGetInputFocus(d, &focus, &revert);
    if (focus != out) {
      fprintf(stderr, "latency_driver: weston's output window did not take the X focus\n");
      return 0;
    }
  }

  /* NOTE: weston's X11 backend moves its pointer by the difference between
   * successive X motion events, so a pointer out of step stays so. Pushed
   * into the output's corners, where weston holds it at the edge until it is
   * under the X pointer, it is in step again. */
  const int corners[3][2] = {{*width - 1, *height - 1}, {0, 0}, {*width - 1, *height - 1}};
  for (int i = 0; i < 3; ++i) {
    XTestFakeMotionEvent(d, -1, *ox + corners[i][0], *oy + corners[i][1], CurrentTime);
    XSync(d, False);
  }
  return 1;
}

/* Escape, then the wait for the process: microseconds from the press to its end. */
static long long escape_and_wait(Display* d, pid_t pid, int* status) {
  KeyCode esc = XKeysymToKeycode(d, XK_Escape);
  XTestFakeKeyEvent(d, esc, True, CurrentTime);
  XSync(d, False);
  const long long escape = now_ns();
  XTestFakeKeyEvent(d, esc, False, CurrentTime);
  XFlush(d);
  waitpid(pid, status, 0);
  return (now_ns() - escape) / 1000;
}

/* D held at 50 repeats a second, alone or with a 1,000 Hz drag, then Escape. */
static int held_key(Display* d, pid_t pid, int x0, int y0, int drag) {
  unsigned delay = 660, interval = 40;
  XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval);
  XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 250, 20);
  KeyCode key_d = XKeysymToKeycode(d, XK_d);
  XTestFakeKeyEvent(d, key_d, True, CurrentTime);
  if (drag) XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  long long t = now_ns();
  const long long until = t + HOLD_NS;
  for (int i = 0; t < until; ++i) {
    t += MOVE_PERIOD_NS;
    sleep_until(t);
    if (drag) {
      XTestFakeMotionEvent(d, -1, x0 + i % 300, y0, CurrentTime);
      XFlush(d);
    }
  }
  if (drag) XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XTestFakeKeyEvent(d, key_d, False, CurrentTime);
  XSync(d, False);
  int status = 0;
  const long long exit_us = escape_and_wait(d, pid, &status);
  XkbSetAutoRepeatRate(d, XkbUseCoreKbd, delay, interval);
  XCloseDisplay(d);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "latency_driver: the demo ended with status %d\n", status);
    return 1;
  }
  printf("%lld\n", exit_us);
  return 0;
}

int main(int argc, char** argv) {
  int ask = 0, held = 0, held_drag = 0, modes = 0;
  Window output = 0;
  int usage = argc < 4;
  for (int i = 4; i < argc && !usage; ++i) {
    if (strcmp(argv[i], "--ask") == 0)
      ask = ++modes;
    else if (strcmp(argv[i], "--held-key") == 0)
      held = ++modes;
    else if (strcmp(argv[i], "--held-key-drag") == 0)
      held_drag = ++modes;
    else if (strcmp(argv[i], "--wayland") == 0 && i + 1 < argc && !output)
      output = strtoul(argv[++i], NULL, 0);
    else
      usage = 1;
  }
  /* The question is a window of the window system's own only on X. */
  if (usage || modes > 1 || (output && ask)) {
    fprintf(stderr,
            "usage: latency_driver DEMO PROBE_SO WORK_DIR [--ask | --held-key | --held-key-drag] "
            "[--wayland OUTPUT_WINDOW]\n");
    return 2;
  }
  if (output && !getenv("WAYLAND_DISPLAY")) {
    fprintf(stderr, "latency_driver: --wayland needs WAYLAND_DISPLAY and XDG_RUNTIME_DIR of the nested weston\n");
    return 2;
  }
  char frames_path[4096];
  snprintf(frames_path, sizeof frames_path, "%s/frames.txt", argv[3]);
  unlink(frames_path);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "latency_driver: no X display\n");
    return 1;
  }
  int out_width = 0, out_height = 0, ox = 0, oy = 0;
  if (output) {
    /* weston's window may go with weston: a failure to report, not an end. */
    XSetErrorHandler(ignore_x_errors);
    if (!prepare_output(d, output, &out_width, &out_height, &ox, &oy)) return 1;
  }

  pid_t pid = fork();
  if (pid == 0) {
    char* dir = strdup(argv[1]);
    if (chdir(dirname(dir)) != 0) _exit(126);
    setenv("LD_PRELOAD", argv[2], 1);
    setenv("CAMERA_PROBE_OUT", frames_path, 1);
    unsetenv("vblank_mode"); /* presents paced to the display, as a user runs it */
    if (output) {
      /* A client of the nested weston and of nothing else. */
      setenv("TARVEX_PLATFORM", "wayland", 1);
      unsetenv("DISPLAY");
    } else {
      /* The X run measures X even when started from a Wayland desktop. */
      setenv("TARVEX_PLATFORM", "x11", 1);
    }
    if (ask)
      execl(argv[1], argv[1], (char*)NULL);
    else
      execl(argv[1], argv[1], "--windowed", (char*)NULL);
    _exit(127);
  }

  if (output) {
    if (!output_becomes(d, output, out_width, out_height, 1, 10)) {
      fprintf(stderr, "latency_driver: the demo's scene did not appear in weston's output\n");
      kill(pid, SIGKILL);
      return 1;
    }
    sleep_ms(700);
  } else {
    if (ask) {
      if (!find_window(d, "Video!", 10)) {
        fprintf(stderr, "latency_driver: the question did not appear\n");
        kill(pid, SIGKILL);
        return 1;
      }
      sleep_ms(200);
      KeyCode n = XKeysymToKeycode(d, XK_n);
      XTestFakeKeyEvent(d, n, True, CurrentTime);
      XTestFakeKeyEvent(d, n, False, CurrentTime);
      XSync(d, False);
    }
    Window w = find_window(d, "Rilevamento dell altezza", 10);
    if (!w) {
      fprintf(stderr, "latency_driver: the demo's window did not appear\n");
      kill(pid, SIGKILL);
      return 1;
    }
    sleep_ms(700);
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &ox, &oy, &child);
  }
  const int x0 = ox + 300, y0 = oy + 300;
  XTestFakeMotionEvent(d, -1, x0, y0, CurrentTime);
  XSync(d, False);
  sleep_ms(100);
  if (held || held_drag) return held_key(d, pid, x0, y0, held_drag);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  sleep_ms(100);

  long long t = now_ns();
  for (int i = 1; i <= MOVES; ++i) {
    t += MOVE_PERIOD_NS;
    sleep_until(t);
    XTestFakeMotionEvent(d, -1, x0 + i, y0, CurrentTime);
    XFlush(d);
  }
  XSync(d, False);
  const long long last_move = now_ns();
  sleep_ms(200);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  sleep_ms(800);

  int status = 0;
  const long long exit_us = escape_and_wait(d, pid, &status);
  XCloseDisplay(d);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "latency_driver: the demo ended with status %d\n", status);
    return 1;
  }

  FILE* f = fopen(frames_path, "r");
  if (!f) {
    fprintf(stderr, "latency_driver: no frames from the probe\n");
    return 1;
  }
  long long *at = NULL, ns;
  float *angle = NULL, a;
  size_t n = 0, cap = 0;
  while (fscanf(f, "%lld %f", &ns, &a) == 2) {
    if (n == cap) {
      cap = cap ? cap * 2 : 1024;
      at = realloc(at, cap * sizeof *at);
      angle = realloc(angle, cap * sizeof *angle);
    }
    at[n] = ns;
    angle[n] = a;
    ++n;
  }
  fclose(f);
  if (n == 0) {
    fprintf(stderr, "latency_driver: no frames from the probe\n");
    return 1;
  }
  /* One degree per pixel: the drag ends MOVES degrees from where it began. */
  float start_angle = angle[0];
  float final_angle = start_angle + MOVES;
  long long shown = -1;
  for (size_t i = 0; i < n && shown < 0; ++i)
    if (angle[i] == final_angle) shown = at[i];
  if (shown < 0) {
    fprintf(stderr, "latency_driver: no frame shows the final angle %g (last frame %g)\n", final_angle, angle[n - 1]);
    return 1;
  }
  printf("%lld %lld\n", (shown - last_move) / 1000, exit_us);
  free(at);
  free(angle);
  return 0;
}
