// Runs a decoder on bytes in memory, as ExtractEntry would on an entry's data, and collects
// what it writes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "decode/decode_context.h"

namespace test {

struct Decoded {
  std::vector<uint8_t> bytes;
  uint32_t crc = 0;          // CRC-32 of the written bytes, as the CRC verdict sees it
  bool bigger_than = false;  // EBiggerThanUncompressed ended the decode
};

// `ctx` may be passed to run several entries through one context, as one UnZip call does.
Decoded RunDecoder(const std::function<void(DecodeContext&)>& decoder,
                   const std::vector<uint8_t>& data, int32_t uncompressed_size,
                   DecodeContext* ctx = nullptr);

}  // namespace test
