/// @file
/// @brief Texture slots: BMP files (through the platform's bitmap loader) and
/// TGA files (through the toolkit's reader) turned into GL textures, kept in
/// two numbered tables and selected by number.
///
/// You pick a slot number when you load a file and bind the texture later by
/// the same number. Every procedure here needs the window's GL context
/// current (after CREATEOGLWINDOW). A load always makes a fresh texture name
/// and never deletes the one a slot held before; there is no unload, and
/// textures live as long as the GL context. Rows go up in stored order, so the
/// first stored row (the bottom row of an ordinary BMP, the first row of a
/// TGA) is texture coordinate t = 0. Wrapping is always GL_REPEAT.
///
/// What a failed load leaves behind:
/// - BMP: nothing is reported, ever. A missing, unreadable or non-24/32-bit
///   file still gives its slot a fresh, bound texture name without an image
///   (an incomplete texture), with 2D texturing enabled.
/// - TGA, missing file (or not a regular file): nothing at all: no message,
///   no GL call, the slot as it was.
/// - TGA, a file the reader refuses: one modal message box (see LOADTGA for
///   the texts and captions), then no GL call: the slot's TEXID is unchanged
///   (0, or the texture of an earlier load, which still binds), IMAGEDATA is
///   null, and WIDTH, HEIGHT and BPP may hold the refused file's header
///   values. While a display is open the box waits for OK, which hangs an
///   unattended run: set BOXESTOSTDERR (window.h) to have every box written
///   to standard error instead, or the platform's tvxp::message_box_hook
///   (`<tvxp/msgbox.h>`) to answer boxes in a test. With no display at all
///   the box is written to standard error and returns at once.
#pragma once

#include <cstdint>

#include <tarvex/types.h>

// The filter settings below are plain variables; a GL header that ever made
// macros of these names would turn them into numbers.
#if defined(GL_MIN_FILTER) || defined(GL_MAG_FILTER)
#error "GL_MIN_FILTER / GL_MAG_FILTER must not be macros"
#endif

namespace Tarvex {

/// @name Set by you: the texture filters
/// Read at every load: set them before TEXTURELOADID / TEXTURELOADTGAID; a
/// change does not touch textures already made.
/// @{

/// @brief GL_TEXTURE_MIN_FILTER given to every texture at load; GL_LINEAR
/// (9729) at start. Any of the four mipmap filters (GL_NEAREST_MIPMAP_NEAREST
/// … GL_LINEAR_MIPMAP_LINEAR) also builds the mipmap chain.
///
/// A toolkit variable, not a GL constant, despite the GL_ prefix (the name is
/// historical; GL's parameter name is GL_TEXTURE_MIN_FILTER).
extern int32_t GL_MIN_FILTER;
/// @brief GL_TEXTURE_MAG_FILTER given to every texture at load; GL_LINEAR
/// (9729) at start. A toolkit variable, not a GL constant (the name is
/// historical).
extern int32_t GL_MAG_FILTER;
/// @}

/// @name Read by you: the slot tables
/// The slot tables, written only by the loads. The "2" in their names means
/// nothing (the names are historical).
/// @{

/// @brief The BMP slots 0..500: GL texture names, 0 until loaded (binding 0
/// binds GL's default texture). Written by TEXTURELOADID; read by
/// TEXTURESELECTID. Independent of the TGA slots.
extern uint32_t TEXTUREID2[501];
/// @brief The TGA slots 0..200, all zero at start. After a successful
/// TEXTURELOADTGAID a slot holds the texture name in TEXID and the image's
/// WIDTH, HEIGHT, BPP and TYP; its IMAGEDATA is null (the pixels live only in
/// the texture). Read by TEXTURETGASELECTID. Independent of the BMP slots.
extern TGATEXTURE TEXTURETGA2[201];
/// @}

/// @brief Loads a 24- or 32-bit BMP file into BMP slot NUM (0..500).
///
/// Whatever the file, the slot then holds a fresh texture name, bound to
/// GL_TEXTURE_2D, with 2D texturing enabled (left on until TEXTUREOFF), the
/// unpack state at alignment 4 and row length, skip rows and skip pixels 0,
/// the filters of GL_MIN_FILTER / GL_MAG_FILTER and GL_REPEAT wrapping; only
/// a readable 24- or 32-bit file gives it an image (24-bit as GL_RGB after a
/// red/blue swap, 32-bit as GL_BGRA_EXT unchanged). Nothing is reported. A
/// NUM outside 0..500 does nothing. The name says nothing of BMP: it is the
/// BMP loader.
void TEXTURELOADID(const char* BMPFILE, int32_t NUM);
/// @brief Loads a TGA file into TGA slot NUM (0..200) through LOADTGA.
///
/// A missing file changes nothing and shows nothing; a file the reader
/// refuses shows the reader's message box (see LOADTGA) and makes no GL call.
/// On success the slot holds a fresh, bound texture name, the image's size,
/// depth and format, and IMAGEDATA is null (the pixels live only in the
/// texture); 2D texturing is enabled, with the filters of GL_MIN_FILTER /
/// GL_MAG_FILTER and GL_REPEAT wrapping. The unpack state is as it was
/// before: rows that the alignment in force does not divide are uploaded at
/// alignment 1, which is then put back. Only regular files count: a
/// directory, FIFO or device of that name is a missing file. A NUM outside
/// 0..200 does nothing.
void TEXTURELOADTGAID(const char* TGAFILE, int32_t NUM);
/// @brief Binds BMP slot NUM: glBindTexture(GL_TEXTURE_2D, TEXTUREID2[NUM]).
/// A slot never loaded binds texture 0; a NUM outside 0..500 does nothing.
/// Does not enable texturing (TEXTUREON does).
void TEXTURESELECTID(int32_t NUM);
/// @brief Binds TGA slot NUM: glBindTexture(GL_TEXTURE_2D,
/// TEXTURETGA2[NUM].TEXID). A slot never loaded binds texture 0; a NUM outside
/// 0..200 does nothing.
void TEXTURETGASELECTID(int32_t NUM);
/// @brief glEnable(GL_TEXTURE_2D).
void TEXTUREON();
/// @brief glDisable(GL_TEXTURE_2D). Loads turn texturing on; this is the only
/// call of the toolkit that turns it off.
void TEXTUREOFF();
/// @brief Bits per pixel of a BMP file with an info header of 40 bytes or
/// more; 0 for a file that is missing, unreadable, too short, not a BMP, or
/// has the old 12-byte core header. Reads the file's headers only; no GL.
int32_t GETBMPDEPTH(const char* BMPFILE);
/// @brief Exchanges bytes 0 and 2 of SIZE consecutive 3-byte pixels, in place
/// (B, G, R to R, G, B).
void SWAPRGB(uint8_t* DATA, int32_t SIZE);
/// @brief Rebuilds every level of the bound texture, the base included, from
/// BMP pixels of FORMAT 24 (R, G, B after the swap) or 32 (B, G, R, A) bits,
/// with gluBuild2DMipmaps; any other FORMAT does nothing.
void ADDMIPMAPSTEXTURE(int32_t FORMAT, int32_t WIDTH, int32_t HEIGHT, const void* BITS);

}  // namespace Tarvex
