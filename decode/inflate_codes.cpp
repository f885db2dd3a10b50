// InflateCodes: the literal/length and distance codes of one compressed block (RFC 1951
// section 3.2.5) into the window.
//
// Two loops decode the same codes. The fast loop keeps the accumulator, the input pointer
// and the window position in locals, refills the accumulator from InputBuffer eight bytes
// at a time, copies matches in chunks of 16 bytes and tests no bounds per byte: it runs only
// while InputBuffer holds enough bytes for its longest iteration (the named margins below),
// and the window's buffer has room behind the window for one iteration. The careful loop
// decodes one code at a time through NeedBits and copies byte by byte, so it may refill
// InputBuffer and hand the window on in the middle of a match; it takes over near the end of
// InputBuffer and is what the fast loop is tested against.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "decode/inflate.h"

namespace {

// A tree as the loops see it: an empty tree is one invalid entry read with 0 bits, so a
// lookup in it is a data error like any invalid code.
struct Tree {
  const LookupEntry* base;
  const uint32_t* sub_tables;
  unsigned bits;
  uint64_t mask;
};

constexpr LookupEntry kNoCode[1] = {{LookupEntry::kInvalid, 0, 0}};

Tree View(const LookupTable& table, unsigned bits) {
  if (table.empty()) return {kNoCode, nullptr, 0, 0};
  return {table.data(), table.SubTableStarts(), bits, Inflater::Mask(bits)};
}

enum Step { kNextCode, kBlockEnd, kBadCode };

// ---- The careful loop ----

// One code through NeedBits, sub-table by sub-table; nullptr for an invalid code.
const LookupEntry* DecodeCareful(Inflater& z, const Tree& tree) {
  z.Need(tree.bits);
  const LookupEntry* t = &tree.base[z.Peek(tree.bits)];
  while (t->Op > LookupEntry::kLiteral) {
    if (t->Op == LookupEntry::kInvalid) return nullptr;
    z.Drop(t->Bits);
    const unsigned width = t->Op - LookupEntry::kLiteral;
    z.Need(width);
    t = &tree.base[tree.sub_tables[t->Value] + z.Peek(width)];
  }
  z.Drop(t->Bits);
  return t;
}

uint32_t ExtraBits(Inflater& z, const LookupEntry& t) {
  z.Need(t.Op);
  const uint32_t value = t.Value + z.Peek(t.Op);
  z.Drop(t.Op);
  return value;
}

Step CarefulCode(Inflater& z, const Tree& lit, const Tree& dist) {
  const LookupEntry* t = DecodeCareful(z, lit);
  if (t == nullptr) return kBadCode;
  if (t->Op == LookupEntry::kLiteral) {
    z.Put(static_cast<uint8_t>(t->Value));
    return kNextCode;
  }
  if (t->Op == LookupEntry::kEndOfBlock) return kBlockEnd;
  uint32_t length = ExtraBits(z, *t);
  t = DecodeCareful(z, dist);
  if (t == nullptr) return kBadCode;
  const uint32_t distance = ExtraBits(z, *t);
  if (!z.Reaches(distance)) return kBadCode;
  // In increasing order, so that a distance shorter than the length repeats its pattern.
  // A hand-on moves source and destination alike.
  while (length-- > 0) z.Put(z.buffer[z.pos - distance]);
  return kNextCode;
}

// ---- The fast loop ----

// Input: each iteration refills at most twice; a refill takes at most 7 bytes and loads 8.
constexpr ptrdiff_t kFastInputMargin = 16;
// A refill leaves at least this many bits. The most one code with its extra bits takes is
// 15 + 5 (length) plus 15 + 13 (distance) = 48; three literals take at most 45.
constexpr unsigned kRefilledBits = 56;
static_assert(15 + 5 + 15 + 13 <= kRefilledBits);

uint64_t LoadLittleEndian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= uint64_t{p[i]} << (8 * i);
    v = r;
  }
  return v;
}

// Tops the accumulator up to 56..63 bits: loads 8 bytes above the held bits and counts the
// whole bytes that fit. All 64 bits then hold input: the ones above the count are the next
// input bits, so the next refill ORs the same values over them.
inline void Refill(uint64_t& bits, unsigned& count, const uint8_t*& in) {
  bits |= LoadLittleEndian64(in) << count;
  in += (63 - count) >> 3;
  count |= kRefilledBits;
}

constexpr uint32_t kChunk = 16;
static_assert(2 * kChunk <= Inflater::kCopyOverrun);

// The low n bits, for the extra bits of lengths and distances (n up to 13).
constexpr auto kLowBits = [] {
  std::array<uint64_t, 16> m{};
  for (unsigned n = 0; n < m.size(); ++n) m[n] = (uint64_t{1} << n) - 1;
  return m;
}();

// For distances below a chunk: the smallest multiple of the distance that is a chunk or more.
constexpr auto kStride = [] {
  std::array<uint8_t, kChunk> m{};
  for (uint32_t d = 1; d < kChunk; ++d) m[d] = static_cast<uint8_t>(d * ((kChunk + d - 1) / d));
  return m;
}();

inline void CopyChunk(uint8_t* dst, const uint8_t* src) {
  uint8_t chunk[kChunk];
  std::memcpy(chunk, src, kChunk);
  std::memcpy(dst, chunk, kChunk);
}

// dst[i] := dst[i - distance] for i < n, in increasing i; writes up to kCopyOverrun bytes
// past dst + n. A chunk reads only bytes written before it when the distance is at least a
// chunk. Most matches are short: two chunks go unconditionally.
inline void CopyMatch(uint8_t* dst, uint32_t distance, uint32_t n) {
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

// The entry of a code's symbol, following the links from its first-level entry e (which
// consumes their bits); Op 99 for an invalid code.
inline LookupEntry Resolve(const Tree& tree, LookupEntry e, uint64_t& bits, unsigned& count) {
  while (e.Op > LookupEntry::kLiteral && e.Op != LookupEntry::kInvalid) {
    bits >>= e.Bits;
    count -= e.Bits;
    e = tree.base[tree.sub_tables[e.Value] + (bits & Inflater::Mask(e.Op - LookupEntry::kLiteral))];
  }
  return e;
}

// Decodes while InputBuffer holds at least kFastInputMargin bytes; kNextCode when it no
// longer does. The state is stored back, and a window filled by the last code is handed on
// (as the careful loop hands it on at once). Everything the loop touches is a local: the
// window's byte stores could alias any memory.
Step FastCodes(Inflater& z, const Tree& lit_tree, const Tree& dist_tree) {
  DecodeContext& ctx = z.ctx;
  const uint8_t* const start = ctx.InputNext();
  const uint8_t* in = start;
  const uint8_t* const in_end = start + ctx.InputAvailable();
  if (in_end - in < kFastInputMargin) return kNextCode;
  const LookupEntry* const lit = lit_tree.base;
  const uint64_t lit_mask = lit_tree.mask;
  const LookupEntry* const dist = dist_tree.base;
  const uint64_t dist_mask = dist_tree.mask;
  uint8_t* const buffer = z.buffer;
  uint64_t bits = z.bits;
  unsigned count = z.count;
  uint8_t* out = buffer + z.pos;
  uint8_t* window_end = buffer + z.WindowEnd();
  // The lowest byte a match may copy from: the entry's first until the window has been
  // handed on once, then any that a distance reaches.
  const uint8_t* limit = z.wrapped ? buffer : buffer + Inflater::kFirstPass;
  Step step = kNextCode;

  // After each iteration: a full window goes on, then the input margin decides.
  auto next = [&] {
    if (out >= window_end) {
      z.pos = static_cast<uint32_t>(out - buffer);
      z.HandOn();
      out = buffer + z.pos;
      window_end = buffer + z.WindowEnd();
      limit = buffer;
    }
    return in_end - in >= kFastInputMargin;
  };
  auto drop = [&](unsigned n) {
    bits >>= n;
    count -= n;
  };
  // The entry of the next code is looked up before the refill that precedes its decoding:
  // after a refill all 64 bits hold input, and an iteration consumes at most 48 of them, so
  // the first-level index bits are there already and the refill only ORs the same values.
  Refill(bits, count, in);
  LookupEntry e = lit[bits & lit_mask];
  do {
    Refill(bits, count, in);
    if (e.Op == LookupEntry::kLiteral) {
      drop(e.Bits);
      uint8_t c = static_cast<uint8_t>(e.Value);
      e = lit[bits & lit_mask];
      *out++ = c;
      if (e.Op == LookupEntry::kLiteral) {
        drop(e.Bits);
        c = static_cast<uint8_t>(e.Value);
        e = lit[bits & lit_mask];
        *out++ = c;
        if (e.Op == LookupEntry::kLiteral) {
          drop(e.Bits);
          c = static_cast<uint8_t>(e.Value);
          e = lit[bits & lit_mask];
          *out++ = c;
          continue;
        }
      }
      Refill(bits, count, in);
    }
    if (e.Op >= LookupEntry::kEndOfBlock) {
      // Rarer: a code longer than the first level, the end of the block, an invalid code.
      e = Resolve(lit_tree, e, bits, count);
      if (e.Op == LookupEntry::kInvalid) {
        step = kBadCode;
        break;
      }
      drop(e.Bits);
      if (e.Op == LookupEntry::kEndOfBlock) {
        step = kBlockEnd;
        break;
      }
      if (e.Op == LookupEntry::kLiteral) {
        *out++ = static_cast<uint8_t>(e.Value);
        e = lit[bits & lit_mask];
        continue;
      }
    } else {
      drop(e.Bits);
    }
    const auto length = static_cast<uint32_t>(e.Value + (bits & kLowBits[e.Op]));
    drop(e.Op);

    e = dist[bits & dist_mask];
    if (e.Op > LookupEntry::kLiteral) {
      e = Resolve(dist_tree, e, bits, count);
      if (e.Op == LookupEntry::kInvalid) {
        step = kBadCode;
        break;
      }
    }
    drop(e.Bits);
    const auto distance = static_cast<uint32_t>(e.Value + (bits & kLowBits[e.Op]));
    drop(e.Op);
    if (distance > static_cast<size_t>(out - limit)) {
      step = kBadCode;
      break;
    }
    // The next entry is read before the copy's stores, which the compiler must assume may
    // reach the tables.
    e = lit[bits & lit_mask];
    CopyMatch(out, distance, length);
    out += length;
  } while (next());

  ctx.TakeInput(static_cast<uint32_t>(in - start));
  z.bits = bits & ((uint64_t{1} << count) - 1);
  z.count = count;
  z.pos = static_cast<uint32_t>(out - buffer);
  if (z.pos >= z.WindowEnd()) z.HandOn();
  return step;
}

}  // namespace

int InflateCodes(Inflater& z, const LookupTable& tl, const LookupTable& td, unsigned bl,
                 unsigned bd) {
  const Tree lit = View(tl, bl);
  const Tree dist = View(td, bd);
  for (;;) {
    if (z.Overrun()) return kInflateDataError;
    Step step = z.fast ? FastCodes(z, lit, dist) : kNextCode;
    if (step == kNextCode) step = CarefulCode(z, lit, dist);
    if (step == kBlockEnd) return kInflateOk;
    if (step == kBadCode) return kInflateDataError;
  }
}
