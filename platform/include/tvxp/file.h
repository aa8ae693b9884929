// Opening the files that images, textures and cursors are read from. Only
// regular files are read: a directory, FIFO, socket or device named like an
// image counts as a missing file. Needs no display.
#pragma once

#include <cstdio>

namespace tvxp {

// `path` names a regular file (links followed). Never blocks.
bool is_regular_file(const char* path);
// Opens a regular file for reading in binary mode; nullptr for anything else
// or when it cannot be opened. Never blocks, not even on a FIFO without a
// writer: the file is opened without waiting and looked at before any read.
FILE* open_regular_file(const char* path);

}  // namespace tvxp
