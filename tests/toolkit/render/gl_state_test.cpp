// The GL state recipes, read back from a real context.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <tarvex/gl_state.h>
#include <tarvex/vertex.h>
#include <tarvex/window.h>

#include "gl_harness.h"

namespace {

using namespace Tarvex;
using render_test::capture;
using render_test::GlTest;

// Four floats filled by a single glGetFloatv call in get4.
struct Rgba {
  float v[4];
};

// Zero-initialised first, so a query that returns fewer than four values, such as
// GL_CURRENT_NORMAL with three, leaves the rest at 0 instead of garbage.
Rgba get4(GLenum what) {
  Rgba r{};
  glGetFloatv(what, r.v);
  return r;
}

// Compares all 16 elements in GL's column-major order; a tolerance of 0 makes every element an
// exact match.
void expect_matrix(GLenum which, const float (&want)[16], float tol) {
  float m[16];
  glGetFloatv(which, m);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], tol) << "element " << i;
}

// Column-major identity, compared with tolerance 0, so the model-view must be exactly identity
// with no rounding residue.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The viewport must start at the window origin (0, 0) and span exactly w by h.
void expect_viewport(int w, int h) {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 0);
  EXPECT_EQ(vp[1], 0);
  EXPECT_EQ(vp[2], w);
  EXPECT_EQ(vp[3], h);
}

// Starts at 0, so a query GL does not answer reads as 0 and the comparison fails visibly.
GLint geti(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

// w and h go into the WIDTH/HEIGHT globals; depth is the far plane in the expected projection; a,
// r, g, b are the clear colour in the call's argument order; clear_depth is the expected depth
// clear value (1 for depth 100, 0.5 for depth 0.5).
struct InitCase {
  int w, h;
  double depth, a, r, g, b;
  float clear_depth;
};

class OpenglInitTest : public GlTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(OpenglInitTest, LeavesThePerspectiveSetUp) {
  const InitCase& c = GetParam();
  WIDTH = c.w;
  HEIGHT = c.h;
  glMatrixMode(GL_TEXTURE);  // it must end with the model-view current
  // Alpha comes second in the arguments but is checked as the fourth clear-colour component below.
  OPENGL_INIT(c.depth, c.a, c.r, c.g, c.b);

  Rgba cc = get4(GL_COLOR_CLEAR_VALUE);
  EXPECT_EQ(cc.v[0], static_cast<float>(c.r));
  EXPECT_EQ(cc.v[1], static_cast<float>(c.g));
  EXPECT_EQ(cc.v[2], static_cast<float>(c.b));
  EXPECT_EQ(cc.v[3], static_cast<float>(c.a));
  expect_viewport(c.w, c.h);
  // Expected matrix for a 45 degree vertical field (half angle 22.5), near plane 0.1 and far plane
  // depth; for 800x600 and depth 100, f is about 2.4142, element 0 is about 1.8107, element 10 is
  // 100.1 / -99.9, about -1.002, and element 14 is 20 / -99.9, about -0.2002.
  const double f = 1.0 / std::tan(22.5 * M_PI / 180.0), aspect = double(c.w) / c.h, n = 0.1;
  // Column-major, so the -1 at index 11 puts -z into w.
  const float proj[16] = {float(f / aspect), 0, 0, 0, 0, float(f), 0, 0, 0, 0, float((c.depth + n) / (n - c.depth)), -1,
                          0, 0, float(2 * c.depth * n / (n - c.depth)), 0};
  // Compared with a tolerance because the library builds the matrix with its own arithmetic and
  // precision.
  expect_matrix(GL_PROJECTION_MATRIX, proj, 1e-5f);
  // Checked even though the test made GL_TEXTURE current before the call, so the call must switch
  // the mode itself.
  EXPECT_EQ(geti(GL_MATRIX_MODE), GL_MODELVIEW);
  expect_matrix(GL_MODELVIEW_MATRIX, IDENTITY, 0.0f);
  float depth = 0;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
  EXPECT_EQ(depth, c.clear_depth);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LEQUAL);
  // The current colour must be opaque-channel white with alpha exactly 0.5.
  Rgba col = get4(GL_CURRENT_COLOR);
  EXPECT_EQ(col.v[0], 1.0f);
  EXPECT_EQ(col.v[1], 1.0f);
  EXPECT_EQ(col.v[2], 1.0f);
  EXPECT_EQ(col.v[3], 0.5f);
  // The blend function is set to source alpha and one, while blending itself stays off (checked
  // next).
  EXPECT_EQ(geti(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(geti(GL_BLEND_DST), GL_ONE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(geti(GL_LIGHT_MODEL_LOCAL_VIEWER), 1);
  EXPECT_EQ(geti(GL_LINE_SMOOTH_HINT), GL_NICEST);
  EXPECT_EQ(geti(GL_POLYGON_SMOOTH_HINT), GL_NICEST);
  EXPECT_EQ(geti(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
  EXPECT_TRUE(glIsEnabled(GL_AUTO_NORMAL));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenglInitTest,
                         ::testing::Values(InitCase{800, 600, 100.0, 0, 0, 0, 0, 1.0f},
                                           InitCase{600, 800, 0.5, 0.25, 0.5, 0.75, 1.0, 0.5f}));

// offx and offy are the expected OFFX and OFFY; ytop is the expected half height of the
// orthographic box, 2 * h / w (1.5 for 800x600, 8/3 for 600x800).
struct I2dCase {
  int w, h;
  float offx, offy;
  double ytop;
};

class OpenglI2dTest : public GlTest, public ::testing::WithParamInterface<I2dCase> {};

TEST_P(OpenglI2dTest, LeavesTheOrthographicSetUpAndOffsets) {
  const I2dCase& c = GetParam();
  WIDTH = c.w;
  HEIGHT = c.h;
  // State the 2D set-up must leave alone.
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_CULL_FACE);
  glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
  // Arguments are alpha, then red, green and blue, as the clear-colour checks below show.
  OPENGL_I2D(0.25, 0.5, 0.75, 1.0);

  // Exact float match; for 800x600 the integer quotient 600 / 800 is 0, giving -2.05 and -1.45,
  // while for 600x800 it is 1, giving -1.05 and -0.45.
  EXPECT_EQ(OFFX, c.offx);
  EXPECT_EQ(OFFY, c.offy);
  Rgba cc = get4(GL_COLOR_CLEAR_VALUE);
  EXPECT_EQ(cc.v[0], 0.5f);
  EXPECT_EQ(cc.v[1], 0.75f);
  EXPECT_EQ(cc.v[2], 1.0f);
  EXPECT_EQ(cc.v[3], 0.25f);
  expect_viewport(c.w, c.h);
  // x -2..2, y -ytop..ytop, z -2..2.
  const float proj[16] = {0.5f, 0, 0, 0, 0, float(1.0 / c.ytop), 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1};
  expect_matrix(GL_PROJECTION_MATRIX, proj, 1e-7f);
  EXPECT_EQ(geti(GL_MATRIX_MODE), GL_MODELVIEW);
  expect_matrix(GL_MODELVIEW_MATRIX, IDENTITY, 0.0f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  // Lighting, texturing and culling were enabled before the call and must still be enabled, so the
  // 2D set-up does not switch them off.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  // Only red and alpha are read back; the call must leave the current colour set before it
  // untouched.
  Rgba col = get4(GL_CURRENT_COLOR);
  EXPECT_EQ(col.v[0], 0.25f);
  EXPECT_EQ(col.v[3], 0.125f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenglI2dTest,
                         ::testing::Values(I2dCase{800, 600, -2.05f, -1.45f, 1.5},
                                           I2dCase{600, 800, -1.05f, -0.45f, 8.0 / 3.0}));

// WIDTH is a writable global: a width of 0, or INT_MIN by -1, must not trap
// in the integer quotient. The quotient takes a width of 0 as 1 and wraps the
// one overflowing case; the viewport keeps the sizes as they are.
TEST_F(GlTest, I2dSurvivesAWidthOfZeroAndTheOverflowingQuotient) {
  // q is the expected integer quotient h / w, held as long double so INT32_MIN and the subtraction
  // of 2.05 or 1.45 round to float only once; for example {0, 600} takes w as 1, so q = 600 and
  // OFFX = 597.95f.
  const struct {
    int w, h;
    long double q;
  } cases[] = {{0, 600, 600}, {0, 0, 0}, {-1, INT32_MIN, INT32_MIN}, {-1, 600, -600}};
  for (const auto& c : cases) {
    // Labels every failure with the case's size, since all cases run in one test.
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    WIDTH = c.w;
    HEIGHT = c.h;
    OPENGL_I2D(0, 0, 0, 0);
    EXPECT_EQ(OFFX, static_cast<float>(c.q - 2.05L));
    EXPECT_EQ(OFFY, static_cast<float>(c.q - 1.45L));
    // The viewport is checked only where both sizes are non-negative; glViewport rejects a
    // negative size with GL_INVALID_VALUE and keeps the old viewport.
    if (c.w == 0 && c.h >= 0) expect_viewport(0, c.h);
    EXPECT_EQ(geti(GL_MATRIX_MODE), GL_MODELVIEW);
    // Clears the error flag raised by a negative size, so it does not stay pending into the next
    // case.
    glGetError();
  }
  // WIDTH and HEIGHT are globals that outlive the test, so they are put back to 800x600 for the
  // tests that follow.
  WIDTH = 800;
  HEIGHT = 600;
}

// One switch: the state to start from, the call, and what must hold after it.
struct SwitchCase {
  // Used only as the generated test name.
  const char* name;
  // Puts the state opposite to what the call must leave, so the check can pass only if the call
  // changes it.
  void (*before)();
  void (*call)();
  void (*check)();
};

class SwitchTest : public GlTest, public ::testing::WithParamInterface<SwitchCase> {};

// Order matters: before, then the switch under test, then the check of the state it left.
TEST_P(SwitchTest, SetsItsState) {
  GetParam().before();
  GetParam().call();
  GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTest,
    ::testing::Values(
        SwitchCase{"Refractive",
                   [] {
                     // Each value set here is the opposite of what the check expects, except the
                     // shade model, which is not touched here.
                     glDisable(GL_CULL_FACE);
                     glCullFace(GL_FRONT);
                     glFrontFace(GL_CW);
                   },
                   SETGLREFRACTIVE,
                   [] {
                     EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
                     EXPECT_EQ(geti(GL_CULL_FACE_MODE), GL_BACK);
                     EXPECT_EQ(geti(GL_FRONT_FACE), GL_CCW);
                     // GL_SMOOTH is also GL's initial shade model, so this check also holds when
                     // the call leaves the shade model alone.
                     EXPECT_EQ(geti(GL_SHADE_MODEL), GL_SMOOTH);
                   }},
        SwitchCase{"LightingOn", [] { glDisable(GL_LIGHTING); }, LIGHTINGON,
                   [] { EXPECT_TRUE(glIsEnabled(GL_LIGHTING)); }},
        SwitchCase{"LightingOff", [] { glEnable(GL_LIGHTING); }, LIGHTINGOFF,
                   [] { EXPECT_FALSE(glIsEnabled(GL_LIGHTING)); }},
        SwitchCase{"TwoSideOn", [] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0); }, TWOSIDEON,
                   [] { EXPECT_EQ(geti(GL_LIGHT_MODEL_TWO_SIDE), 1); }},
        SwitchCase{"TwoSideOnThenOff", [] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); },
                   [] {
                     // Starts with two-sided lighting already on, so only the final off call can
                     // bring it back to 0.
                     TWOSIDEON();
                     TWOSIDEOFF();
                   },
                   [] { EXPECT_EQ(geti(GL_LIGHT_MODEL_TWO_SIDE), 0); }},
        SwitchCase{"Sprite",
                   [] {
                     // Depth writes off and blending on, both different from GL's defaults, so any
                     // reset by SETGLSPRITE would show in the check.
                     glDepthMask(GL_FALSE);
                     glEnable(GL_BLEND);
                   },
                   SETGLSPRITE,
                   [] {
                     EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
                     EXPECT_EQ(geti(GL_ALPHA_TEST_FUNC), GL_GREATER);
                     float ref = 0;
                     glGetFloatv(GL_ALPHA_TEST_REF, &ref);
                     // The alpha test must discard alpha at or below 0.4 (GL_GREATER), as the
                     // drawing test below confirms on real pixels.
                     EXPECT_EQ(ref, 0.4f);
                     // Depth writes and blending are not its business.
                     EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_FALSE);
                     EXPECT_TRUE(glIsEnabled(GL_BLEND));
                   }},
        SwitchCase{"SpriteOffAlone",
                   [] {
                     // Called without a matching SETGLSPRITE first; SETGLSPRITEOFF must still turn
                     // depth writes on and switch blending and the alpha test off.
                     glDepthMask(GL_FALSE);
                     glEnable(GL_BLEND);
                     glEnable(GL_ALPHA_TEST);
                   },
                   SETGLSPRITEOFF,
                   [] {
                     EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_TRUE);
                     EXPECT_FALSE(glIsEnabled(GL_BLEND));
                     EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlTest, SpriteDiscardsAlphaPointFourAndKeepsPointFourOne) {
  // Clears to black, so a discarded fragment reads back red 0 and a drawn white one reads back red
  // 255.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLSPRITE();
  // Left half alpha 0.4, right half alpha 0.41, both white.
  const float alphas[2] = {0.4f, 0.41f};
  // side 0 spans x -1..0 and side 1 spans x 0..1, filling the left and right halves the test
  // samples at pixel columns 80 and 240.
  for (int side = 0; side < 2; ++side) {
    glColor4f(1, 1, 1, alphas[side]);
    glBegin(GL_QUADS);
    glVertex2f(side - 1.0f, -1);
    glVertex2f(side - 0.0f, -1);
    glVertex2f(side - 0.0f, 1);
    glVertex2f(side - 1.0f, 1);
    glEnd();
  }
  glFinish();
  GLubyte left[4], right[4];
  glReadPixels(80, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  glReadPixels(240, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
  // 0.4 > 0.4 is false under GL_GREATER, so the left quad must leave black; 0.41 > 0.4 passes.
  EXPECT_EQ(left[0], 0) << "alpha 0.4 must be discarded";
  EXPECT_EQ(right[0], 255) << "alpha 0.41 must pass";
}

// shift_z translates the model-view before the call; eye_pos is where GL stores the position after
// transforming it by that matrix.
struct LightCase {
  GLenum light;
  float l[4];
  float shift_z;      // model-view translation when the light is set
  float eye_pos[4];   // where GL then holds it
};

class SetGlLightTest : public GlTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(SetGlLightTest, SetsColoursEnablesAndPlacesTheLight) {
  const LightCase& c = GetParam();
  // GL transforms a light position by the model-view current when it is set, which is what eye_pos
  // records.
  glTranslatef(0, 0, c.shift_z);
  SETGLLIGHT(c.light, c.l[0], c.l[1], c.l[2], c.l[3]);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(c.light));
  const struct {
    GLenum pname;
    float want[4];
  } params[] = {{GL_AMBIENT, {0.5f, 0.5f, 0.5f, 1}}, {GL_DIFFUSE, {1, 1, 1, 1}}, {GL_SPECULAR, {1, 1, 1, 1}},
                {GL_POSITION, {c.eye_pos[0], c.eye_pos[1], c.eye_pos[2], c.eye_pos[3]}}};
  for (const auto& p : params) {
    float got[4];
    glGetLightfv(c.light, p.pname, got);
    // Exact match: ambient 0.5 grey, diffuse and specular white, alpha 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], p.want[i]) << "parameter " << p.pname << " [" << i << "]";
  }
  // The global keeps the raw arguments, not the eye-space position GL stores.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LIGHTPOSITION[i], c.l[i]);
}

// For LIGHT2 the point (1, 2, 3, 1) moved by z -5 ends at z -2; LIGHT0 has no shift, so its w of
// 0.1 comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, SetGlLightTest,
                         ::testing::Values(LightCase{GL_LIGHT0, {0, 0, 0, 0.1f}, 0, {0, 0, 0, 0.1f}},
                                           // w = 0: a directional light from (1, 2, 3), not moved by translation
                                           LightCase{GL_LIGHT1, {1, 2, 3, 0}, -5, {1, 2, 3, 0}},
                                           LightCase{GL_LIGHT2, {1, 2, 3, 1}, -5, {1, 2, -2, 1}}));

// remove sets GLVERT3FREMOVE for the call; point_size_after is the point size GL must hold
// afterwards.
struct PointLightCase {
  float size;
  bool remove;  // output switch of the vertex wrappers
  int points;   // points drawn
  float point_size_after;
};

class PutGlPointLightTest : public GlTest, public ::testing::WithParamInterface<PointLightCase> {};

TEST_P(PutGlPointLightTest, MovesTheLightAndDrawsItsDot) {
  const PointLightCase& c = GetParam();
  render_test::feedback_view();
  // Set to 7 first, so the size-0 case can show the call changed nothing, while the size-4 cases
  // must set it to 4.
  glPointSize(7.0f);
  // Set to +X first, so a normal of +Z afterwards can only come from the call.
  glNormal3f(1, 0, 0);
  GLVERT3FREMOVE = c.remove;
  // With remove set, the point's vertex is not emitted, so the third case captures no point yet
  // must still set the point size to 4.
  auto prims = capture([&] { PUTGLPOINTLIGHT(GL_LIGHT1, c.size, 0.5f, -1.0f, 2.0f, 0.25f); });
  const float want[4] = {0.5f, -1.0f, 2.0f, 0.25f};
  float got[4];
  glGetLightfv(GL_LIGHT1, GL_POSITION, got);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i], want[i]);
    EXPECT_EQ(LIGHTPOSITION[i], want[i]);
  }
  // After placing the light, the call leaves both the light and lighting disabled.
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  ASSERT_EQ(static_cast<int>(prims.size()), c.points);
  if (c.points) {
    EXPECT_EQ(prims[0].token, GL_POINT_TOKEN);
    float obj[3];
    render_test::to_object(prims[0].v[0], obj);
    EXPECT_EQ(obj[0], 0.5f);
    EXPECT_EQ(obj[1], -1.0f);
    EXPECT_EQ(obj[2], 2.0f);
    // Only when a point was drawn must the current normal be +Z; with size 0 the earlier +X normal
    // can remain.
    Rgba n = get4(GL_CURRENT_NORMAL);
    EXPECT_EQ(n.v[0], 0.0f);
    EXPECT_EQ(n.v[1], 0.0f);
    EXPECT_EQ(n.v[2], 1.0f);
  }
  float ps = 0;
  glGetFloatv(GL_POINT_SIZE, &ps);
  EXPECT_EQ(ps, c.point_size_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PutGlPointLightTest,
                         ::testing::Values(PointLightCase{0, false, 0, 7}, PointLightCase{4, false, 1, 4},
                                           PointLightCase{4, true, 0, 4}));

}  // namespace
