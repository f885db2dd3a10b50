// InflateCodes: the literal/length and distance codes of one compressed block (RFC 1951
// section 3.2.5) into the 32768-byte circular window.
//
// Two loops decode the same codes. The fast loop keeps the accumulator, the input pointer
// and the window position in locals, refills the accumulator from InputBuffer eight bytes
// at a time and tests no bounds per byte: it runs only while the input and the window hold
// enough room for the longest iteration (the named margins below). The careful loop
// decodes one code at a time through NeedBits, so it may refill InputBuffer and hand the
// window on in the middle of a match; it takes over near the ends and is what the fast loop
// is tested against.
#include <algorithm>
#include <bit>
#include <cstring>

#include "decode/inflate.h"
#include "decode/inflate_tables.h"

namespace {

constexpr uint32_t kWindowSize = Inflater::kWindowSize;

// A tree as the loops see it: an empty tree is one invalid entry read with 0 bits, so a
// lookup in it is a data error like any invalid code.
struct Tree {
  const LookupEntry* base;
  unsigned bits;
  uint64_t mask;
};

constexpr LookupEntry kNoCode[1] = {{LookupEntry::kInvalid, 0, 0, 0}};

Tree View(const LookupTable& table, unsigned bits) {
  if (table.empty()) return {kNoCode, 0, 0};
  return {table.data(), bits, Inflater::Mask(bits)};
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
    t = &tree.base[t->Link + z.Peek(width)];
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

// Copies in pieces that cross the window's end on neither side: a block move where the
// source lies wholly behind the destination, byte by byte where they overlap.
void CopyCareful(Inflater& z, uint32_t distance, uint32_t n) {
  uint32_t d = z.pos - distance;
  while (n > 0) {
    d &= kWindowSize - 1;
    const uint32_t m = std::min(kWindowSize - std::max(d, z.pos), n);
    n -= m;
    if (static_cast<int32_t>(z.pos - d) >= static_cast<int32_t>(m)) {
      std::memcpy(z.window + z.pos, z.window + d, m);
    } else {
      for (uint32_t i = 0; i < m; ++i) z.window[z.pos + i] = z.window[d + i];
    }
    z.pos += m;
    d += m;
    if (z.pos == kWindowSize) z.HandOn();
  }
}

Step CarefulCode(Inflater& z, const Tree& lit, const Tree& dist) {
  const LookupEntry* t = DecodeCareful(z, lit);
  if (t == nullptr) return kBadCode;
  if (t->Op == LookupEntry::kLiteral) {
    z.Put(static_cast<uint8_t>(t->Value));
    return kNextCode;
  }
  if (t->Op == LookupEntry::kEndOfBlock) return kBlockEnd;
  const uint32_t length = ExtraBits(z, *t);
  t = DecodeCareful(z, dist);
  if (t == nullptr) return kBadCode;
  const uint32_t distance = ExtraBits(z, *t);
  if (!z.Reaches(distance)) return kBadCode;
  CopyCareful(z, distance, length);
  return kNextCode;
}

// ---- The fast loop ----

// Input: each iteration refills at most twice; a refill takes at most 7 bytes and loads 8.
constexpr ptrdiff_t kFastInputMargin = 16;
// Window: one literal and one longest match per iteration.
constexpr uint32_t kFastOutputMargin = 1 + inflate_tables::kMaxMatch;
// A refill leaves at least this many bits. The most one code with its extra bits takes is
// 15 + 5 (length) plus 15 + 13 (distance) = 48; two literals take at most 30.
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
// whole bytes that fit. The bits loaded above the count are the next input bits, so the
// next refill ORs the same values over them.
inline void Refill(uint64_t& bits, unsigned& count, const uint8_t*& in) {
  bits |= LoadLittleEndian64(in) << count;
  in += (63 - count) >> 3;
  count |= kRefilledBits;
}

inline void Copy8(uint8_t* dst, const uint8_t* src) {
  uint64_t v;
  std::memcpy(&v, src, 8);
  std::memcpy(dst, &v, 8);
}

inline void Copy4(uint8_t* dst, const uint8_t* src) {
  uint32_t v;
  std::memcpy(&v, src, 4);
  std::memcpy(dst, &v, 4);
}

// dst[i] := dst[i - distance] for i < n, in increasing i, writing no byte beyond dst + n.
// With distance >= 8 a chunk of 8 reads only bytes written before it; the last chunk ends
// exactly at dst + n and rewrites bytes with the values they already hold.
inline void CopyForward(uint8_t* dst, uint32_t distance, uint32_t n) {
  if (distance < 8) {
    if (distance == 1) {
      std::memset(dst, dst[-1], n);
      return;
    }
    // A pattern of period `distance` also repeats at any multiple of it: after the first
    // few bytes, copy from the multiple that is at least 8 back.
    const uint32_t stride = distance * ((8 + distance - 1) / distance);
    const uint32_t head = std::min(n, stride - distance);
    const uint8_t* const from = dst - distance;
    for (uint32_t i = 0; i < head; ++i) dst[i] = from[i];
    dst += head;
    n -= head;
    distance = stride;
  }
  const uint8_t* src = dst - distance;
  if (n >= 8) {
    uint8_t* const end = dst + n;
    while (end - dst > 8) {
      Copy8(dst, src);
      dst += 8;
      src += 8;
    }
    Copy8(end - 8, end - 8 - distance);
  } else if (n >= 4) {
    Copy4(dst, src);
    Copy4(dst + n - 4, src + n - 4);
  } else {
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Decodes while at least kFastInputMargin bytes of InputBuffer and kFastOutputMargin bytes
// of window remain. Returns kNextCode when they no longer do, with the state stored back.
Step FastCodes(Inflater& z, const Tree& lit, const Tree& dist) {
  DecodeContext& ctx = z.ctx;
  const uint8_t* const start = ctx.InputNext();
  const uint8_t* in = start;
  const uint8_t* const in_end = start + ctx.InputAvailable();
  uint64_t bits = z.bits;
  unsigned count = z.count;
  uint8_t* const window = z.window;
  uint32_t pos = z.pos;
  Step step = kNextCode;

  auto drop = [&](unsigned n) {
    bits >>= n;
    count -= n;
  };
  // The entry of a code, following links; nullptr for an invalid code.
  auto decode = [&](const Tree& tree, const LookupEntry* t) -> const LookupEntry* {
    while (t->Op > LookupEntry::kLiteral) {
      if (t->Op == LookupEntry::kInvalid) return nullptr;
      drop(t->Bits);
      t = &tree.base[t->Link + (bits & Inflater::Mask(t->Op - LookupEntry::kLiteral))];
    }
    drop(t->Bits);
    return t;
  };

  while (in_end - in >= kFastInputMargin && pos <= kWindowSize - kFastOutputMargin) {
    Refill(bits, count, in);
    const LookupEntry* t = &lit.base[bits & lit.mask];
    if (t->Op == LookupEntry::kLiteral) {
      drop(t->Bits);
      window[pos++] = static_cast<uint8_t>(t->Value);
      t = &lit.base[bits & lit.mask];
      if (t->Op == LookupEntry::kLiteral) {
        drop(t->Bits);
        window[pos++] = static_cast<uint8_t>(t->Value);
        continue;
      }
      Refill(bits, count, in);
    }
    t = decode(lit, t);
    if (t == nullptr) {
      step = kBadCode;
      break;
    }
    if (t->Op == LookupEntry::kLiteral) {
      window[pos++] = static_cast<uint8_t>(t->Value);
      continue;
    }
    if (t->Op == LookupEntry::kEndOfBlock) {
      step = kBlockEnd;
      break;
    }
    const uint32_t length = t->Value + static_cast<uint32_t>(bits & Inflater::Mask(t->Op));
    drop(t->Op);
    t = decode(dist, &dist.base[bits & dist.mask]);
    if (t == nullptr) {
      step = kBadCode;
      break;
    }
    const uint32_t distance = t->Value + static_cast<uint32_t>(bits & Inflater::Mask(t->Op));
    drop(t->Op);

    if (distance <= pos) {
      CopyForward(window + pos, distance, length);
    } else if (z.wrapped) {
      // The source begins behind the window's end (at or after pos) and may wrap to its
      // start. Its first part lies at or after the destination: a forward move is right.
      const uint32_t from = pos + kWindowSize - distance;
      const uint32_t first = std::min(length, kWindowSize - from);
      std::memmove(window + pos, window + from, first);
      if (length > first) CopyForward(window + pos + first, distance, length - first);
    } else {
      step = kBadCode;
      break;
    }
    pos += length;
    if (pos == kWindowSize) {
      z.pos = pos;
      z.HandOn();
      pos = 0;
    }
  }

  ctx.TakeInput(static_cast<uint32_t>(in - start));
  z.bits = bits & ((uint64_t{1} << count) - 1);
  z.count = count;
  z.pos = pos;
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
