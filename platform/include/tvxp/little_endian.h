// Little-endian fields of image and cursor files, read byte by byte so that
// neither the host's byte order nor the field's alignment matters.
#pragma once

#include <cstdint>

namespace tvxp {

inline uint16_t le16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t le32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline int32_t le32_signed(const void* p) { return static_cast<int32_t>(le32(p)); }

}  // namespace tvxp
