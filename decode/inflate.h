// Inflate's state and block routines (RFC 1951 section 3.2.3). Inflate() of decoders.h is
// Inflate(ctx, InflateLoop::Fast); the tests run the same streams through both loops.
#pragma once

#include <cstdint>

#include "decode/decode_context.h"
#include "decode/huffman_tables.h"

// Statuses of the block routines; any nonzero one ends the entry without a final flush.
constexpr int kInflateOk = 0;
constexpr int kInflateDataError = 1;
constexpr int kInflateBadBlock = 2;  // block type 3 or an over-subscribed code set
constexpr int kInflateOutOfMemory = 3;

// Fast: the wide decode loop wherever enough input and window room remain, the careful loop
// near the ends. Careful: the careful loop alone.
enum class InflateLoop { Fast, Careful };

// One entry's decode: the bit accumulator, the 32768-byte window in SlideBuffer and its
// position. The accumulator is wider than the 32 bits NeedBits needs so that the fast loop
// refills it once per symbol; the bits a stream decodes are the same.
struct Inflater {
  static constexpr uint32_t kWindowSize = DecodeContext::kWindowSize;

  Inflater(DecodeContext& context, InflateLoop loop)
      : ctx(context), window(context.SlideBuffer.get()), fast(loop == InflateLoop::Fast) {}

  static constexpr uint32_t Mask(unsigned n) { return (uint32_t{1} << n) - 1; }

  // NeedBits: at least n (up to 16) bits in the accumulator. Past the entry's last byte the
  // last byte is repeated; a valid stream never decodes those bits.
  void Need(unsigned n) {
    while (count < n) {
      if (!ctx.NextByte(ctx.LastByte)) ++filler;
      bits |= uint64_t{ctx.LastByte} << count;
      count += 8;
    }
  }
  // Whether bits of that filler were decoded: the stream is damaged. Decoding on would make
  // output from no input, up to the stated size (gigabytes from a one-byte entry).
  bool Overrun() const { return count < 8 * filler; }
  uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(bits) & Mask(n); }
  void Drop(unsigned n) {
    bits >>= n;
    count -= n;
  }

  void Put(uint8_t c) {
    window[pos++] = c;
    if (pos == kWindowSize) HandOn();
  }
  // The window is full: on to the output, and every later distance up to 32768 reaches
  // bytes of this entry.
  void HandOn() {
    ctx.FlushWindow(kWindowSize);
    pos = 0;
    wrapped = true;
  }
  // Whether a distance reaches only bytes this entry produced. The window keeps the bytes of
  // earlier entries (and, before the first, zeros): they must never reach this one.
  bool Reaches(uint32_t distance) const { return wrapped || distance <= pos; }

  // Builds a tree; shows the out-of-memory box when the tables could not be allocated.
  int Build(const uint8_t* lengths, unsigned n, unsigned s, const uint16_t* bases,
            const uint8_t* extras, LookupTable& table, unsigned& lookup_bits);

  DecodeContext& ctx;
  uint8_t* const window;
  const bool fast;
  uint64_t bits = 0;
  unsigned count = 0;
  unsigned filler = 0;  // bytes repeated past the entry's end, all in the accumulator
  uint32_t pos = 0;     // WindowPos: the next byte to write
  bool wrapped = false;
};

void Inflate(DecodeContext& ctx, InflateLoop loop);
int InflateBlock(Inflater& z, bool& last);
int InflateStored(Inflater& z);
int InflateFixed(Inflater& z);
int InflateDynamic(Inflater& z);
// Decodes one block's codes; 0 at its end, 1 on an invalid code or a distance that reaches
// before the entry. An empty tree decodes every code as invalid.
int InflateCodes(Inflater& z, const LookupTable& tl, const LookupTable& td, unsigned bl,
                 unsigned bd);
