// Normals, lines, vertex pairs, spheres and billboards on a real context.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include <tarvex/primitives.h>
#include <tarvex/vertex.h>

#include "gl_harness.h"

namespace {

using namespace Tarvex;
using render_test::capture;
using render_test::FbPrim;
using render_test::FbVertex;
using render_test::GlTest;

struct NormalCase {
  double v[9];
  double n[3];
};

class FindNormalTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(FindNormalTest, GivesTheUnitNormalOfTheCounterClockwiseSide) {
  const NormalCase& c = GetParam();
  const double* v = c.v;
  // FINDNORMAL writes into FNORMAL[1..3]; index 0 is not read here.
  FINDNORMAL(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  for (int i = 0; i < 3; ++i) {
    // The degenerate cases have zero length, so a plain division would give NaN; they must come
    // back as zeros.
    EXPECT_FALSE(std::isnan(FNORMAL[i + 1]));
    EXPECT_EQ(FNORMAL[i + 1], c.n[i]) << "component " << i + 1;
  }
}

// First case: edges (-20, 0, 0) and (-20, 0, 20) cross to (0, 400, 0), unit (0, 1, 0); swapping
// the first two points flips it to (0, -1, 0); in the third, (3, 0, 0) x (0, 4, 0) = (0, 0, 12)
// gives (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(Cases, FindNormalTest,
                         ::testing::Values(NormalCase{{10, 0, -10, -10, 0, -10, -10, 0, 10}, {0, 1, 0}},
                                           NormalCase{{-10, 0, -10, 10, 0, -10, -10, 0, 10}, {0, -1, 0}},
                                           NormalCase{{0, 0, 0, 3, 0, 0, 0, 4, 0}, {0, 0, 1}},
                                           // degenerate: coincident and collinear points
                                           NormalCase{{2, 3, 4, 2, 3, 4, 2, 3, 4}, {0, 0, 0}},
                                           NormalCase{{0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0}}));

TEST(FindNormalTest, LengthIsHeldAsSingle) {
  // Normal (0, -1, 1) / sqrt 2: divided by sqrt 2 rounded to single, not by the double.
  FINDNORMAL(0, 0, 0, 1, 0, 0, 0, 1, 1);
  // sqrt 2 rounded to float, the divisor the library is expected to use.
  const float length = 1.4142135f;
  EXPECT_EQ(FNORMAL[1], 0.0);
  EXPECT_NEAR(FNORMAL[3], 1.0 / length, 1e-16);
  EXPECT_NEAR(FNORMAL[2], -1.0 / length, 1e-16);
  // Shows the result differs from the double 1 / sqrt 2 by more than 1e-9, so the divisor really
  // was the float length.
  EXPECT_GT(std::fabs(FNORMAL[3] - 1.0 / std::sqrt(2.0)), 1e-9);
}

// Drawing tests use the feedback view; vertex positions come back in object coordinates.
class PrimitiveTest : public GlTest {
 protected:
  // The base SetUp runs first because feedback_view and the GL enable need its context.
  void SetUp() override {
    GlTest::SetUp();
    render_test::feedback_view();
    // Texture coordinates pass through feedback only while texturing is on.
    glEnable(GL_TEXTURE_2D);
  }
};

// Object-space position recovered from feedback, plus the vertex's s and t texture coordinates.
struct Obj {
  float p[3];
  float s, t;
};

Obj obj(const FbVertex& v) {
  Obj o;
  render_test::to_object(v, o.p);
  o.s = v.s;
  o.t = v.t;
  return o;
}

TEST_F(PrimitiveTest, LineIsOneBlockInArgumentOrder) {
  // One GL_LINE_TOKEN primitive whose two vertices keep the argument order.
  auto prims = capture([] { LINE(0, 0, 0, 1, 2, 3); });
  ASSERT_EQ(prims.size(), 1u);
  ASSERT_EQ(prims[0].token, GL_LINE_TOKEN);
  const float want[2][3] = {{0, 0, 0}, {1, 2, 3}};
  for (int k = 0; k < 2; ++k) {
    Obj o = obj(prims[0].v[k]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o.p[i], want[k][i]);
  }
}

class LineFreeTest : public PrimitiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LineFreeTest, EmitsTwoVerticesWithTheirTextureCoordinates) {
  const bool texture = GetParam();
  // Preset current coordinate: with texture false the vertices must carry it and it must still be
  // current afterwards.
  glTexCoord2f(0.125f, 0.875f);
  auto prims = capture([&] {
    GLBEGIN(GL_LINES);
    // Arguments are s, t for each end, the two endpoints, then the switch; LINEFREE goes inside
    // the caller's GLBEGIN/GLEND block.
    LINEFREE(0.25f, 0.5f, 0.75f, 1.0f, 1, 2, 3, -1, -2, -3, texture);
    GLEND();
  });
  ASSERT_EQ(prims.size(), 1u);
  ASSERT_EQ(prims[0].token, GL_LINE_TOKEN);
  const float pos[2][3] = {{1, 2, 3}, {-1, -2, -3}};
  const float tex[2][2] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
  const float kept[2] = {0.125f, 0.875f};
  for (int k = 0; k < 2; ++k) {
    Obj o = obj(prims[0].v[k]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o.p[i], pos[k][i]);
    EXPECT_EQ(o.s, texture ? tex[k][0] : kept[0]);
    EXPECT_EQ(o.t, texture ? tex[k][1] : kept[1]);
  }
  float cur[4];
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, cur);
  // With texturing the last coordinate given, (0.75, 1.0), stays current; without it the preset is
  // untouched.
  EXPECT_EQ(cur[0], texture ? 0.75f : 0.125f);
  EXPECT_EQ(cur[1], texture ? 1.0f : 0.875f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFreeTest, ::testing::Bool());

// numcircle is the number of columns around the axis, numline the number of bands from pole to
// pole, and tsize the divisor applied to texture coordinates.
struct SphereCase {
  int numcircle, numline;
  float tsize;
};

// Every triangle of a sphere at the origin, in object coordinates.
struct Tri {
  Obj v[3];
  // Twice the area, and whether the corners run counter-clockwise seen from outside.
  double area2;
  // Derived from the cross product, so it depends on corner order, not on vertex normals.
  bool ccw_outside;
  // The z part of the unnormalised cross product; its sign is what culling is compared against
  // below.
  double normal_z;
};

// Expects every primitive to be a triangle from feedback; anything else is reported and skipped.
std::vector<Tri> sphere_triangles(const std::vector<FbPrim>& prims) {
  std::vector<Tri> tris;
  for (const FbPrim& p : prims) {
    EXPECT_EQ(p.token, GL_POLYGON_TOKEN);
    EXPECT_EQ(p.v.size(), 3u);
    // Skipped after the failure is recorded, so the three-corner reads below never run past the
    // vector.
    if (p.v.size() != 3) continue;
    Tri t;
    for (int k = 0; k < 3; ++k) t.v[k] = obj(p.v[k]);
    double e1[3], e2[3], c[3], centroid[3];
    for (int i = 0; i < 3; ++i) {
      e1[i] = double(t.v[1].p[i]) - t.v[0].p[i];
      e2[i] = double(t.v[2].p[i]) - t.v[0].p[i];
      centroid[i] = (double(t.v[0].p[i]) + t.v[1].p[i] + t.v[2].p[i]) / 3;
    }
    c[0] = e1[1] * e2[2] - e1[2] * e2[1];
    c[1] = e1[2] * e2[0] - e1[0] * e2[2];
    c[2] = e1[0] * e2[1] - e1[1] * e2[0];
    t.area2 = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // A positive dot product with the centroid means the normal points away from the origin, i.e.
    // out of a sphere centred there, so the corners run counter-clockwise seen from outside.
    t.ccw_outside = c[0] * centroid[0] + c[1] * centroid[1] + c[2] * centroid[2] > 0;
    t.normal_z = c[2];
    tris.push_back(t);
  }
  return tris;
}

const double PI = 3.14159265358979323846;

class SferaTest : public PrimitiveTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(SferaTest, VerticesLieOnTheirGridPointsWithTheirTextureCoordinates) {
  const SphereCase& c = GetParam();
  auto tris = sphere_triangles(capture([&] { SFERA(0, 0, 0, 1, c.numcircle, c.numline, c.tsize); }));
  // Each band is a strip of 2 (NUMCIRCLE + 1) vertices, so 2 NUMCIRCLE triangles.
  ASSERT_EQ(tris.size(), size_t(2 * c.numcircle * c.numline));
  std::set<std::pair<int, int>> seen;
  for (const Tri& t : tris) {
    for (const Obj& o : t.v) {
      // The grid point this vertex claims by its texture coordinate.
      const int j = int(std::lround(-o.s * c.tsize * c.numcircle));
      const int i = int(std::lround(o.t * c.tsize * c.numline));
      // ASSERT stops here, because an index outside the grid would make the position checks
      // meaningless.
      ASSERT_TRUE(j >= 0 && j <= c.numcircle && i >= 0 && i <= c.numline) << o.s << " " << o.t;
      seen.insert({i, j});
      // Texture coordinates rounded once to single.
      EXPECT_EQ(o.s, static_cast<float>((static_cast<long double>(-j) / c.numcircle) / c.tsize));
      EXPECT_EQ(o.t, static_cast<float>((static_cast<long double>(i) / c.numline) / c.tsize));
      // a is the angle from +Z and cc the angle around it; i = 1 of 2 and j = 1 of 4 give a = pi/2
      // and cc = pi/2, the point (0, 1, 0).
      const double a = i * PI / c.numline, cc = j * 2 * PI / c.numcircle;
      EXPECT_NEAR(o.p[0], std::sin(a) * std::cos(cc), 2e-6);
      EXPECT_NEAR(o.p[1], std::sin(a) * std::sin(cc), 2e-6);
      EXPECT_NEAR(o.p[2], std::cos(a), 2e-6);
    }
  }
  // Every grid point, both seam columns j = 0 and j = numcircle and both pole rows included, must
  // appear: 3 x 5 = 15 for the 4 x 2 sphere.
  EXPECT_EQ(seen.size(), size_t((c.numline + 1) * (c.numcircle + 1)));
}

TEST_P(SferaTest, OutsideRunsCounterClockwise) {
  const SphereCase& c = GetParam();
  // Drops zero-area triangles, whose winding is undefined.
  auto proper = [](const std::vector<Tri>& tris) {
    std::vector<Tri> out;
    for (const Tri& t : tris)
      if (t.area2 > 1e-7) out.push_back(t);
    return out;
  };
  auto all = proper(sphere_triangles(capture([&] { SFERA(0, 0, 0, 1, c.numcircle, c.numline, c.tsize); })));
  // Only the triangles with two corners at a pole are degenerate.
  ASSERT_EQ(all.size(), size_t(2 * c.numcircle * c.numline - 2 * c.numcircle));
  size_t facing_viewer = 0;
  for (const Tri& t : all) {
    EXPECT_TRUE(t.ccw_outside);
    // Adds 1 for every triangle with positive normal_z.
    facing_viewer += t.normal_z > 0;
  }
  // Culling decides by the winding on screen: with back faces culled exactly
  // the half turned to the viewer comes back, with front faces culled the rest.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  auto front = proper(sphere_triangles(capture([&] { SFERA(0, 0, 0, 1, c.numcircle, c.numline, c.tsize); })));
  glCullFace(GL_FRONT);
  auto back = proper(sphere_triangles(capture([&] { SFERA(0, 0, 0, 1, c.numcircle, c.numline, c.tsize); })));
  EXPECT_EQ(front.size(), facing_viewer);
  EXPECT_EQ(back.size(), all.size() - facing_viewer);
  // Every triangle that survives back-face culling must have positive normal_z, and every one that
  // survives front-face culling negative.
  for (const Tri& t : front) EXPECT_GT(t.normal_z, 0);
  for (const Tri& t : back) EXPECT_LT(t.normal_z, 0);
}

// 0.33333334f is 1/3 rounded to float.
INSTANTIATE_TEST_SUITE_P(Cases, SferaTest,
                         ::testing::Values(SphereCase{4, 2, 1.0f}, SphereCase{20, 20, 0.33333334f}));

TEST_F(PrimitiveTest, SferaFirstBandAlternatesPoleAndEquator) {
  auto prims = capture([] { SFERA(0, 0, 0, 1, 4, 2, 1); });
  std::set<std::tuple<float, float, float, float, float>> got;
  for (const FbPrim& p : prims)
    for (const FbVertex& v : p.v) {
      Obj o = obj(v);
      // With numline 2 and tsize 1, t = 0 is the pole row i = 0 and t = 0.5 the equator row i = 1;
      // other rows are ignored.
      if (o.t != 0.0f && o.t != 0.5f) continue;
      // Rounding to 1e-5 absorbs sin and cos error, so values such as cos(pi/2) compare as exact
      // 0; adding 0.0f turns -0 into +0.
      got.insert({std::round(o.p[0] * 1e5f) / 1e5f + 0.0f, std::round(o.p[1] * 1e5f) / 1e5f + 0.0f,
                  std::round(o.p[2] * 1e5f) / 1e5f + 0.0f, o.s, o.t});
    }
  // The pole appears once per column with s 0 down to -1; the equator's seam point (1, 0, 0)
  // appears at both s 0 and s -1.
  const std::set<std::tuple<float, float, float, float, float>> want = {
      {0, 0, 1, 0, 0},      {0, 0, 1, -0.25f, 0},    {0, 0, 1, -0.5f, 0},     {0, 0, 1, -0.75f, 0},
      {0, 0, 1, -1, 0},     {1, 0, 0, 0, 0.5f},      {0, 1, 0, -0.25f, 0.5f}, {-1, 0, 0, -0.5f, 0.5f},
      {0, -1, 0, -0.75f, 0.5f}, {1, 0, 0, -1, 0.5f}};
  EXPECT_EQ(got, want);
}

TEST_F(PrimitiveTest, SferaNormalsPointOutward) {
  // Three directional lights along +X, +Y, +Z, coloured red, green and blue:
  // each vertex's colour is then the positive part of its normal.
  const float zero[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  // No global or material ambient and no specular or emission, so each channel is only the diffuse
  // term max(0, n . L) of its one light.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
  for (int k = 0; k < 3; ++k) {
    const GLenum light = GL_LIGHT0 + k;
    // w = 0 makes each light directional along its own axis.
    float colour[4] = {0, 0, 0, 1}, dir[4] = {0, 0, 0, 0};
    colour[k] = 1;
    dir[k] = 1;
    glLightfv(light, GL_AMBIENT, zero);
    glLightfv(light, GL_DIFFUSE, colour);
    glLightfv(light, GL_SPECULAR, zero);
    glLightfv(light, GL_POSITION, dir);
    glEnable(light);
  }
  glEnable(GL_LIGHTING);
  auto prims = capture([] { SFERA(0, 0, 0, 1, 4, 2, 1); });
  ASSERT_FALSE(prims.empty());
  for (const FbPrim& p : prims)
    for (const FbVertex& v : p.v) {
      Obj o = obj(v);
      // On a unit sphere at the origin the position is the outward normal, so each channel must
      // equal the positive part of that coordinate; an inward normal would give 0 where the
      // coordinate is positive.
      EXPECT_NEAR(v.r, std::max(0.0f, o.p[0]), 1e-4);
      EXPECT_NEAR(v.g, std::max(0.0f, o.p[1]), 1e-4);
      EXPECT_NEAR(v.b, std::max(0.0f, o.p[2]), 1e-4);
    }
}

TEST_F(PrimitiveTest, SferaWithoutBandsDrawsNothing) {
  // A band count of 0 or less must draw no primitive at all.
  for (int numline : {0, -3}) {
    auto prims = capture([&] { SFERA(0, 0, 0, 1, 4, numline, 1); });
    EXPECT_TRUE(prims.empty()) << numline;
  }
}

// The sphere's tables are kept per tessellation: switching between spheres
// gives each the stream it had, to the last bit.
TEST_F(PrimitiveTest, SferaStreamsStayTheSameAcrossTessellations) {
  // Flattens position, colour and texture coordinates of every vertex in order, so any bit change
  // shows.
  auto stream = [](int numcircle, int numline) {
    std::vector<float> out;
    for (const auto& p : capture([&] { SFERA(0.5f, -0.25f, 0.125f, 1.5f, numcircle, numline, 0.33333334f); }))
      for (const auto& v : p.v) out.insert(out.end(), {v.x, v.y, v.z, v.r, v.g, v.b, v.s, v.t});
    return out;
  };
  const std::vector<float> first = stream(20, 20);
  const std::vector<float> other = stream(4, 2);
  // The two tessellations must differ, so the later equalities show each one getting back its own
  // stream.
  EXPECT_NE(first, other);
  // Alternates 20 x 20 and 4 x 2 twice, so state left behind by one tessellation must not change
  // the other's output.
  EXPECT_EQ(stream(20, 20), first);
  EXPECT_EQ(stream(4, 2), other);
  EXPECT_EQ(stream(20, 20), first);
}

struct BillboardCase {
  const char* name;
  float view_turn;  // degrees about Y applied before the sprite
  float view_z;     // then this translation, applied first to the eye
  float x, y, z;
  float turn;       // degrees the sprite must turn by
};

class BillboardTest : public GlTest, public ::testing::WithParamInterface<BillboardCase> {};

// Builds the expected matrix with plain GL calls, then checks BILLBOARDBEGIN produces the same one
// and BILLBOARDEND undoes it.
TEST_P(BillboardTest, TurnsToFaceTheViewer) {
  const BillboardCase& c = GetParam();
  glTranslatef(0, 0, c.view_z);
  glRotatef(c.view_turn, 0, 1, 0);
  // Stack depths before the pair, to check it pushes exactly one matrix and one attribute group.
  GLint depth0 = 0, attr0 = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth0);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attr0);
  float want[16], got[16], before[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  // Inside a push/pop, so the model-view is unchanged before BILLBOARDBEGIN runs.
  glPushMatrix();
  glTranslated(c.x, c.y, c.z);
  glRotatef(c.turn, 0, 1, 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, want);
  glPopMatrix();

  BILLBOARDBEGIN(c.x, c.y, c.z);
  glGetFloatv(GL_MODELVIEW_MATRIX, got);
  GLint depth1 = 0, attr1 = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth1);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attr1);
  BILLBOARDEND();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 2e-6f) << "element " << i;
  EXPECT_EQ(depth1, depth0 + 1);
  EXPECT_EQ(attr1, attr0 + 1);
  float after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  // Exact match: BILLBOARDEND must restore the pushed matrix, not rebuild it.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
}

// A sprite at x -10 turns +90 and one at x 10 turns -90; one straight below the viewer turns 0,
// since only a Y turn is expected; the turned view's 30 degrees is undone by -30.
INSTANTIATE_TEST_SUITE_P(Cases, BillboardTest,
                         ::testing::Values(BillboardCase{"InFront", 0, 0, 0, 0, -10, 0},
                                           BillboardCase{"ToTheLeft", 0, 0, -10, 0, 0, 90},
                                           BillboardCase{"ToTheRight", 0, 0, 10, 0, 0, -90},
                                           BillboardCase{"Behind", 0, 0, 0, 0, 10, 180},
                                           BillboardCase{"ViewerStraightAbove", 0, 0, 0, -5, 0, 0},
                                           // A turned and moved view: the sprite undoes the turn.
                                           BillboardCase{"TurnedView", 30, -20, 0, 0, 0, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the caller changes between the pair, and the state from before it.
struct RestoreCase {
  const char* name;
  void (*change)();
};

class BillboardRestoreTest : public GlTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(BillboardRestoreTest, EndPutsBackWhatWasChangedInBetween) {
  // Set before the pair; after BILLBOARDEND it must be back despite the change in between.
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  BILLBOARDBEGIN(1, 2, 3);
  GetParam().change();
  // A model-view change between the pair, which BILLBOARDEND must discard.
  glTranslatef(5, 5, 5);
  BILLBOARDEND();
  float col[4], m[16];
  glGetFloatv(GL_CURRENT_COLOR, col);
  EXPECT_EQ(col[0], 0.25f);
  EXPECT_EQ(col[1], 0.5f);
  EXPECT_EQ(col[2], 0.75f);
  EXPECT_EQ(col[3], 1.0f);
  // Texturing and lighting must be off as before BILLBOARDBEGIN, even when the case switched one
  // on in between.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Indices 0, 5, 10 and 15 are the diagonal, so the model-view must be back to exact identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// Colour and enables in separate cases: Mesa 22.3 leaves the inner current
// colour in place when an enable also changed after a matrix call.
INSTANTIATE_TEST_SUITE_P(Cases, BillboardRestoreTest,
                         ::testing::Values(RestoreCase{"Colour", [] { glColor4f(1, 0, 0, 0.5f); }},
                                           RestoreCase{"Texturing", [] { glEnable(GL_TEXTURE_2D); }},
                                           RestoreCase{"Lighting", [] { glEnable(GL_LIGHTING); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
