// Where the demo's images are found: the working directory first, as ever;
// an image that is not there is looked for beside the program, then in the
// data directory of an install, found from where the program lies so that an
// install can move.
#include "image_files.h"

#include <cstdio>
#include <limits.h>
#include <unistd.h>

#include <tvxp/file.h>

namespace rayheight {

namespace {

// The directory of the running program, without a trailing slash; empty
// when it cannot be told.
std::string program_directory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = '\0';
  std::string dir(path);
  const size_t slash = dir.rfind('/');
  return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

}  // namespace

std::string IMAGE_PATH(const char* NAME) {
  if (tvxp::is_regular_file(NAME)) return NAME;
  const std::string dir = program_directory();
  if (!dir.empty()) {
    const std::string beside = dir + "/" + NAME;
    if (tvxp::is_regular_file(beside.c_str())) return beside;
    const std::string installed = dir + "/" RAYHEIGHT_DATA_FROM_BIN "/" + NAME;
    if (tvxp::is_regular_file(installed.c_str())) return installed;
  }
  // The loaders then go on as for any missing file: the surface stays untextured.
  if (dir.empty())
    std::fprintf(stderr, "rayheight: image '%s' not found in the working directory\n", NAME);
  else
    std::fprintf(stderr, "rayheight: image '%s' not found in the working directory, in %s or in %s/%s\n", NAME,
                 dir.c_str(), dir.c_str(), RAYHEIGHT_DATA_FROM_BIN);
  return NAME;
}

}  // namespace rayheight
