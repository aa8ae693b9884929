/// @file
/// @brief Euler rotation matrices, their application to vectors, and the
/// vector constructor shared by every module.
///
/// Each value is worked out in extended precision and rounded once to single
/// when it is stored. None of these touches GL.
#pragma once

#include <tarvex/types.h>

namespace Tarvex {

/// @brief The rotation turning a row vector about X, then Y, then Z by ANG's
/// components, in radians (the name is historical: it takes radians).
///
/// Each turn is counter-clockwise seen from the positive end of its axis.
/// Only the 3 x 3 block is set; the fourth row and column are zero. Entries
/// that are zero are +0.
TGLBASEMATRIX MATRIXEULERDEG(TGLVECTOR ANG);
/// @brief The same rotation with ANG's components in degrees (the name is
/// historical: it takes degrees); MATRIXEULERDEG of the angles through
/// DEGTORAD.
TGLBASEMATRIX MATRIXEULERRAD(TGLVECTOR ANG);
/// @brief VEC as a row vector times the upper-left 3 x 3 block of the matrix
/// ANG: VEC turned by the rotation. ANG is a matrix, not angles (the name is
/// historical).
TGLVECTOR MATRIXVECROT(TGLVECTOR VEC, TGLBASEMATRIX ANG);
/// @brief DEGREE · π / 180, rounded once to single (DEGTORAD(180) is
/// 3.1415927).
float DEGTORAD(float DEGREE);
/// @brief The vector (X, Y, Z), each component rounded from double to single.
TGLVECTOR GLVECTOR(double X, double Y, double Z);

}  // namespace Tarvex
