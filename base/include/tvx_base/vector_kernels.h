/// @file
/// @brief The rounding kernels of the vector operations, inline; internal:
/// include `<tvx_base/vector.h>` and call its operations instead.
///
/// It is installed with the base headers, but no public header includes it:
/// it serves the sources of the vector operations themselves and of the
/// intersection tests, whose inner loops must not pay for a call per vector
/// operation (see `vector.h` for how results are rounded).
///
/// Each result is defined by extended-precision evaluation (see vector.h).
/// Extended arithmetic runs on the x87 unit and is slow, so every operation is
/// first worked out in double precision and the double value is used when it
/// provably rounds to the same single:
///
///  * Products of two singles (48 significant bits) are exact in double, and so
///    in extended precision too.
///  * When a double result and the extended result are the correct roundings
///    of one and the same real number x, they round to different singles only
///    if a rounding boundary of the singles (a midpoint between two
///    neighbouring singles) lies between x and the double value. Every such
///    midpoint is itself a double, and rounding is monotonic, so the double
///    value then IS that midpoint. A double that is no midpoint is therefore
///    safe; a midpoint, or anything below the normal range of singles (where
///    midpoints have another bit pattern), or an infinity or NaN, goes the
///    extended way.
///  * For a sum of three products the first sum must be exact for both
///    evaluations to be roundings of one real number; exactness is checked
///    (s - a == b and s - b == a holds exactly when s = a + b without
///    rounding), and the extended way is taken otherwise.
///
/// Sums and differences of two singles and quotients of two singles are the
/// same whether rounded once or through extended precision (64 >= 2*24 + 2),
/// so they are done in single precision directly.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include <tarvex/types.h>

/// @brief Internal: the inline kernels behind the vector operations and the
/// intersection tests; not an interface of its own, and free to change.
namespace TVX_Collision::kernels {

/// @brief The vector record, short for the kernels.
using V3 = Tarvex::TGLVECTOR;

/// @brief Internal: a branch hint, undefined again at the end of this header.
#define TVX_KERNEL_UNLIKELY(x) __builtin_expect(!!(x), 0)
/// @brief Internal: forced inlining, undefined again at the end of this header.
#define TVX_KERNEL_INLINE inline __attribute__((always_inline))

/// @brief True when d might round to another single than the
/// extended-precision rounding of the same real number would.
TVX_KERNEL_INLINE bool doubtful(double d) {
  const uint64_t b = std::bit_cast<uint64_t>(d);
  const unsigned e = static_cast<unsigned>(b >> 52) & 0x7FFu;
  // Low 29 bits are those a single drops; 1 followed by zeros is a midpoint.
  // Exponent 897 is 2^-126, the smallest normal single.
  return (b & 0x1FFFFFFFu) == 0x10000000u || ((e < 897u || e == 0x7FFu) && (b << 1) != 0);
}

/// @brief True exactly when s = a + b without rounding.
TVX_KERNEL_INLINE bool exact_sum(double s, double a, double b) {
  return s - a == b && s - b == a;
}

/// @brief a − b, component by component (VECSUB).
TVX_KERNEL_INLINE V3 sub(V3 a, V3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
/// @brief a + b, component by component (VECADD).
TVX_KERNEL_INLINE V3 add(V3 a, V3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }

/// @brief v × m in extended precision, rounded to single: the slow path of mul1.
inline __attribute__((noinline)) float mul_extended(float v, double m) {
  return static_cast<float>(static_cast<long double>(v) * m);
}

/// @brief v × m rounded once to single, as extended precision would give it.
TVX_KERNEL_INLINE float mul1(float v, double m) {
  const double r = static_cast<double>(v) * m;
  if (TVX_KERNEL_UNLIKELY(doubtful(r))) return mul_extended(v, m);
  return static_cast<float>(r);
}

/// @brief Each component of v times m (VECMUL).
TVX_KERNEL_INLINE V3 mul(V3 v, double m) { return {mul1(v.X, m), mul1(v.Y, m), mul1(v.Z, m)}; }

/// @brief a·b − c·d in extended precision, rounded to single: the slow path of
/// diff_of_products.
inline __attribute__((noinline)) float diff_extended(float a, float b, float c, float d) {
  return static_cast<float>(static_cast<long double>(a) * b - static_cast<long double>(c) * d);
}

/// @brief a·b − c·d rounded once to single, as extended precision would give it.
TVX_KERNEL_INLINE float diff_of_products(float a, float b, float c, float d) {
  const double r = static_cast<double>(a) * b - static_cast<double>(c) * d;
  if (TVX_KERNEL_UNLIKELY(doubtful(r))) return diff_extended(a, b, c, d);
  return static_cast<float>(r);
}

/// @brief u × v (CROSS).
TVX_KERNEL_INLINE V3 cross(V3 u, V3 v) {
  return {diff_of_products(u.Y, v.Z, u.Z, v.Y), diff_of_products(u.Z, v.X, u.X, v.Z),
          diff_of_products(u.X, v.Y, u.Y, v.X)};
}

/// @brief The dot product in extended precision, rounded to single: the slow
/// path of dot.
inline __attribute__((noinline)) float dot_extended(V3 u, V3 v) {
  const long double s = static_cast<long double>(u.X) * v.X + static_cast<long double>(u.Y) * v.Y;
  return static_cast<float>(s + static_cast<long double>(u.Z) * v.Z);
}

/// @brief (u.X·v.X + u.Y·v.Y) + u.Z·v.Z rounded once, as extended precision
/// would give it (DOT).
TVX_KERNEL_INLINE float dot(V3 u, V3 v) {
  const double px = static_cast<double>(u.X) * v.X;
  const double py = static_cast<double>(u.Y) * v.Y;
  const double pz = static_cast<double>(u.Z) * v.Z;
  const double s1 = px + py;
  const double s = s1 + pz;
  if (TVX_KERNEL_UNLIKELY(!exact_sum(s1, px, py) || doubtful(s))) return dot_extended(u, v);
  return static_cast<float>(s);
}

/// @brief The length in extended precision, rounded to single: the slow path
/// of normalize.
inline __attribute__((noinline)) float length_extended(V3 v) {
  const long double s = static_cast<long double>(v.X) * v.X + static_cast<long double>(v.Y) * v.Y;
  return static_cast<float>(__builtin_sqrtl(s + static_cast<long double>(v.Z) * v.Z));
}

/// @brief v divided by its length rounded to single; no guard for zero
/// (NORMALIZE).
TVX_KERNEL_INLINE V3 normalize(V3 v) {
  const double xx = static_cast<double>(v.X) * v.X;
  const double yy = static_cast<double>(v.Y) * v.Y;
  const double zz = static_cast<double>(v.Z) * v.Z;
  const double s1 = xx + yy;
  const double s = s1 + zz;
  float length;
  // With the sum exact, both square roots are roundings of one real number.
  if (exact_sum(s1, xx, yy) && exact_sum(s, s1, zz)) {
    const double r = __builtin_sqrt(s);
    length = TVX_KERNEL_UNLIKELY(doubtful(r)) ? length_extended(v) : static_cast<float>(r);
  } else {
    length = length_extended(v);
  }
  return {v.X / length, v.Y / length, v.Z / length};
}

#undef TVX_KERNEL_INLINE
#undef TVX_KERNEL_UNLIKELY

}  // namespace TVX_Collision::kernels
