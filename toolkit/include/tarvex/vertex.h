/// @file
/// @brief The immediate-mode wrappers through which every vertex is emitted,
/// with their optional output suppression and vertex recording.
///
/// With both switches off (as OGLWINDOWSETTING leaves them) GLBEGIN,
/// GLVERTEX3F and GLEND are exactly glBegin, glVertex3f and glEnd. Normals and
/// texture coordinates go to GL directly (glNormal3f, glTexCoord2f) between
/// them. The toolkit's primitives all draw through these wrappers.
#pragma once

#include <cstdint>

#include <GL/gl.h>

#include <tarvex/types.h>

namespace Tarvex {

/// @brief Number of recording slots: slots are numbered 1..GLVERT3FSLOTS, and
/// element 0 of each table is unused.
inline constexpr int32_t GLVERT3FSLOTS = 10000;

/// @brief The recording table: per-slot finished vertex, transform and input.
///
/// While recording is on, each vertex takes the next slot (up to
/// GLVERT3FMAX) and goes out as ((input × scale + translation + offset)
/// rotated by the slot's angles). The toolkit never fills the transform
/// tables nor resets the counter: that is the caller's (an editing front
/// end's) work. The TMP in the transform tables' names does not mean
/// temporary: they persist and are yours (the names are historical).
struct TGLVERTEX3F {
  /// @brief The finished vertex of each slot, as last sent (or, with output
  /// suppressed, as last computed).
  TGLVECTOR GLVERT3F[GLVERT3FSLOTS + 1];
  /// @brief Per-slot translation, added after scaling; set by you.
  TGLVECTOR GLVERT3FTMP[GLVERT3FSLOTS + 1];
  /// @brief Per-slot rotation angles about X, Y and Z, in degrees; set by you.
  TGLVECTOR GLVERT3FTMPROTATE[GLVERT3FSLOTS + 1];
  /// @brief Per-slot offset, added after the translation and before the
  /// rotation; set by you. Not GLVERT3FOFFSET, whatever the names suggest.
  TGLVECTOR GLVERT3FTMPPOSROT[GLVERT3FSLOTS + 1];
  /// @brief Per-slot scale factors; set by you. (0, 0, 0) counts as unset and
  /// becomes (1, 1, 1) when the slot is used.
  TGLVECTOR GLVERT3FTMPSCALE[GLVERT3FSLOTS + 1];
  /// @brief The untransformed vertex last given to each slot: an input, not an
  /// offset (the name is historical; the offset is GLVERT3FTMPPOSROT).
  TGLVECTOR GLVERT3FOFFSET[GLVERT3FSLOTS + 1];
  /// @brief The current slot; 0 while none has been taken. Only grows, one per
  /// recorded vertex, up to GLVERT3FMAX; never reset by the toolkit, so a
  /// scene redrawn every frame keeps writing its vertices into the last slot.
  int32_t GLVERT3FCOUNT;
  /// @brief The highest slot the counter may advance to; internal: GLBEGIN
  /// overwrites it from GLVERT3FSETNUM.
  int32_t GLVERT3FMAX;
  /// @brief The slot limit (1..GLVERT3FSLOTS) that GLBEGIN copies into
  /// GLVERT3FMAX; set by you, 0 at start (a limit of 0 records nothing).
  int32_t GLVERT3FSETNUM;
};

/// @name Set by you: the recording switches
/// The two switches. OGLWINDOWSETTING sets both to false; nothing else in the
/// toolkit changes them.
/// @{

/// @brief When true, GLBEGIN, GLVERTEX3F and GLEND send nothing to GL (GLBEGIN
/// still copies the slot limit). False at start.
extern bool GLVERT3FREMOVE;
/// @brief When true, GLVERTEX3F records each vertex into its slot of
/// GLBASEVERTEX3F and emits it transformed. False at start. Turning it off
/// leaves the table as it is.
extern bool GLVERT3FENABLEEDIT;
/// @}

/// @name Read by you: the recording table
/// @{

/// @brief The one recording table: static, all zero at start, never allocated.
/// Only GLBEGIN and GLVERTEX3F write it; you fill the per-slot transforms and
/// GLVERT3FSETNUM, and read the finished vertices.
extern TGLVERTEX3F GLBASEVERTEX3F;
/// @}

/// @brief The recording (or suppressed) path of GLVERTEX3F; internal: call
/// GLVERTEX3F.
///
/// Out of line so that the common path stays one test and one GL call. A
/// vertex for which no slot is available (the counter still 0, or past
/// GLVERT3FSLOTS) goes out as given and the table is left alone.
void GLVERTEX3FEDIT(float X, float Y, float Z);

/// @brief glBegin(MODE) unless output is suppressed; in any case copies
/// GLVERT3FSETNUM into GLVERT3FMAX. The slot counter is not reset.
/// @param MODE GL primitive: GL_POINTS, GL_LINES, GL_TRIANGLE_STRIP, GL_QUADS…
inline void GLBEGIN(uint32_t MODE) {
  if (!GLVERT3FREMOVE) glBegin(MODE);
  GLBASEVERTEX3F.GLVERT3FMAX = GLBASEVERTEX3F.GLVERT3FSETNUM;
}

/// @brief glVertex3f(X, Y, Z) with both switches off; otherwise records and
/// transforms (GLVERT3FENABLEEDIT) and/or suppresses (GLVERT3FREMOVE) it.
inline void GLVERTEX3F(float X, float Y, float Z) {
  // Bitwise or: both switches are read with a single branch.
  if (!(GLVERT3FREMOVE | GLVERT3FENABLEEDIT)) {
    glVertex3f(X, Y, Z);
    return;
  }
  GLVERTEX3FEDIT(X, Y, Z);
}

/// @brief glEnd() unless output is suppressed; nothing else.
inline void GLEND() {
  if (!GLVERT3FREMOVE) glEnd();
}

}  // namespace Tarvex
