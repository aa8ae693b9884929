// Makes the demo's three texture files, or its icon:
//   rayheight-imagegen DIRECTORY
//   rayheight-imagegen --icon SIZE FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo_images.h"
#include "icon.h"

// Exits 0 when the file is written, 1 when writing fails and 2 for bad arguments; messages name
// the program by argv[0] when there is one.
int main(int argc, char** argv) {
  const char* self = argc > 0 ? argv[0] : "rayheight-imagegen";
  if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    // strtol alone would accept an empty string or trailing text such as "64px", so both are
    // rejected here, and the range is checked on the long before it is narrowed to int.
    if (*argv[2] == '\0' || *end != '\0' || size < imagegen::ICON_MIN_SIZE || size > imagegen::ICON_MAX_SIZE) {
      std::fprintf(stderr, "%s: the icon's size must be %d to %d pixels, not '%s'\n", self, imagegen::ICON_MIN_SIZE,
                   imagegen::ICON_MAX_SIZE, argv[2]);
      return 2;
    }
    if (!imagegen::write_icon(argv[3], int(size))) {
      std::fprintf(stderr, "%s: cannot write the icon %s\n", self, argv[3]);
      return 1;
    }
    return 0;
  }
  // Any other argument count lands here, including --icon with too few or too many arguments.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n       %s --icon SIZE FILE\n", self, self);
    return 2;
  }
  if (!imagegen::write_demo_images(argv[1])) {
    std::fprintf(stderr, "%s: cannot write the images into %s\n", self, argv[1]);
    return 1;
  }
  return 0;
}
