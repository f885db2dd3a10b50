/*
 * Wraps zlib's raw inflate, libdeflate and zlib's CRC-32 for the benchmark. Each decoder fills the
 * same `out` buffer with every entry in turn and ANDs each result into one verdict, so a single
 * failed entry makes the call return false while the rest still run.
 */
#include "bench/peers.h"

#include <libdeflate.h>
#include <zlib.h>

bool ZlibInflate(const std::vector<DeflatedEntry>& entries, std::vector<uint8_t>& out, bool crc) {
  bool good = true;
  z_stream z{};
  // Negative window bits select a raw deflate stream with a 32 KB window and no zlib header, as
  // zip entries store it.
  inflateInit2(&z, -15);
  for (const DeflatedEntry& e : entries) {
    // Reusing one stream and resetting it per entry keeps allocation out of the timed loop.
    inflateReset(&z);
    z.next_in = const_cast<uint8_t*>(e.data.data());
    z.avail_in = static_cast<uInt>(e.data.size());
    z.next_out = out.data();
    // Output room is exactly the entry's size, so Z_FINISH reaches Z_STREAM_END only if the stream
    // ends within it.
    z.avail_out = e.size;
    good &= inflate(&z, Z_FINISH) == Z_STREAM_END;
    if (crc) good &= crc32(0, out.data(), e.size) == e.crc;
  }
  inflateEnd(&z);
  return good;
}

bool LibdeflateInflate(const std::vector<DeflatedEntry>& entries, std::vector<uint8_t>& out,
                       bool crc) {
  // Allocated on the first call and kept for the process, so later calls time decoding only.
  static libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  bool good = true;
  for (const DeflatedEntry& e : entries) {
    good &= libdeflate_deflate_decompress(d, e.data.data(), e.data.size(), out.data(), e.size,
                                          nullptr) == LIBDEFLATE_SUCCESS;
    if (crc) good &= libdeflate_crc32(0, out.data(), e.size) == e.crc;
  }
  return good;
}

uint32_t ZlibCrc32(uint32_t crc, const uint8_t* data, size_t n) {
  return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(n)));
}
