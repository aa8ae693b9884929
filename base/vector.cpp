// The vector operations, out of line for callers outside this module.
#include <tvx_base/vector.h>
#include <tvx_base/vector_kernels.h>

namespace TVX_Collision {

TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2) { return kernels::sub(POINT1, POINT2); }
TGLVECTOR VECADD(TGLVECTOR POINT1, TGLVECTOR POINT2) { return kernels::add(POINT1, POINT2); }
TGLVECTOR VECMUL(TGLVECTOR V, double M) { return kernels::mul(V, M); }
TGLVECTOR CROSS(TGLVECTOR VEC1, TGLVECTOR VEC2) { return kernels::cross(VEC1, VEC2); }
float DOT(TGLVECTOR VEC1, TGLVECTOR VEC2) { return kernels::dot(VEC1, VEC2); }
TGLVECTOR NORMALIZE(TGLVECTOR V) { return kernels::normalize(V); }

}  // namespace TVX_Collision
