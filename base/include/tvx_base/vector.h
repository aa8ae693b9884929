// The vector arithmetic that collision tests and billboards are built from.
// It sits below both so that rendering needs nothing of the intersection
// tests; <tvx_collision/collision.h> offers it with them.
//
// How results are rounded. Every component an operation returns is a single;
// it is the value of the operation worked out in extended precision
// (long double, 64-bit significand) and stored once as a single:
//   VECSUB, VECADD  the exact sum or difference rounded to single (the same
//                   as single-precision arithmetic, since 64 >= 2*24 + 2);
//   VECMUL          (V.X * M) formed in extended precision, then stored;
//   CROSS           (Y1*Z2 - Z1*Y2) and so on: the two products are exact in
//                   extended precision, their difference is rounded there,
//                   then stored;
//   DOT             ((X1*X2 + Y1*Y2) + Z1*Z2): exact products, the two sums
//                   rounded in extended precision in that order, then stored;
//   NORMALIZE       LENGTH = sqrt((X*X + Y*Y) + Z*Z) in extended precision,
//                   stored as a single; then X / LENGTH and so on, each
//                   quotient rounded to single.
// An extended sum of 48-bit products is not always the exact sum (the lost
// low bits can decide a tie of the final rounding), and a double sum is not
// always the extended one, so these are the definitions, not approximations.
// The code gets them faster where it can prove the result equal: it works in
// double precision and falls back to extended precision only where the
// double value could round to another single (see vector_kernels.h).
//
// Floating-point exceptions are expected to be masked: degenerate input
// produces NaN or infinities, never a trap.
#pragma once

#include <tarvex/types.h>

namespace TVX_Collision {

using Tarvex::TGLVECTOR;
using Tarvex::TGLVERTEX;

TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2);
TGLVECTOR VECADD(TGLVECTOR POINT1, TGLVECTOR POINT2);
TGLVECTOR VECMUL(TGLVECTOR V, double M);
TGLVECTOR CROSS(TGLVECTOR VEC1, TGLVECTOR VEC2);
float DOT(TGLVECTOR VEC1, TGLVECTOR VEC2);
// No guard for a zero vector: 0/0 gives NaN components.
TGLVECTOR NORMALIZE(TGLVECTOR V);

}  // namespace TVX_Collision
