/* Preloaded into the demo under measurement: notes, for every presented
 * frame (glXSwapBuffers on X, eglSwapBuffers on Wayland), the moment it was
 * handed over and the camera's turn about the
 * vertical axis in it (the frame's first rotation about (0, 1, 0): the mouse
 * camera comes before any billboard). At exit the frames are written to the
 * file named by CAMERA_PROBE_OUT, one "monotonic_ns angle" line each. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { MAX_FRAMES = 1 << 16 };

typedef void (*swap_fn)(void*, unsigned long);
/* EGL's types by what they are (EGLBoolean is a 32-bit unsigned, the display
 * and the surface pointers), so that the probe builds without EGL's headers. */
typedef unsigned (*egl_swap_fn)(void*, void*);
typedef void (*rotate_fn)(float, float, float, float);

static long long frame_ns[MAX_FRAMES];
static float frame_angle[MAX_FRAMES];
static int frames = 0;
static float angle_this_frame = 0;
static int angle_seen = 0;

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void glRotatef(float angle, float x, float y, float z) {
  static rotate_fn real = NULL;
  if (!real) real = (rotate_fn)dlsym(RTLD_NEXT, "glRotatef");
  if (!angle_seen && x == 0 && y == 1 && z == 0) {
    angle_this_frame = angle;
    angle_seen = 1;
  }
  real(angle, x, y, z);
}

static void presented(void) {
  if (frames < MAX_FRAMES) {
    frame_ns[frames] = now_ns();
    frame_angle[frames] = angle_this_frame;
    ++frames;
  }
  angle_seen = 0;
}

void glXSwapBuffers(void* dpy, unsigned long drawable) {
  static swap_fn real = NULL;
  if (!real) real = (swap_fn)dlsym(RTLD_NEXT, "glXSwapBuffers");
  real(dpy, drawable);
  presented();
}

unsigned eglSwapBuffers(void* dpy, void* surface) {
  static egl_swap_fn real = NULL;
  if (!real) real = (egl_swap_fn)dlsym(RTLD_NEXT, "eglSwapBuffers");
  const unsigned ok = real(dpy, surface);
  presented();
  return ok;
}

__attribute__((destructor)) static void report(void) {
  const char* out = getenv("CAMERA_PROBE_OUT");
  if (!out) return;
  FILE* f = fopen(out, "w");
  if (!f) return;
  for (int i = 0; i < frames; ++i) fprintf(f, "%lld %.9g\n", frame_ns[i], frame_angle[i]);
  fclose(f);
}
