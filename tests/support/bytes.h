// Files built byte by byte in the tests, from pieces joined and repeated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvx_test {

using Bytes = std::vector<uint8_t>;

// `a` followed by `b`. Bytes is a standard vector, so argument-dependent
// lookup does not find this: a test file brings it in with
// `using tvx_test::operator+;`.
Bytes operator+(Bytes a, const Bytes& b);

// `unit`, `n` times over.
Bytes repeat(const Bytes& unit, size_t n);

}  // namespace tvx_test
