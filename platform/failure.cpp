// The cause of the layer's most recent failure.
#include <tvxp/failure.h>

#include <cstdarg>
#include <cstdio>

#include "failure.h"

namespace tvxp {
namespace {

char g_cause[512] = "";

}  // namespace

namespace internal {

bool fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_cause, sizeof g_cause, format, args);
  va_end(args);
  return false;
}

}  // namespace internal

const char* failure_cause() { return g_cause; }

}  // namespace tvxp
