/// @file
/// @brief Fixed GL state recipes for the 3D and 2D set-ups, lights and
/// switches.
///
/// Every procedure issues a fixed sequence of GL 1.1 and GLU calls on the
/// current context (the one CREATEOGLWINDOW made current), returns nothing and
/// reports nothing: GL errors are never queried. CREATEOGLWINDOW itself sets
/// none of this state; a program calls OPENGL_INIT, then SETGLREFRACTIVE and
/// SETGLLIGHT once the window exists, and OPENGL_INIT again wherever it wants
/// the 3D set-up back (the demo does so every frame, after OPENGL_I2D).
/// OPENGL_INIT does not undo culling, lighting or a light's colours.
#pragma once

#include <cstdint>

namespace Tarvex {

/// @name Set by you: the lights' colours
/// The colours of every light SETGLLIGHT sets up. Write them before calling
/// SETGLLIGHT: it is the only reader, and it copies them into GL at the call,
/// so a later change does nothing until the next SETGLLIGHT. Nothing in the
/// toolkit writes them, and PUTGLPOINTLIGHT does not read them.
///
/// With the defaults, a surface whose material reflects all light (ambient
/// and diffuse 1, as a white GL_COLOR_MATERIAL colour gives) receives 0.5 +
/// 1.0 * cos(angle to the light), plus GL's global ambient: it saturates to
/// white wherever it faces the light within 60 degrees, so a white object
/// looks unlit. Lower DIFFUSELIGHT (and AMBIENTLIGHT) before SETGLLIGHT, or
/// use a darker material. GL's default material (ambient 0.2, diffuse 0.8)
/// does not saturate.
/// @{

/// @brief Ambient colour of every light SETGLLIGHT sets up (R, G, B, A, 0..1);
/// default (0.5, 0.5, 0.5, 1.0).
extern float AMBIENTLIGHT[4];
/// @brief Diffuse colour of every light SETGLLIGHT sets up (R, G, B, A, 0..1);
/// default (1.0, 1.0, 1.0, 1.0).
extern float DIFFUSELIGHT[4];
/// @brief Specular colour of every light SETGLLIGHT sets up (R, G, B, A,
/// 0..1); default (1.0, 1.0, 1.0, 1.0). GL's default material has no specular
/// reflection, so this shows only with a specular material.
extern float SPECULARLIGHT[4];
/// @}

/// @name Read by you: the light position and the 2D offsets
/// Written by the toolkit's procedures; reading them is safe at any time.
/// @{

/// @brief The last light position handed to GL (x, y, z, w), homogeneous:
/// w = 0 is a directional light. Zero at start.
///
/// Written by SETGLLIGHT and PUTGLPOINTLIGHT, which then pass it to
/// glLightfv; GL copies it there, so writing it yourself moves no light (the
/// next of those calls overwrites it).
extern float LIGHTPOSITION[4];
/// @brief Horizontal offset derived from the window's shape by OPENGL_I2D:
/// HEIGHT / WIDTH (integer quotient, 0 for a window wider than tall) − 2.05,
/// in the 2D set-up's units. Zero until the first OPENGL_I2D. Nothing in the
/// toolkit reads it; it is there for 2D overlays placed near the left edge.
extern float OFFX;
/// @brief Vertical offset derived from the window's shape by OPENGL_I2D: the
/// same integer quotient − 1.45. Zero until the first OPENGL_I2D; nothing in
/// the toolkit reads it.
extern float OFFY;
/// @}

/// @brief The 3D perspective set-up with far plane @p DEPTH and clear colour
/// (R, G, B, A); note the order: the far plane first, then alpha first.
///
/// Reads WIDTH and HEIGHT. In this order: glClearColor(R, G, B, A) (each
/// narrowed to single); glViewport(0, 0, WIDTH, HEIGHT); the projection
/// matrix set to gluPerspective(45 degrees vertical field of view, WIDTH /
/// HEIGHT, near plane 0.1, far plane DEPTH); the modelview matrix current and
/// identity; glClearDepth(DEPTH) (GL clamps it to 0..1, so any far plane of 1
/// or more clears to the back); depth test on with GL_LEQUAL; current colour
/// (1, 1, 1, 0.5); blend function GL_SRC_ALPHA, GL_ONE selected but blending
/// left off; local-viewer light model on; line-smooth, polygon-smooth and
/// perspective-correction hints GL_NICEST; GL_AUTO_NORMAL and GL_NORMALIZE on.
/// Lighting, lights, culling and texturing are left as they are. The name
/// notwithstanding, it is meant to be called again, every frame if need be.
/// @param DEPTH far-plane distance (and the clear depth before clamping).
/// @param A, R, G, B the clear colour, 0..1, alpha first.
void OPENGL_INIT(double DEPTH, double A, double R, double G, double B);
/// @brief The 2D orthographic set-up, 4 units wide, with clear colour (R, G, B,
/// A) given alpha first; sets OFFX and OFFY.
///
/// Reads WIDTH and HEIGHT. Sets OFFX and OFFY (see there); glClearColor(R, G,
/// B, A); glViewport(0, 0, WIDTH, HEIGHT); the projection matrix set to
/// glOrtho(−2, 2, −2·HEIGHT / WIDTH, 2·HEIGHT / WIDTH, −2, 2) (x −2..2, y
/// −1.5..1.5 for 800 × 600); the modelview matrix current and identity;
/// depth test on with GL_LEQUAL; GL_NORMALIZE on. Nothing else: lighting,
/// texturing, culling and the current colour stay as they were. Call
/// OPENGL_INIT before 3D drawing resumes. A WIDTH of 0 counts as 1 in the
/// offsets' quotient.
void OPENGL_I2D(double A, double R, double G, double B);
/// @brief Turns on back-face culling: GL_CULL_FACE on, GL_BACK culled,
/// counter-clockwise front faces. Nothing refracts: the name is historical.
///
/// Stays on until you glDisable(GL_CULL_FACE); OPENGL_INIT does not undo it.
/// The toolkit's primitives (SFERA) wind their outsides counter-clockwise.
void SETGLREFRACTIVE();
/// @brief glEnable(GL_LIGHTING); the lights' own switches are left alone.
void LIGHTINGON();
/// @brief glDisable(GL_LIGHTING), for unlit drawing such as lines; current
/// colours then apply directly.
void LIGHTINGOFF();
/// @brief Two-sided lighting on (GL_LIGHT_MODEL_TWO_SIDE 1): back faces are lit
/// with reversed normals.
void TWOSIDEON();
/// @brief Two-sided lighting off (GL_LIGHT_MODEL_TWO_SIDE 0), whatever it was
/// before.
void TWOSIDEOFF();
/// @brief Alpha-tested drawing on: GL_ALPHA_TEST with GL_GREATER 0.4, so
/// fragments of alpha 0.4 or less are discarded (transparent texels cut holes,
/// with no blending). Depth mask and blending are not touched.
void SETGLSPRITE();
/// @brief Alpha-tested drawing off, and more: depth writes on
/// (glDepthMask(GL_TRUE)), blending off, alpha test off, in that order, even
/// without a SETGLSPRITE before it.
void SETGLSPRITEOFF();
/// @brief Sets up and switches on light @p NLIGHT at (L0, L1, L2, L3), with
/// the colours AMBIENTLIGHT, DIFFUSELIGHT and SPECULARLIGHT as they are now.
///
/// In this order: lighting on; the light's ambient, diffuse and specular
/// colours from those three globals; the light on; LIGHTPOSITION set to (L0,
/// L1, L2, L3) and handed to GL, which transforms it by the modelview matrix
/// current now (right after OPENGL_INIT that is the identity, so (0, 0, 0,
/// 0.1) puts the light at the eye). L3 = 0 makes a directional light shining
/// from (L0, L1, L2). Until it is called no light is on: CREATEOGLWINDOW and
/// OPENGL_INIT switch on none. The light stays on across OPENGL_INIT.
/// @param NLIGHT GL light name: GL_LIGHT0 + n.
void SETGLLIGHT(uint32_t NLIGHT, float L0, float L1, float L2, float L3);
/// @brief Moves light @p NLIGHT to (LX, LY, LZ, LVAL); a SIZE other than 0
/// also draws a dot of SIZE pixels at (LX, LY, LZ).
///
/// Sets LIGHTPOSITION and hands it to GL (transformed by the current modelview
/// matrix). It neither enables lighting nor the light (SETGLLIGHT does) and
/// reads none of the colour globals. LVAL is the homogeneous w, so the name
/// misleads: LVAL = 0 gives a directional light, and any other LVAL places
/// the light at (LX, LY, LZ) / LVAL while the dot stays at (LX, LY, LZ); the
/// two coincide only for LVAL = 1. The dot is one GL_POINTS vertex with normal
/// (0, 0, 1) through GLBEGIN / GLVERTEX3F / GLEND (so it obeys the recording
/// switches); the point size is left at SIZE.
/// @param NLIGHT GL light name: GL_LIGHT0 + n.
/// @param SIZE dot size in pixels; exactly 0 draws nothing.
void PUTGLPOINTLIGHT(uint32_t NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL);

}  // namespace Tarvex
