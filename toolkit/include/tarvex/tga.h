/// @file
/// @brief The toolkit's own reader of true-colour TGA files, plain (type 2)
/// and run-length encoded (type 10), 24 or 32 bits per pixel.
///
/// LOADTGA is the one entry point; TEXTURELOADTGAID calls it and makes the
/// texture. Accepted files: the first 12 bytes exactly 00 00 02 or 00 00 0A
/// followed by nine zero bytes (no image ID, no colour map, origin 0), width
/// and height 1..65535, depth 24 or 32; the image descriptor byte is ignored.
/// Anything after the last pixel needed is not read.
#pragma once

#include <cstdint>
#include <cstdio>

#include <tarvex/types.h>

namespace Tarvex {

/// @brief Internal: the file's first 12 bytes as the last read saw them.
struct TTGAHEADER {
  uint8_t HEADER[12];  ///< Bytes 0..11 of the file.
};

/// @brief Internal: the image header of the last read and what the reader
/// derived from it.
struct TTGA {
  uint8_t HEADER[6];       ///< Bytes 12..17: width, height, depth, descriptor.
  uint32_t BYTESPERPIXEL;  ///< BPP / 8: 3 or 4.
  uint32_t IMAGESIZE;      ///< Bytes of the image block: WIDTH × HEIGH × BYTESPERPIXEL.
  uint32_t TYP;            ///< Never set by the reader (the field is historical).
  uint32_t HEIGH;          ///< The height in pixels; the name is historical (misspelt).
  uint32_t WIDTH;          ///< The width in pixels.
  uint32_t BPP;            ///< Bits per pixel: 24 or 32.
};

/// @name Internal: the reader's working state (do not write)
/// The working state of the reader, overwritten by every read and meaningful
/// only during one.
/// @{

/// @brief The first 12 bytes of the last file read; internal: do not write.
extern TTGAHEADER TGAHEADER;
/// @brief The image header of the last file read; internal: do not write.
extern TTGA TGA;
/// @brief The file being read: open only while a read runs, null otherwise;
/// internal: do not write.
extern FILE* FTGA;
/// @brief The 12 leading bytes of a plain true-colour file (type 2).
extern const uint8_t UTGACOMPARE[12];
/// @brief The 12 leading bytes of a run-length encoded true-colour file
/// (type 10).
extern const uint8_t CTGACOMPARE[12];
/// @}

/// @brief Reads FILENAME into TEXTURE; true when the record holds a complete
/// image.
///
/// On success IMAGEDATA holds WIDTH x HEIGHT pixels of BPP / 8 bytes (R, G, B
/// or R, G, B, A, rows in file order, no padding) in a block from
/// malloc/calloc that the holder releases with free(); TYP is GL_RGB or
/// GL_RGBA. On failure exactly one message box has been shown (no owner,
/// MB_OK), the file is closed, nothing of the read stays allocated and
/// IMAGEDATA is null; WIDTH, HEIGHT and BPP may already hold the header's
/// values. TEXID is never touched. Makes no GL call. The boxes, text and
/// caption:
/// - "Could not open texture file", "ERROR": the file cannot be opened, or is
///   not a regular file (a directory, FIFO or device; opening never waits);
/// - "Could not read file header", "ERROR": fewer than 12 bytes;
/// - "TGA file be type 2 or type 10", "Invalid Image": the 12 leading bytes
///   are neither UTGACOMPARE nor CTGACOMPARE;
/// - "Could not read info header", "ERROR": fewer than 6 more bytes;
/// - "Invalid texture information", "ERROR": width or height 0, or a depth
///   other than 24 and 32;
/// - "Could not allocate memory for image", "ERROR": more pixels than the
///   platform's image limit, or no memory;
/// - "Could not read image data", "ERROR": the pixels (or a raw packet's
///   pixels) are cut short;
/// - "Could not read RLE header", "ERROR": a packet header is missing;
/// - "Could not read from file", "ERROR": a run packet's pixel is missing;
/// - "Too many pixels read", "ERROR": a packet runs past the image's last
///   pixel;
/// - "Could not allocate memory for color buffer", "ERROR": no memory.
///
/// A box waits for OK while a display is open; BOXESTOSTDERR (window.h) sends
/// every box to standard error instead, the platform's tvxp::message_box_hook
/// (`<tvxp/msgbox.h>`) answers boxes without showing them, and with no
/// display at all the text goes to standard error. A
/// run-length file gets its image block only once its whole packet stream is
/// known to be there.
bool LOADTGA(TGATEXTURE& TEXTURE, const char* FILENAME);
/// @brief Internal: the plain (type 2) half of LOADTGA, which calls it; call
/// LOADTGA.
///
/// Continues the read LOADTGA opened, from byte 12; closes the file on success
/// and leaves closing to LOADTGA on failure. Shows LOADTGA's messages.
bool LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE);
/// @brief Internal: the run-length (type 10) half of LOADTGA, which calls it;
/// call LOADTGA. Continues the read from byte 12, as LOADUNCOMPRESSEDTGA does.
bool LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE);

}  // namespace Tarvex
