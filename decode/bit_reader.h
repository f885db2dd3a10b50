// A fast LSB-first bit reader on the entry's compressed bytes for the legacy decoders: up to
// 56 bits held in a local 64-bit accumulator, refilled a word at a time. Bits above the count
// are zero, so when the input runs out the missing bits read as zeros; a decoder that drops
// more bits than the input held sees Overrun() and treats its last symbol as damaged data.
#pragma once

#include <cstdint>

#include "decode/decode_context.h"

class BitReader {
 public:
  static constexpr int kMaxRefill = 56;

  explicit BitReader(DecodeContext& ctx) : ctx_(ctx) {}

  // Makes at least `need` bits (up to kMaxRefill) visible, as far as the input has them.
  void Refill(int need) {
    if (count_ >= need) return;
    if (ctx_.InputAvailable() >= 8) {
      // The whole bytes that fit, from one 8-byte load, taken as NextByte would deliver them.
      const unsigned k = static_cast<unsigned>(63 - count_) >> 3;
      const uint8_t* p = ctx_.InputNext();
      uint64_t word = 0;
      for (unsigned i = 0; i < 8; ++i) word |= static_cast<uint64_t>(p[i]) << (8 * i);
      bits_ |= (word & ((uint64_t{1} << (8 * k)) - 1)) << count_;
      count_ += static_cast<int>(8 * k);
      ctx_.TakeInput(k);
      return;
    }
    uint16_t byte = 0;
    while (count_ <= kMaxRefill && ctx_.NextByte(byte)) {
      bits_ |= static_cast<uint64_t>(byte) << count_;
      count_ += 8;
    }
  }

  uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(bits_) & DecodeContext::kMask[n]; }
  // The bits after the next `skip` complemented: the index of a bit-inverted code.
  uint32_t PeekInverted(unsigned skip) const { return ~static_cast<uint32_t>(bits_ >> skip); }
  void Drop(unsigned n) {
    bits_ >>= n;
    count_ -= static_cast<int>(n);
  }
  uint32_t Take(unsigned n) {
    const uint32_t v = Peek(n);
    Drop(n);
    return v;
  }

  // True once more bits were dropped than the input held.
  bool Overrun() const { return count_ < 0; }

 private:
  DecodeContext& ctx_;
  uint64_t bits_ = 0;
  int count_ = 0;
};
