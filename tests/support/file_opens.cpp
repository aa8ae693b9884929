/*
 * Counts, by path, every open(2) that reaches the linker's --wrap=open hook, then passes the call
 * on unchanged; tests clear the counts, act, and read them back.
 */
#include "file_opens.h"

#include <fcntl.h>

#include <cstdarg>

namespace tvx_test {

std::map<std::string, int>& file_opens() {
  // A function-local static exists from the first call, so a wrapped open made before main still
  // has a map to count into.
  static std::map<std::string, int> counts;
  return counts;
}

}  // namespace tvx_test

extern "C" {
int __real_open(const char* path, int flags, ...);
int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // Only with O_CREAT or O_TMPFILE does the caller pass a mode, so only then is the variadic
  // argument read.
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  // A null path is passed on uncounted.
  if (path) ++tvx_test::file_opens()[path];
  return __real_open(path, flags, mode);
}
}
