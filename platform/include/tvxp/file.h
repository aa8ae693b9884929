// Opening the files that images, textures and cursors are read from. Only
// regular files are read: a directory, FIFO, socket or device named like an
// image counts as a missing file. Needs no display.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace tvxp {

// `path` names a regular file (links followed). Never blocks.
bool is_regular_file(const char* path);
// Opens a regular file for reading in binary mode; nullptr for anything else
// or when it cannot be opened. Never blocks, not even on a FIFO without a
// writer: the file is opened without waiting and looked at before any read.
FILE* open_regular_file(const char* path);
// Reads a whole regular file (at most 2 GiB) into *bytes, as
// open_regular_file opens it. On failure *bytes is left empty and *why (when
// given) points at a short English reason.
bool read_regular_file(const char* path, std::vector<uint8_t>* bytes, const char** why = nullptr);

}  // namespace tvxp
