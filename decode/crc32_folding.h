// CRC-32 by folding 16-byte blocks with carry-less multiplication (x86 PCLMULQDQ), chosen at
// run time where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crc32 {

// Whether UpdateByFolding may run on this processor.
bool FoldingAvailable();

// What Update gives, for n >= kMinFoldingLength.
uint32_t UpdateByFolding(uint32_t crc, const uint8_t* data, size_t n);

constexpr size_t kMinFoldingLength = 64;

}  // namespace crc32
