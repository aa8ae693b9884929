/// @file
/// @brief Vector arithmetic and the segment/triangle and segment/quad tests.
///
/// The vector operations are the base layer's (`<tvx_base/vector.h>`, which
/// says how their results are rounded) and are offered here with the tests
/// built from them.
///
/// Floating-point exceptions are expected to be masked: degenerate input
/// produces NaN or infinities, never a trap, and the tests then answer false.
///
/// The tests use no tolerance: the plane-side test and the three edge tests
/// compare rounded single-precision values against exactly 0. The module
/// keeps no state and makes no GL call.
#pragma once

#include <tarvex/types.h>
#include <tvx_base/vector.h>

namespace TVX_Collision {

/// @name Published constants
/// Plane-side classification and table capacities published with the module
/// for its users; the tests below do not use them.
/// @{

/// @brief Plane-side classification: behind the plane.
inline constexpr int BEHIND = 0;
/// @brief Plane-side classification: crossing the plane.
inline constexpr int INTERSECTS = 1;
/// @brief Plane-side classification: in front of the plane.
inline constexpr int FRONT = 2;

/// @brief Capacity for tables of TBOUNDINGTRIANGLEBOX.
inline constexpr int MAXTRIANGLEBOX = 2500;
/// @brief Capacity for tables of TBOUNDINGBOX.
inline constexpr int MAXBOX = 2500;
/// @brief Capacity for tables of TBOUNDINGCYLINDER.
inline constexpr int MAXCYLINDER = 2500;
/// @brief Capacity for tables of TBOUNDINGSPHERE.
inline constexpr int MAXSPHERE = 2500;
/// @}

/// @brief A face of up to four corners; published, used by no operation.
struct TGLFACE {
  TGLVERTEX VECTORS[5];  ///< The corners, indexed 1 to 4; element 0 is unused.
};

/// @brief A segment; published, used by no operation (the tests take their
/// ends as two vectors).
struct TGLLINE {
  TGLVERTEX STARTPOINT;  ///< First end.
  TGLVERTEX ENDPOINT;    ///< Second end.
};

/// @brief A triangle extruded between two Z values; published, used by no
/// operation.
struct TBOUNDINGTRIANGLEBOX {
  TGLVERTEX A;  ///< First corner.
  TGLVERTEX B;  ///< Second corner.
  TGLVERTEX C;  ///< Third corner.
  float Z1;     ///< Lower Z bound.
  float Z2;     ///< Upper Z bound.
};

/// @brief An axis-aligned box; published, used by no operation.
struct TBOUNDINGBOX {
  TGLVECTOR MIN;  ///< Smallest corner.
  TGLVECTOR MAX;  ///< Largest corner.
};

/// @brief A bounding cylinder; published, used by no operation.
struct TBOUNDINGCYLINDER {
  TGLVECTOR POINT;     ///< Reference point.
  TGLVECTOR CYLINDER;  ///< A second vector; its meaning is the caller's (no operation reads it).
  float RADIUS;        ///< Radius.
  float HEIGHT;        ///< Height.
};

/// @brief A bounding sphere; published, used by no operation.
struct TBOUNDINGSPHERE {
  TGLVECTOR POINT;   ///< Reference point.
  TGLVECTOR SPHERE;  ///< A second vector; its meaning is the caller's (no operation reads it).
  float RADIUS;      ///< Radius.
};

/// @brief A triangle's corners; published, used by no operation.
struct TTRIANGLECOLLISION {
  TGLVECTOR A;  ///< First corner.
  TGLVECTOR B;  ///< Second corner.
  TGLVECTOR C;  ///< Third corner.
};

/// @brief True when the segment P1-P2 crosses the triangle A, B, C (either
/// winding) strictly between its ends, inside or on the border; INTERSECTION
/// then receives the crossing point. On false INTERSECTION is not written.
///
/// An end lying exactly in the plane, a segment in or parallel to the plane,
/// a degenerate triangle and any NaN give false. A caller testing several
/// faces into one variable keeps the last hit found.
bool LINEINTRIANGLE(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR A, TGLVECTOR B,
                    TGLVECTOR C, TGLVECTOR& INTERSECTION);

/// @brief The same for a flat face with corners in strip order (outline
/// A -> B -> D -> C): triangle A, B, C first, then C, B, D.
///
/// The second triangle is tried only when the first is missed. A floor square
/// has A at the near left, B near right, C far left, D far right (TQUAD's P1
/// to P4).
bool LINEINQUAD(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR A, TGLVECTOR B,
                TGLVECTOR C, TGLVECTOR D, TGLVECTOR& INTERSECTION);

/// @brief A triangle with the parts of the test that do not depend on the
/// segment worked out once, by PREPARETRIANGLE.
///
/// Faces tested again and again (a level's quads, every frame) can have the
/// parts of the test that do not depend on the segment worked out once:
/// the normal and the three edge vectors. LINEINPREPAREDTRIANGLE and
/// LINEINPREPAREDQUAD give, for every segment, exactly the result and the
/// point (bit for bit) that LINEINTRIANGLE and LINEINQUAD give for the corners
/// the record was prepared from, and leave INTERSECTION alone on false as
/// they do. Fill it only with PREPARETRIANGLE; its fields are internal.
struct TPREPAREDTRIANGLE {
  TGLVECTOR A;      ///< Corner A, as given.
  TGLVECTOR B;      ///< Corner B, as given.
  TGLVECTOR NORM;   ///< Unit normal, NORMALIZE(CROSS(B − A, C − A)).
  TGLVECTOR TEST1;  ///< Inward vector of edge A->B.
  TGLVECTOR TEST2;  ///< Inward vector of edge B->C.
  TGLVECTOR TEST3;  ///< Inward vector of edge C->A.
  /// @brief For proving cheaply that a segment misses: each edge's TEST
  /// vector and its dot product with the edge's corner (A, B, A), in double.
  double EDGE[3][4];
  /// @brief The sum of the magnitudes of each TEST vector's components.
  double EDGESIZE[3];
  /// @brief The largest magnitude among the components of A and B.
  double REACH;
};

/// @brief A quad prepared as its two triangles, by PREPAREQUAD.
struct TPREPAREDQUAD {
  TPREPAREDTRIANGLE FIRST;   ///< Triangle A, B, C.
  TPREPAREDTRIANGLE SECOND;  ///< Triangle C, B, D.
};

/// @brief The segment-independent parts of LINEINTRIANGLE for the corners A,
/// B, C (either winding).
TPREPAREDTRIANGLE PREPARETRIANGLE(TGLVECTOR A, TGLVECTOR B, TGLVECTOR C);
/// @brief The segment-independent parts of LINEINQUAD for the corners A, B, C,
/// D in strip order.
TPREPAREDQUAD PREPAREQUAD(TGLVECTOR A, TGLVECTOR B, TGLVECTOR C, TGLVECTOR D);
/// @brief LINEINTRIANGLE against a prepared triangle: the same result and, bit
/// for bit, the same point; INTERSECTION untouched on false.
bool LINEINPREPAREDTRIANGLE(TGLVECTOR P1, TGLVECTOR P2,
                            const TPREPAREDTRIANGLE& T, TGLVECTOR& INTERSECTION);
/// @brief LINEINQUAD against a prepared quad: the same result and, bit for
/// bit, the same point; INTERSECTION untouched on false.
bool LINEINPREPAREDQUAD(TGLVECTOR P1, TGLVECTOR P2, const TPREPAREDQUAD& Q,
                        TGLVECTOR& INTERSECTION);

/// @brief One segment against QUADS[0..COUNT − 1]: the index of the last quad
/// crossed, its point in INTERSECTION; −1, INTERSECTION untouched, when none
/// is.
///
/// One segment against a table of prepared quads, as a caller testing
/// QUADS[0] to QUADS[COUNT - 1] with LINEINPREPAREDQUAD would. LASTPREPAREDQUAD
/// leaves INTERSECTION as testing them all in index order into it leaves it
/// (the point of the last quad crossed) and returns that quad's index;
/// FIRSTPREPAREDQUAD stops at the first quad crossed, as a loop that ends on
/// the first true result, and returns its index. Both return -1, with
/// INTERSECTION untouched, when no quad is crossed.
int LASTPREPAREDQUAD(TGLVECTOR P1, TGLVECTOR P2, const TPREPAREDQUAD* QUADS, int COUNT,
                     TGLVECTOR& INTERSECTION);
/// @brief One segment against QUADS[0..COUNT − 1]: the index of the first quad
/// crossed, its point in INTERSECTION; −1, INTERSECTION untouched, when none
/// is (see LASTPREPAREDQUAD).
int FIRSTPREPAREDQUAD(TGLVECTOR P1, TGLVECTOR P2, const TPREPAREDQUAD* QUADS, int COUNT,
                      TGLVECTOR& INTERSECTION);

}  // namespace TVX_Collision
