// The TGA reader over a file image held in memory, for the toolkit's own
// callers and its tests (the fuzzer reads its inputs so, with no file per
// input). Not part of the toolkit's published headers: LOADTGA stays the one
// entry point of the reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tarvex/tga.h>

namespace Tarvex {

// LOADTGA on the SIZE bytes at DATA as if they were the file's contents: the
// same messages in the same order, the same record, the same ownership of
// IMAGEDATA. FTGA is a stream over the bytes while the read runs.
bool LOADTGAMEMORY(TGATEXTURE& TEXTURE, const uint8_t* DATA, size_t SIZE);

}  // namespace Tarvex
