/*
 * Joins byte vectors and repeats one, to build test files.
 */
#include "bytes.h"

namespace tvx_test {

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A zero count gives an empty vector.
Bytes repeat(const Bytes& unit, size_t n) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

}  // namespace tvx_test
