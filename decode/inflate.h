// Inflate's state and block routines (RFC 1951 section 3.2.3). Inflate() of decoders.h is
// Inflate(ctx, format, InflateLoop::Fast); the tests run the same streams through both loops.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "decode/decode_context.h"
#include "decode/decoders.h"
#include "decode/inflate_code_table.h"
#include "decode/inflate_tables.h"

// Statuses of the block routines; any nonzero one ends the entry without a final flush. The
// code tables live in the Inflater, so building one never runs out of memory.
constexpr int kInflateOk = 0;
constexpr int kInflateDataError = 1;
constexpr int kInflateBadBlock = 2;  // block type 3 or an over-subscribed code set

[[gnu::always_inline]] inline uint64_t LoadLittleEndian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= uint64_t{p[i]} << (8 * i);
    v = r;
  }
  return v;
}

// Fast: the wide decode loop wherever enough input and window room remain, the careful loop
// near the ends. Careful: the careful loop alone.
enum class InflateLoop { Fast, Careful };

// One entry's decode: the bit accumulator and the window. The accumulator is wider than the
// 32 bits NeedBits needs so that the fast loop refills it once per code; the bits a stream
// decodes are the same.
//
// The window (32768 bytes, 65536 in Deflate64) is not circular. Its buffer holds the window's
// size of bytes before it (the last pass, which distances reach back into), room for several
// passes of the window one after the other, and room behind the last for the fast loop to run
// past its end and to copy in whole chunks. Each pass is handed on when full, as a circular
// window would be; after the last one, what was written since its start moves down to the
// front and becomes the history. So no copy is ever split at the window's end. Handing on
// sends the whole 16000-byte blocks from where they lie; the rest waits in place for the next
// pass, as it would in OutputBuffer, so the blocks go out as a circular window would send
// them. The buffer is laid out for the larger window; deflate uses its front.
struct Inflater {
  static constexpr uint32_t kDeflateWindow = 32768;
  static constexpr uint32_t kDeflate64Window = 65536;
  static constexpr uint32_t kPasses = 3;
  // A chunked copy may write this much past the end of its match.
  static constexpr uint32_t kCopyOverrun = 32;
  // The fast loop starts an iteration before the window's end and writes at most three
  // literals, or two and a match, in it. A Deflate64 match may pass the next window's end
  // too: hand-on then repeats until the position is inside the window again.
  static constexpr uint32_t kBufferSize =
      (1 + kPasses) * kDeflate64Window + 2 + inflate_tables::kDeflate64MaxMatch + kCopyOverrun;

  Inflater(DecodeContext& context, DeflateFormat format, InflateLoop loop);

  static constexpr uint32_t Mask(unsigned n) { return (uint32_t{1} << n) - 1; }

  // NeedBits: at least n (up to 31, a code with its extra bits) bits in the accumulator.
  // Where InputBuffer holds 8 more bytes, every whole byte that fits comes at once (taking
  // more than NeedBits would changes no decoded bit). Past the entry's last byte the last
  // byte is repeated; a valid stream never decodes those bits.
  void Need(unsigned n) {
    if (count >= n) return;
    if (ctx.InputAvailable() >= 8) {
      const unsigned k = (63 - count) >> 3;
      bits |= (LoadLittleEndian64(ctx.InputNext()) & ((uint64_t{1} << (8 * k)) - 1)) << count;
      count += 8 * k;
      ctx.TakeInput(k);
      return;
    }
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

  uint32_t WindowEnd() const { return pass + window; }
  void Put(uint8_t c) {
    buffer[pos++] = c;
    if (pos == WindowEnd()) HandOn();
  }
  // The window is full (the fast loop may have run past its end): on to the output, and
  // every later distance up to the window's size reaches bytes of this entry.
  void HandOn();
  // Whether a distance reaches only bytes this entry produced. Before the first hand-on the
  // history holds bytes of earlier entries (or nothing written): they must never reach this
  // one.
  bool Reaches(uint32_t distance) const { return wrapped || distance <= pos - first_pass; }

  CodeAlphabet LiteralLengthAlphabet() const {
    return format == DeflateFormat::Deflate64 ? CodeAlphabet::kDeflate64LiteralLength
                                              : CodeAlphabet::kLiteralLength;
  }
  CodeAlphabet DistanceAlphabet() const {
    return format == DeflateFormat::Deflate64 ? CodeAlphabet::kDeflate64Distance
                                              : CodeAlphabet::kDistance;
  }
  unsigned DistanceCodes() const {
    return format == DeflateFormat::Deflate64 ? inflate_tables::kDeflate64DistanceCodes
                                              : inflate_tables::kMaxDistanceCodes;
  }

  DecodeContext& ctx;
  uint8_t* const buffer;
  const DeflateFormat format;
  const bool fast;
  const uint32_t window;      // also the longest distance
  const uint32_t first_pass;  // the history comes before it
  const uint32_t passes_end;
  uint64_t bits = 0;
  unsigned count = 0;
  unsigned filler = 0;         // bytes repeated past the entry's end, all in the accumulator
  uint32_t pass = first_pass;  // where the window starts
  uint32_t pos = first_pass;   // the next byte to write
  uint32_t sent = first_pass;  // the bytes before it have been handed on
  bool wrapped = false;
  // The code tables of the block being decoded; each block builds its own into them.
  CodeTable lit_table;
  CodeTable dist_table;
};

void Inflate(DecodeContext& ctx, DeflateFormat format, InflateLoop loop);
int InflateBlock(Inflater& z, bool& last);
int InflateStored(Inflater& z);
int InflateFixed(Inflater& z);
int InflateDynamic(Inflater& z);
// Decodes one block's codes; 0 at its end, 1 on an invalid code or a distance that reaches
// before the entry. A table without codes decodes every code as invalid.
int InflateCodes(Inflater& z, const CodeTable& lit, const CodeTable& dist);
