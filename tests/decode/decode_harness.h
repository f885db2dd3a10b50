// Runs a decoder on bytes in memory, as ExtractEntry would on an entry's data, and collects
// what it writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "decode/decode_context.h"

namespace test {

struct Decoded {
  std::vector<uint8_t> bytes;
  uint32_t crc = 0;                 // CRC-32 of the written bytes, as the CRC verdict sees it
  bool bigger_than = false;         // EBiggerThanUncompressed ended the decode
  std::vector<uint32_t> blocks;     // sizes of the written blocks, in order
  std::vector<std::string> alerts;  // the decoder's own error boxes
};

// How the entry's bytes reach the decoder.
struct Feed {
  // The archive reader refills in pieces of 16000 bytes; a smaller figure hands out pieces
  // of random sizes from 1 to it, which moves the ends of InputBuffer through the stream.
  size_t piece = DecodeContext::kBlockSize;
  // The entry's compressed size; -1 for all of `data`. Bytes beyond it stand for the next
  // entry: the decoder must never take them.
  int32_t compressed_size = -1;
};

// `ctx` may be passed to run several entries through one context, as one UnZip call does.
Decoded RunDecoder(const std::function<void(DecodeContext&)>& decoder,
                   const std::vector<uint8_t>& data, int32_t uncompressed_size,
                   DecodeContext* ctx = nullptr, const Feed& feed = {});

}  // namespace test
