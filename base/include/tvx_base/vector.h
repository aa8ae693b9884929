/// @file
/// @brief The vector arithmetic that collision tests and billboards are built
/// from.
///
/// It sits below both so that rendering needs nothing of the intersection
/// tests; `<tvx_collision/collision.h>` offers it with them.
///
/// How results are rounded. Every component an operation returns is a single;
/// it is the value of the operation worked out in extended precision
/// (long double, 64-bit significand) and stored once as a single:
/// @verbatim
///   VECSUB, VECADD  the exact sum or difference rounded to single (the same
///                   as single-precision arithmetic, since 64 >= 2*24 + 2);
///   VECMUL          (V.X * M) formed in extended precision, then stored;
///   CROSS           (Y1*Z2 - Z1*Y2) and so on: the two products are exact in
///                   extended precision, their difference is rounded there,
///                   then stored;
///   DOT             ((X1*X2 + Y1*Y2) + Z1*Z2): exact products, the two sums
///                   rounded in extended precision in that order, then stored;
///   NORMALIZE       LENGTH = sqrt((X*X + Y*Y) + Z*Z) in extended precision,
///                   stored as a single; then X / LENGTH and so on, each
///                   quotient rounded to single.
/// @endverbatim
/// An extended sum of 48-bit products is not always the exact sum (the lost
/// low bits can decide a tie of the final rounding), and a double sum is not
/// always the extended one, so these are the definitions, not approximations.
/// The code gets them faster where it can prove the result equal: it works in
/// double precision and falls back to extended precision only where the
/// double value could round to another single (see `vector_kernels.h`).
///
/// Floating-point exceptions are expected to be masked: degenerate input
/// produces NaN or infinities, never a trap.
#pragma once

#include <tarvex/types.h>

/// @brief The collision module: segment/triangle and segment/quad tests
/// (`<tvx_collision/collision.h>`), and the vector arithmetic they are built
/// from (`<tvx_base/vector.h>`).
///
/// The vector operations live in the base layer but keep this namespace, in
/// which their callers have always named them: the namespace is historical
/// for them. Nothing in it keeps state; every operation takes its vectors by
/// value and returns a fresh one, so a result may be stored over an argument.
namespace TVX_Collision {

/// @brief The shared vector record, named here as the module's users write it.
using Tarvex::TGLVECTOR;
/// @brief The shared point record of the module's published records.
using Tarvex::TGLVERTEX;

/// @brief POINT1 minus POINT2, component by component, each rounded to single.
TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2);
/// @brief POINT1 plus POINT2, component by component, each rounded to single.
TGLVECTOR VECADD(TGLVECTOR POINT1, TGLVECTOR POINT2);
/// @brief Each component of V times the double M, formed in extended precision
/// and rounded once to single.
TGLVECTOR VECMUL(TGLVECTOR V, double M);
/// @brief VEC1 x VEC2 = (Y1*Z2 - Z1*Y2, Z1*X2 - X1*Z2, X1*Y2 - Y1*X2), each
/// component rounded once.
TGLVECTOR CROSS(TGLVECTOR VEC1, TGLVECTOR VEC2);
/// @brief X1*X2 + Y1*Y2 + Z1*Z2, summed in that order and rounded once to
/// single.
float DOT(TGLVECTOR VEC1, TGLVECTOR VEC2);
/// @brief V divided component by component by its length sqrt(X*X + Y*Y +
/// Z*Z), the length rounded to single before the three divisions.
///
/// No guard for a zero vector: 0/0 gives NaN components.
TGLVECTOR NORMALIZE(TGLVECTOR V);

}  // namespace TVX_Collision
