// tarvex-minimal: the smallest program on the toolkit. A window, a lit
// triangle spinning in its tilted plane, Space to switch its colour, Escape or
// the close box to end.
#include <GL/gl.h>

#include <tarvex/gl_state.h>
#include <tarvex/input.h>
#include <tarvex/window.h>

using namespace Tarvex;

// The triangle's two diffuse colours (R, G, B, A): orange and blue.
const float COLOURS[2][4] = {{0.90f, 0.45f, 0.10f, 1.0f}, {0.15f, 0.45f, 0.95f, 1.0f}};

int main() {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");  // system arrow, generic icon
  CREATEOGLWINDOW("Tarvex minimal", 640, 480, 32, false);
  // 45-degree perspective, near plane 0.1, far plane 100; the clear colour
  // comes alpha first.
  OPENGL_INIT(100.0, 0.0, 0.08, 0.09, 0.12);
  // SETGLLIGHT copies these into the light when it runs; the defaults
  // (ambient 0.5, diffuse 1.0) would wash the colours out.
  AMBIENTLIGHT[0] = AMBIENTLIGHT[1] = AMBIENTLIGHT[2] = 0.2f;
  DIFFUSELIGHT[0] = DIFFUSELIGHT[1] = DIFFUSELIGHT[2] = 0.8f;
  // A point light near the triangle, up and to the right (in eye coordinates:
  // the modelview is the identity here, so the light stays with the eye).
  SETGLLIGHT(GL_LIGHT0, 2.0f, 2.0f, -2.0f, 1.0f);

  int colour = 0;
  bool space_was_held = false;
  while (ACTIVE) {
    SETGLMSG();  // one pending message per pass, never waits
    if (!ACTIVE) break;  // ended; after the close box the window is gone
    // SETGLKEY says whether a key is held: switch on the press only.
    const bool space_held = SETGLKEY(' ');
    if (space_held && !space_was_held) colour = 1 - colour;
    space_was_held = space_held;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -4.0f);
    glRotatef(-30.0f, 1.0f, 0.0f, 0.0f);
    // One turn in four seconds, however fast the frames come.
    glRotatef(static_cast<float>(tvxp::get_tick_count() % 4000) * 0.09f, 0.0f, 0.0f, 1.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, COLOURS[colour]);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 1.2f, 0.0f);
    glVertex3f(-1.04f, -0.6f, 0.0f);
    glVertex3f(1.04f, -0.6f, 0.0f);
    glEnd();
    tvxp::swap_buffers(DCWINDOW);
  }

  DELETEOGLWINDOW();
  return 0;
}
