// CRC-32 of ISO 3309 / PKWARE APPNOTE: reflected polynomial 0xEDB88320.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crc32 {

// The standard byte-wise table (entry 1 is 0x77073096, entry 255 is 0x2D02EF8D).
extern const uint32_t kTable[256];

inline uint32_t CrcByte(uint32_t crc, uint8_t c) {
  return kTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
}

// Gives what CrcByte over each of the `n` bytes gives: by carry-less multiplication where
// the processor has it, else eight bytes per step. The caller keeps the pre- and
// post-conditioning.
uint32_t Update(uint32_t crc, const uint8_t* data, size_t n);

}  // namespace crc32
