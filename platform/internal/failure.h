// How the layer's calls record why they failed (read with failure_cause).
#pragma once

namespace tvxp::internal {

// Records the cause of a failure, printf-style; always returns false, so that
// a failing path can say `return fail(...)` where false or 0 is its result.
bool fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tvxp::internal
