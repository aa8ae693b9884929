/// @file
/// @brief Records shared by every module of the toolkit, the collision module
/// and the demo: vectors, quads, rotation matrices and TGA images.
#pragma once

#include <cstdint>

/// @brief The toolkit: window and input, GL state recipes, vertex wrappers,
/// drawing primitives, texture slots and the TGA reader, and the records they
/// share.
///
/// Every procedure runs on the one thread that created the window and owns
/// its GL context; every global is an unsynchronised module-level variable
/// that holds zero, false or its stated initial value at program start.
/// Floating-point exceptions are expected to be masked: degenerate input gives
/// infinities or NaN, never a trap.
namespace Tarvex {

/// @brief A point, direction or normal: three single-precision floats, passed
/// and returned by value.
struct TGLVECTOR {
  float X;  ///< X component.
  float Y;  ///< Y component (up, in the demo's world).
  float Z;  ///< Z component.
};

/// @brief A point of the collision module's published records; the same
/// layout as TGLVECTOR, kept as its own record because callers name it so.
struct TGLVERTEX {
  float X;  ///< X component.
  float Y;  ///< Y component.
  float Z;  ///< Z component.
};

/// @brief A flat four-cornered face with its corners in strip order: the
/// outline runs P1 -> P2 -> P4 -> P3, so P1-P4 and P2-P3 are the diagonals.
///
/// The form in which a level's quads are stored, drawn (two triangles of a
/// strip) and intersected (TVX_Collision::LINEINQUAD takes the corners in the
/// same order).
struct TQUAD {
  TGLVECTOR P1;  ///< First corner (near left of a floor square).
  TGLVECTOR P2;  ///< Second corner (near right).
  TGLVECTOR P3;  ///< Third corner (far left): diagonal to P2.
  TGLVECTOR P4;  ///< Fourth corner (far right): diagonal to P1.
};

/// @brief A 4 x 4 single-precision matrix whose upper-left 3 x 3 block holds a
/// rotation applied to row vectors.
///
/// Row-vector convention: row i is the image of the i-th axis (see
/// MATRIXVECROT); only the upper-left 3 x 3 block is computed, and the fourth
/// row and column are left at zero. A record rather than a bare array so
/// that it can be passed and returned by value.
struct TGLBASEMATRIX {
  float M[4][4];  ///< Entries, [row 0..3][column 0..3].
  /// @brief Row @p row (0..3) of M, for M[row][column] indexing.
  float* operator[](int row) { return M[row]; }
  /// @brief Row @p row (0..3) of M, read-only.
  const float* operator[](int row) const { return M[row]; }
};

/// @brief A TGA image in memory with its GL texture name and pixel format.
///
/// LOADTGA fills every field but TEXID; TEXTURELOADTGAID fills TEXID and
/// releases IMAGEDATA. The TGA slots (TEXTURETGA2) are records of this type.
struct TGATEXTURE {
  /// @brief The pixels: WIDTH x HEIGHT x (BPP / 8) bytes, R, G, B or R, G, B,
  /// A per pixel, rows in file order with no padding; from malloc, released
  /// by the holder with free(). Null after a failed read and after a texture
  /// load (the texture then holds the only copy).
  uint8_t* IMAGEDATA;
  uint32_t BPP;     ///< Bits per pixel: 24 or 32.
  uint32_t WIDTH;   ///< Width in pixels.
  uint32_t HEIGHT;  ///< Height in pixels.
  /// @brief GL texture name; 0 until TEXTURELOADTGAID succeeds. The reader
  /// never touches it.
  uint32_t TEXID;
  /// @brief GL pixel format of IMAGEDATA: GL_RGB (0x1907) for 24 bits,
  /// GL_RGBA (0x1908) for 32. Not the TGA image type, despite the name.
  uint32_t TYP;
};

}  // namespace Tarvex
