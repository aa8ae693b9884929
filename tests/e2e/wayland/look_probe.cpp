// A toolkit program for the tests: free look from the start, and R's
// key-down messages counted with the repeats they carry; a window of 640 x
// 480, or of the width and height given, with the arrow or the cursor file
// given after them. Escape ends it; it then prints
// "XROT YROT key-downs repeats WIDTH HEIGHT", the last two the size the
// program last heard its window has, in its own pixels.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include <tarvex/gl_state.h>
#include <tarvex/input.h>
#include <tarvex/window.h>

using namespace Tarvex;

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 640, height = argc > 2 ? std::atoi(argv[2]) : 480;
  if (argc > 3)
    OGLWINDOWSETTING(FILECURSOR, argv[3], GENERIC, "");
  else
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("look probe", width, height, 32, false);
  // A grey clear colour shows where the window is.
  OPENGL_INIT(100.0, 0.0, 0.5, 0.5, 0.5);
  MSPEED = 100;  // a pixel from the centre turns the camera a degree
  MOUSEFREE = true;
  unsigned downs = 0, repeats = 0;
  while (ACTIVE) {
    tvxp::MSG m;
    while (tvxp::peek_message(&m, 0, 0, 0, tvxp::PM_REMOVE)) {
      if (m.message == tvxp::WM_KEYDOWN && m.wParam == 'R') {
        // A merged repeat raises the count of the key-down still waiting.
        const unsigned count = static_cast<unsigned>(m.lParam & 0xFFFF);
        downs += 1;
        repeats += (m.lParam & (1u << 30)) ? count : count - 1;
      }
      tvxp::translate_message(&m);
      tvxp::dispatch_message(&m);
    }
    if (!ACTIVE) break;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tvxp::swap_buffers(DCWINDOW);
  }
  std::printf("%.3f %.3f %u %u %d %d\n", XROT, YROT, downs, repeats, WIDTH, HEIGHT);
  DELETEOGLWINDOW();
  return 0;
}
