// The demo's entry: the full-screen question, the window, the frame loop.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include <tarvex/gl_state.h>
#include <tarvex/input.h>
#include <tarvex/window.h>
#include <tvxp/gl.h>
#include <tvxp/msgbox.h>

#include "demo.h"

namespace {

// The start-up question and its caption; they are shown only when no option is given.
const char QUESTION[] = "Settare lo schermo intero?  ";
const char QUESTION_CAPTION[] = "Video!";
const char TITLE[] = "Rilevamento dell altezza tramite intersezioni con i raggi - W\\S\\A\\D movimento  Z on/off debug";

const char USAGE[] =
    "Usage: rayheight [--windowed | --fullscreen | --help]\n"
    "  --windowed    an 800 x 600 window, without asking\n"
    "  --fullscreen  a window covering the screen, without asking\n"
    "  --help        print this text and exit\n"
    "Without an option the demo asks at start whether to run full screen.\n"
    "Exit status: 0 on a normal end (Escape or the close box), 1 when the window\n"
    "or its GL context cannot be created, 2 for an unknown option.\n";

// ASK stays when neither --windowed nor --fullscreen appears; when both appear, the last one given
// wins.
enum class Answer { ASK, WINDOWED, FULL };

}  // namespace

int main(int argc, char** argv) {
  Answer given = Answer::ASK;
  // Options are read left to right, and --help or an unknown option returns before any window
  // exists, so those exits (0 and 2) never touch the display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--windowed") == 0) {
      given = Answer::WINDOWED;
    } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
      given = Answer::FULL;
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "rayheight: unknown option '%s'\n%s", argv[i], USAGE);
      return 2;
    }
  }

  if (given == Answer::ASK) {
    // Only No gives a window; Yes, or a box that could not be shown, asks for full screen.
    int answer = tvxp::message_box(0, QUESTION, QUESTION_CAPTION, tvxp::MB_YESNO | tvxp::MB_ICONQUESTION);
    Tarvex::FULLSCREEN = answer != tvxp::IDNO;
  } else {
    Tarvex::FULLSCREEN = given == Answer::FULL;
  }

  // The window and its GL context must exist before OPENGL_INIT and the lighting calls, which act
  // on the current context.
  Tarvex::OGLWINDOWSETTING(Tarvex::ARROW, "", Tarvex::GENERIC, "");
  Tarvex::CREATEOGLWINDOW(TITLE, 800, 600, 32, Tarvex::FULLSCREEN);
  Tarvex::OPENGL_INIT(100.0, 0, 0, 0, 0);
  Tarvex::SETGLREFRACTIVE();
  Tarvex::SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  // OPENGL_CREATELIST loads textures into the GL context, so it has to follow the window and GL
  // setup; it also builds the scene tables the frame queries.
  rayheight::OPENGL_CREATELIST();

  // The test comes after the body: at least one frame is drawn.
  do {
    glClear(GL_COLOR_BUFFER_BIT);
    Tarvex::SETGLMSG();
    rayheight::OPENGL_DRAW();
    // OPENGL_DRAW draws into the back buffer; the swap makes that frame visible.
    tvxp::swap_buffers(Tarvex::DCWINDOW);
  } while (Tarvex::ACTIVE);

  // Reached once ACTIVE is false after a frame; the program then ends with status 0.
  Tarvex::DELETEOGLWINDOW();
  return 0;
}
