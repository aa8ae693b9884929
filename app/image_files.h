// Where the demo's images are found.
#pragma once

#include <string>

namespace rayheight {

// The path to read the image NAME from: NAME itself when it is a file in the
// working directory; else the file of that name beside the program, else the
// one in the install's data directory (RAYHEIGHT_DATA_FROM_BIN, relative to
// the program's directory). When none exists the name is said on standard
// error and NAME comes back, so that the loader treats it as missing.
std::string IMAGE_PATH(const char* NAME);

}  // namespace rayheight
