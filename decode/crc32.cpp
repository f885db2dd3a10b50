/*
 * Computes the reflected CRC-32 for the decoders. The byte table and eight slice tables are built
 * at compile time from the polynomial. Update uses carry-less folding when the processor has it
 * and the input is long enough. Otherwise it folds eight bytes per step through the slice tables
 * and finishes the remaining bytes one at a time with CrcByte.
 */
#include "decode/crc32.h"

#include <array>

#include "decode/crc32_folding.h"

namespace crc32 {

namespace {
constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One bit per step: the low bit is shifted out, and when it was set the reflected polynomial
    // is xored in.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kBuilt = MakeTable();
}  // namespace

// The table is filled from kBuilt, so it agrees entry for entry with kSlices[0].
const uint32_t kTable[256] = {
#define ROW(i) kBuilt[(i)], kBuilt[(i) + 1], kBuilt[(i) + 2], kBuilt[(i) + 3]
    ROW(0),   ROW(4),   ROW(8),   ROW(12),  ROW(16),  ROW(20),  ROW(24),  ROW(28),
    ROW(32),  ROW(36),  ROW(40),  ROW(44),  ROW(48),  ROW(52),  ROW(56),  ROW(60),
    ROW(64),  ROW(68),  ROW(72),  ROW(76),  ROW(80),  ROW(84),  ROW(88),  ROW(92),
    ROW(96),  ROW(100), ROW(104), ROW(108), ROW(112), ROW(116), ROW(120), ROW(124),
    ROW(128), ROW(132), ROW(136), ROW(140), ROW(144), ROW(148), ROW(152), ROW(156),
    ROW(160), ROW(164), ROW(168), ROW(172), ROW(176), ROW(180), ROW(184), ROW(188),
    ROW(192), ROW(196), ROW(200), ROW(204), ROW(208), ROW(212), ROW(216), ROW(220),
    ROW(224), ROW(228), ROW(232), ROW(236), ROW(240), ROW(244), ROW(248), ROW(252),
#undef ROW
};

namespace {

// Slicing by eight: kSlices[k][b] is the CRC of byte b followed by k zero bytes, so eight
// table lookups fold eight bytes at once and give what eight CrcByte steps give.
using Slices = std::array<std::array<uint32_t, 256>, 8>;
constexpr Slices MakeSlices() {
  Slices t{};
  t[0] = kBuilt;
  for (size_t k = 1; k < 8; ++k) {
    // Appends one more zero byte to the previous slice's CRC, so t[k][i] is the CRC of byte i
    // followed by k zero bytes.
    for (size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ kBuilt[t[k - 1][i] & 0xFF];
  }
  return t;
}
constexpr Slices kSlices = MakeSlices();

uint32_t Le32(const uint8_t* p) {
  return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint32_t Update(uint32_t crc, const uint8_t* data, size_t n) {
  // A function-local static, so the processor check runs once, on the first call.
  static const bool folding = FoldingAvailable();
  if (folding && n >= kMinFoldingLength) return UpdateByFolding(crc, data, n);
  for (; n >= 8; n -= 8, data += 8) {
    // The register is xored onto the first four bytes, low byte first. The first byte still has
    // seven bytes after it and so goes through kSlices[7]; the last byte, hi >> 24, goes through
    // kSlices[0].
    const uint32_t lo = crc ^ Le32(data);
    const uint32_t hi = Le32(data + 4);
    crc = kSlices[7][lo & 0xFF] ^ kSlices[6][(lo >> 8) & 0xFF] ^ kSlices[5][(lo >> 16) & 0xFF] ^
          kSlices[4][lo >> 24] ^ kSlices[3][hi & 0xFF] ^ kSlices[2][(hi >> 8) & 0xFF] ^
          kSlices[1][(hi >> 16) & 0xFF] ^ kSlices[0][hi >> 24];
  }
  // The 0 to 7 bytes left over after the eight-byte steps.
  for (; n > 0; --n) crc = CrcByte(crc, *data++);
  return crc;
}

}  // namespace crc32
