// The peers of the benchmark, in a unit of their own: zlib's crc32 function would clash
// with our crc32 namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeflatedEntry {
  std::vector<uint8_t> data;  // the raw deflate stream
  uint32_t size = 0;          // uncompressed
  uint32_t crc = 0;           // stored CRC-32
};

// Decode every entry into `out` (as large as the largest entry). With `crc` they also take
// each entry's CRC-32 with the same library, as an extraction must (our Inflate always
// does), and compare it with the stored one. False when an entry fails.
bool ZlibInflate(const std::vector<DeflatedEntry>& entries, std::vector<uint8_t>& out, bool crc);
bool LibdeflateInflate(const std::vector<DeflatedEntry>& entries, std::vector<uint8_t>& out,
                       bool crc);
// Carries on from `crc` in zlib's convention (0 starts a message).
uint32_t ZlibCrc32(uint32_t crc, const uint8_t* data, size_t n);
