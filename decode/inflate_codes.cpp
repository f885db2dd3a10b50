// InflateCodes: the literal/length and distance codes of one compressed block (RFC 1951
// section 3.2.5) into the window.
//
// Two loops decode the same codes. The fast loop keeps the accumulator, the input pointer
// and the window position in locals, refills the accumulator from InputBuffer eight bytes
// at a time without a branch, copies matches in chunks of 16 bytes and tests no bounds per
// byte: it runs only while InputBuffer holds enough bytes for its longest iteration (the
// named margins below), and the window's buffer has room behind the window for one
// iteration. The careful loop decodes one code at a time through NeedBits and copies byte by
// byte, so it may refill InputBuffer and hand the window on in the middle of a match; it
// takes over near the end of InputBuffer and is what the fast loop is tested against.
//
// Both read the code tables of inflate_code_table.h, where one entry holds all a code needs.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "decode/inflate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

enum Step { kNextCode, kBlockEnd, kBadCode };

// ---- The careful loop ----

// The entry of the next code, through NeedBits. A link's first-level bits are dropped and
// its sub-table's entry returned; the code's own bits are still held.
uint32_t LookUpCareful(Inflater& z, const CodeTable& table) {
  z.Need(table.bits);
  uint32_t e = table.entries[z.Peek(table.bits)];
  if ((e & kCodeLink) != 0) {
    z.Drop(CodeConsumed(e));
    const unsigned width = CodeLinkWidth(e);
    z.Need(width);
    e = table.entries[CodeValue(e) + z.Peek(width)];
  }
  return e;
}

// A length or distance: its base and extra bits; drops them with the code's bits.
uint32_t TakeValue(Inflater& z, uint32_t e) {
  const unsigned n = CodeConsumed(e);
  z.Need(n);
  const uint32_t value = CodeExtra(e, z.bits);
  z.Drop(n);
  return value;
}

Step CarefulCode(Inflater& z, const CodeTable& lit, const CodeTable& dist) {
  uint32_t e = LookUpCareful(z, lit);
  if (IsLiteral(e)) {
    z.Drop(CodeConsumed(e));
    z.Put(LiteralByte(e));
    return kNextCode;
  }
  if ((e & kCodeInvalid) != 0) return kBadCode;
  if ((e & kCodeEndOfBlock) != 0) {
    z.Drop(CodeConsumed(e));
    return kBlockEnd;
  }
  uint32_t length = TakeValue(z, e);
  e = LookUpCareful(z, dist);
  if ((e & kCodeInvalid) != 0) return kBadCode;
  const uint32_t distance = TakeValue(z, e);
  if (!z.Reaches(distance)) return kBadCode;
  // In increasing order, so that a distance shorter than the length repeats its pattern.
  // A hand-on moves source and destination alike.
  while (length-- > 0) z.Put(z.buffer[z.pos - distance]);
  return kNextCode;
}

// ---- The fast loop ----

// A refill leaves at least this many bits. A deflate length and distance with their extra
// bits take at most 15 + 5 plus 15 + 13 = 48; three literals take at most 45. A Deflate64
// pair may take 15 + 16 plus 15 + 14 = 60: its iteration refills again between the two.
constexpr unsigned kRefilledBits = 56;
static_assert(15 + 5 + 15 + 13 <= kRefilledBits);
static_assert(15 + 16 <= kRefilledBits && 15 + 14 <= kRefilledBits);
// Input: each iteration refills at most twice (Deflate64: three times); a refill takes at
// most 7 bytes and loads 8.
template <DeflateFormat kFormat>
constexpr uint32_t kFastInputMargin = kFormat == DeflateFormat::Deflate64 ? 24 : 16;

// The accumulator of the fast loop. `count` holds the number of bits held in its low 6 bits
// only: a code's whole entry is subtracted from it (the entry's low 6 bits are the bits it
// drops), and what that leaves above bit 5 is never read.
struct Bits {
  uint64_t bits;
  uint32_t count;

  // Tops the accumulator up to 56..63 bits: loads 8 bytes above the held bits and counts the
  // whole bytes that fit. All 64 bits then hold input: the ones above the count are the next
  // input bits, so the next refill ORs the same values over them.
  [[gnu::always_inline]] void Refill(const uint8_t*& in) {
    bits |= LoadLittleEndian64(in) << (count & 63);
    in += (~count >> 3) & 7;  // 7 - whole bytes held
    count |= kRefilledBits;
  }
  [[gnu::always_inline]] void Drop(uint32_t entry) {
    bits >>= entry & kCodeConsumedMask;
    count -= entry;
  }
};

constexpr uint32_t kChunk = 16;
static_assert(2 * kChunk <= Inflater::kCopyOverrun);

// For distances below a chunk: the smallest multiple of the distance that is a chunk or more.
constexpr auto kStride = [] {
  std::array<uint8_t, kChunk> m{};
  for (uint32_t d = 1; d < kChunk; ++d) m[d] = static_cast<uint8_t>(d * ((kChunk + d - 1) / d));
  return m;
}();

[[gnu::always_inline]] inline void CopyChunk(uint8_t* dst, const uint8_t* src) {
  uint8_t chunk[kChunk];
  std::memcpy(chunk, src, kChunk);
  std::memcpy(dst, chunk, kChunk);
}

// dst[i] := dst[i - distance] for i < n, in increasing i; writes up to kCopyOverrun bytes
// past dst + n. A chunk reads only bytes written before it when the distance is at least a
// chunk. Most matches are short: two chunks go unconditionally.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* dst, uint32_t distance, uint32_t n) {
  uint8_t* const end = dst + n;
  const uint8_t* src = dst - distance;
  if (distance < kChunk) {
    if (distance == 1) {
      std::memset(dst, *src, n);
      return;
    }
    // A pattern of period `distance` repeats at any multiple of it too: after the first
    // bytes, copy from the multiple that is at least a chunk back.
    const uint32_t stride = kStride[distance];
    const uint8_t* const head_end = std::min(end, dst + (stride - distance));
    while (dst < head_end) *dst++ = *src++;
    src = dst - stride;
  }
  CopyChunk(dst, src);
  CopyChunk(dst + kChunk, src + kChunk);
  dst += 2 * kChunk;
  src += 2 * kChunk;
  while (dst < end) {
    CopyChunk(dst, src);
    dst += kChunk;
    src += kChunk;
  }
}

// Hands on every window that the loop has filled: a Deflate64 match may fill the next one.
void HandOnFull(Inflater& z) {
  do {
    z.HandOn();
  } while (z.pos >= z.WindowEnd());
}

// After each iteration of the fast loop: a full window goes on (the loop may have run past
// its end), then the input margin decides.
[[gnu::always_inline]] inline bool KeepGoing(Inflater& z, uint8_t*& out, uint8_t*& window_end,
                                             const uint8_t*& limit, const uint8_t* in,
                                             const uint8_t* in_last) {
  if (out >= window_end) [[unlikely]] {
    z.pos = static_cast<uint32_t>(out - z.buffer);
    HandOnFull(z);
    out = z.buffer + z.pos;
    window_end = z.buffer + z.WindowEnd();
    limit = z.buffer;
  }
  return in <= in_last;
}

// Decodes while InputBuffer holds at least kFastInputMargin bytes; kNextCode when it no
// longer does. The state is stored back, and a window filled by the last code is handed on
// (as the careful loop hands it on at once). Everything the loop touches is a local: the
// window's byte stores could alias any memory.
template <DeflateFormat kFormat>
[[gnu::always_inline]] inline Step FastCodes(Inflater& z, const CodeTable& lit_table,
                                             const CodeTable& dist_table) {
  constexpr uint32_t kMargin = kFastInputMargin<kFormat>;
  DecodeContext& ctx = z.ctx;
  const uint32_t available = ctx.InputAvailable();
  if (available < kMargin) return kNextCode;
  const uint8_t* const start = ctx.InputNext();
  const uint8_t* in = start;
  // The last position from which an iteration may start.
  const uint8_t* const in_last = start + (available - kMargin);
  const uint32_t* const lit = lit_table.entries;
  const uint64_t lit_mask = Inflater::Mask(lit_table.bits);
  const uint32_t* const dist = dist_table.entries;
  const uint64_t dist_mask = Inflater::Mask(dist_table.bits);
  uint8_t* const buffer = z.buffer;
  Bits b{z.bits, z.count};
  uint8_t* out = buffer + z.pos;
  uint8_t* window_end = buffer + z.WindowEnd();
  // The lowest byte a match may copy from: the entry's first until the window has been
  // handed on once, then any that a distance reaches.
  const uint8_t* limit = z.wrapped ? buffer : buffer + z.first_pass;
  Step step = kNextCode;

  // The entry of the next code is looked up before the refill that precedes its decoding:
  // after a refill all 64 bits hold input, and at most 48 of them are consumed before the
  // next refill, so the first-level index bits are there already and the refill only ORs the
  // same values.
  b.Refill(in);
  uint32_t e = lit[b.bits & lit_mask];
  do {
    b.Refill(in);
    if (IsLiteral(e)) {
      b.Drop(e);
      *out++ = LiteralByte(e);
      e = lit[b.bits & lit_mask];
      if (IsLiteral(e)) {
        b.Drop(e);
        *out++ = LiteralByte(e);
        e = lit[b.bits & lit_mask];
        if (IsLiteral(e)) {
          b.Drop(e);
          *out++ = LiteralByte(e);
          e = lit[b.bits & lit_mask];
          continue;
        }
      }
      b.Refill(in);
    }
    if ((e & kCodeSpecial) != 0) {
      // Rarer: a code longer than the first level, the end of the block, an invalid code.
      if ((e & kCodeLink) != 0) {
        b.Drop(e);
        e = lit[CodeValue(e) + (b.bits & Inflater::Mask(CodeLinkWidth(e)))];
      }
      if (IsLiteral(e)) {
        b.Drop(e);
        *out++ = LiteralByte(e);
        e = lit[b.bits & lit_mask];
        continue;
      }
      if ((e & kCodeEndOfBlock) != 0) {
        b.Drop(e);
        step = kBlockEnd;
        break;
      }
      if ((e & kCodeInvalid) != 0) {
        step = kBadCode;
        break;
      }
    }
    uint64_t code_bits = b.bits;
    b.Drop(e);
    const uint32_t length = CodeExtra(e, code_bits);
    if constexpr (kFormat == DeflateFormat::Deflate64) b.Refill(in);

    e = dist[b.bits & dist_mask];
    if ((e & kCodeSpecial) != 0) {
      if ((e & kCodeLink) != 0) {
        b.Drop(e);
        e = dist[CodeValue(e) + (b.bits & Inflater::Mask(CodeLinkWidth(e)))];
      }
      if ((e & kCodeInvalid) != 0) {
        step = kBadCode;
        break;
      }
    }
    code_bits = b.bits;
    b.Drop(e);
    const uint32_t distance = CodeExtra(e, code_bits);
    if (distance > static_cast<size_t>(out - limit)) {
      step = kBadCode;
      break;
    }
    // The next entry is read before the copy's stores, which the compiler must assume may
    // reach the tables.
    e = lit[b.bits & lit_mask];
    CopyMatch(out, distance, length);
    out += length;
  } while (KeepGoing(z, out, window_end, limit, in, in_last));

  ctx.TakeInput(static_cast<uint32_t>(in - start));
  const unsigned count = b.count & kCodeConsumedMask;
  z.bits = b.bits & ((uint64_t{1} << count) - 1);
  z.count = count;
  z.pos = static_cast<uint32_t>(out - buffer);
  if (z.pos >= z.WindowEnd()) HandOnFull(z);
  return step;
}

template <DeflateFormat kFormat>
Step FastCodesPortable(Inflater& z, const CodeTable& lit, const CodeTable& dist) {
  return FastCodes<kFormat>(z, lit, dist);
}

#if defined(__x86_64__) || defined(__i386__)
// The same loop for processors with BMI2, whose shifts and masks take their count from any
// register: fewer instructions per code.
template <DeflateFormat kFormat>
[[gnu::target("bmi2")]] Step FastCodesBmi2(Inflater& z, const CodeTable& lit,
                                           const CodeTable& dist) {
  return FastCodes<kFormat>(z, lit, dist);
}
#endif

using FastLoop = Step (*)(Inflater&, const CodeTable&, const CodeTable&);

template <DeflateFormat kFormat>
FastLoop ChooseFastLoop() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_BMI2) != 0) {
    return FastCodesBmi2<kFormat>;
  }
#endif
  return FastCodesPortable<kFormat>;
}

}  // namespace

int InflateCodes(Inflater& z, const CodeTable& lit, const CodeTable& dist) {
  static const FastLoop deflate_loop = ChooseFastLoop<DeflateFormat::Deflate>();
  static const FastLoop deflate64_loop = ChooseFastLoop<DeflateFormat::Deflate64>();
  const FastLoop fast_loop = z.format == DeflateFormat::Deflate64 ? deflate64_loop : deflate_loop;
  for (;;) {
    if (z.Overrun()) return kInflateDataError;
    Step step = z.fast ? fast_loop(z, lit, dist) : kNextCode;
    if (step == kNextCode) step = CarefulCode(z, lit, dist);
    if (step == kBlockEnd) return kInflateOk;
    if (step == kBadCode) return kInflateDataError;
  }
}
