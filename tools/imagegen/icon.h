// The demo's icon, drawn at any size: a ball over a receding brick floor
// with the vertical ray that finds its ground, on a rounded dusk-blue tile.
// Outside the tile the icon is transparent.
#pragma once

#include "demo_images.h"

namespace imagegen {

inline constexpr int ICON_MIN_SIZE = 16;
inline constexpr int ICON_MAX_SIZE = 512;

// size x size RGBA with straight alpha; empty outside ICON_MIN_SIZE..ICON_MAX_SIZE.
Picture make_icon(int size);

// Writes make_icon(size) as a PNG file. False when the size is out of range
// or the file cannot be written.
bool write_icon(const std::string& path, int size);

}  // namespace imagegen
