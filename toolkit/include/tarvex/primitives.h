/// @file
/// @brief Ready-made geometry: normals, lines, textured vertex pairs, spheres
/// and billboards, all emitted through the vertex wrappers.
///
/// Vertices go through GLBEGIN / GLVERTEX3F / GLEND (so they obey the
/// recording switches); normals and texture coordinates go to GL directly.
/// None of these sets colour, lighting or texturing: the caller does. Nothing
/// is reported; degenerate input follows floating-point rules.
#pragma once

#include <cstdint>

#include <tarvex/types.h>

namespace Tarvex {

/// @name Read by you: the last normal
/// @{

/// @brief The last normal FINDNORMAL computed: indices 1..3 are X, Y, Z (index
/// 0 is unused). Zero at start; written only by FINDNORMAL and kept until the
/// next call. Narrow it to single for glNormal3f.
extern double FNORMAL[4];
/// @}

/// @brief Normal of the triangle V1, V2, V3 into FNORMAL, on the side from
/// which V1 -> V2 -> V3 runs counter-clockwise; (0, 0, 0) for a degenerate
/// one. Draws nothing and returns nothing: read FNORMAL.
///
/// The length is 1 to single precision only (REDUCETOUNIT rounds it so).
void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X, double V3Y,
                double V3Z);
/// @brief Scales (X, Y, Z) in place to length 1 (the length rounded to
/// single); a zero vector stays zero instead of turning into NaN.
void REDUCETOUNIT(double& X, double& Y, double& Z);
/// @brief One segment from (X1, Y1, Z1) to (X2, Y2, Z2) as its own GL_LINES
/// block. Sets no colour and no lighting state.
void LINE(float X1, float Y1, float Z1, float X2, float Y2, float Z2);
/// @brief Two vertices into the caller's open primitive, each after its
/// texture coordinate when TEXTURE is true; no line of its own (the name is
/// historical).
///
/// The four texture coordinates come first: (TX1, TY1) belong to (X1, Y1,
/// Z1), (TX2, TY2) to (X2, Y2, Z2). It opens and closes no primitive: wrap it
/// in GLBEGIN / GLEND (two calls make a GL_QUADS quad). With TEXTURE false the
/// current texture coordinate is left as it was.
void LINEFREE(float TX1, float TY1, float TX2, float TY2, float X1, float Y1, float Z1, float X2, float Y2, float Z2,
              bool TEXTURE);
/// @brief A sphere (SFERA is the Italian word for it) about the Z axis
/// through (PX, PY, PZ): NUMLINE triangle strips of NUMCIRCLE slices, with
/// outward unit normals and texture coordinates.
///
/// The poles lie on the Z axis (turn the coordinates first for another axis).
/// Each band is one GL_TRIANGLE_STRIP of 2 · (NUMCIRCLE + 1) vertices; the
/// outside runs counter-clockwise, so SETGLREFRACTIVE's culling keeps it.
/// Texture coordinates run 0 .. −1/TSIZE around the axis and 0 .. 1/TSIZE from
/// pole to pole, so a smaller TSIZE repeats the texture more often. Needs
/// NUMLINE ≥ 1, NUMCIRCLE ≥ 1, RADIUS ≠ 0 and TSIZE ≠ 0: NUMLINE ≤ 0 draws
/// nothing, NUMCIRCLE < 0 draws empty strips, and a zero NUMCIRCLE, RADIUS or
/// TSIZE gives infinite or NaN values.
void SFERA(float PX, float PY, float PZ, float RADIUS, int32_t NUMCIRCLE, int32_t NUMLINE, float TSIZE);

/// @brief The viewer's position in the current object coordinates, from the
/// modelview matrix (exact while it holds only rotations and translations).
///
/// Not the GL viewport, whatever the name says (the name is historical). Reads
/// the modelview matrix with glGetFloatv; changes no state.
TGLVECTOR GETVIEWPORT();
/// @brief Saves all attributes and the matrix, moves the origin to (X, Y, Z)
/// and turns it about Y so that its +Z faces the viewer. Needs GL_MODELVIEW
/// current.
///
/// glPushAttrib(GL_ALL_ATTRIB_BITS), glPushMatrix, glTranslated(X, Y, Z),
/// glRotatef(angle, 0, 1, 0): draw the sprite in the local X-Y plane facing
/// +Z, then call BILLBOARDEND. It turns about the vertical axis only, so it
/// stays upright; with the viewer straight above, below or at the point it is
/// not turned.
void BILLBOARDBEGIN(float X, float Y, float Z);
/// @brief Undoes BILLBOARDBEGIN and every attribute change made since:
/// glPopMatrix, then glPopAttrib. Pair each BILLBOARDBEGIN with one.
void BILLBOARDEND();

}  // namespace Tarvex
