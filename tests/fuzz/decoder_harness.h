// One decoder on memory, through DecodeContext with a memory input and an output that only
// counts. Input layout: byte 0 picks the variant (the reduce factor, the implode flags), bytes
// 1 to 3 give the stated uncompressed size (little-endian, at most 16 MiB), the rest is the
// compressed data. make_seeds writes real entries in this layout.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decode/decoders.h"

namespace fuzz {

constexpr size_t kHeaderSize = 4;

class MemoryInput : public DecodeInput {
 public:
  MemoryInput(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  uint16_t Refill(uint8_t* buffer) override {
    const size_t n = std::min<size_t>(left_, DecodeContext::kBlockSize);
    std::memcpy(buffer, data_, n);
    data_ += n;
    left_ -= n;
    return static_cast<uint16_t>(n);
  }

 private:
  const uint8_t* data_;
  size_t left_;
};

// Every block must fit the stated size: FlushOutput refuses one that would not.
class CountingOutput : public DecodeOutput {
 public:
  explicit CountingOutput(int32_t stated) : stated_(stated) {}
  void Deliver(const uint8_t*, uint32_t n, int64_t written) override {
    total_ += n;
    if (total_ > static_cast<uint64_t>(std::max(stated_, 0)) ||
        written != static_cast<int64_t>(total_)) {
      std::fprintf(stderr, "decoded %llu bytes, %d stated\n",
                   static_cast<unsigned long long>(total_), stated_);
      std::abort();
    }
  }

 private:
  int32_t stated_;
  uint64_t total_ = 0;
};

// Runs `decode(ctx, variant, compressed_size)` on the input.
template <typename Decode>
int RunDecoder(const uint8_t* data, size_t size, Decode decode) {
  if (size < kHeaderSize) return 0;
  const uint8_t variant = data[0];
  const auto stated = static_cast<int32_t>(data[1] | data[2] << 8 | data[3] << 16);
  const auto compressed = static_cast<int32_t>(size - kHeaderSize);
  DecodeContext ctx;
  MemoryInput in(data + kHeaderSize, size - kHeaderSize);
  CountingOutput out(stated);
  ctx.StartEntry(&in, &out, compressed, stated);
  try {
    decode(ctx, variant, compressed);
  } catch (const EBiggerThanUncompressed&) {
  }
  return 0;
}

}  // namespace fuzz
