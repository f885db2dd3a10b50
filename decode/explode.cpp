// Method 6, Imploded (PKWARE APPNOTE section 5.3): literals, match lengths and match
// distances coded with Shannon-Fano trees over a 4K or 8K dictionary. The trees are sent as
// run-length coded bit lengths; their codes arrive bit-inverted, so every table index is
// taken from the complement of the input bits.
//
// When the input runs out, the missing bits read as zeros, which a valid stream only ever
// uses as lookahead beyond its last code (the table entry of a short code repeats over every
// value of the bits after it). A code that consumes bits the input never had marks damaged
// data and ends the decode, as an invalid code does.
#include <algorithm>
#include <array>

#include "decode/bit_reader.h"
#include "decode/decoders.h"
#include "decode/huffman_tables.h"
#include "decode/sliding_window.h"

namespace {

constexpr unsigned kLiteralTreeSize = 256;
constexpr unsigned kLengthTreeSize = 64;
constexpr unsigned kDistanceTreeSize = 64;
constexpr unsigned kLiteralLookupBits = 9;
constexpr unsigned kLengthLookupBits = 7;
constexpr unsigned kDistanceLookupBits = 7;
// Larger entries use one more first-level distance bit.
constexpr unsigned kWideDistanceLookupBits = 8;
constexpr int32_t kWideDistanceThreshold = 200000;

constexpr uint16_t kFlag8KDictionary = 0x02;
constexpr uint16_t kFlagLiteralTree = 0x04;
constexpr unsigned kLowDistanceBits8K = 7;
constexpr unsigned kLowDistanceBits4K = 6;
constexpr unsigned kLengthExtraBits = 8;  // after length code 63 only
constexpr int kReadTreeFailed = 4;

template <uint16_t kFirst, uint16_t kStep>
constexpr std::array<uint16_t, 64> Bases() {
  std::array<uint16_t, 64> t{};
  for (uint16_t i = 0; i < 64; ++i) t[i] = static_cast<uint16_t>(kFirst + kStep * i);
  return t;
}
// APPNOTE 5.3.7: minimum match length 3 with a literal tree, 2 without.
constexpr auto kLengthBaseLiteral = Bases<3, 1>();
constexpr auto kLengthBaseNoLiteral = Bases<2, 1>();
constexpr auto kDistanceBase8K = Bases<1, 128>();
constexpr auto kDistanceBase4K = Bases<1, 64>();
constexpr std::array<uint8_t, 64> kExtraBits = [] {
  std::array<uint8_t, 64> t{};
  t[63] = kLengthExtraBits;
  return t;
}();

// The most bits one symbol of the loop takes: the literal flag, 7 low distance bits, a
// distance and a length code of up to 16 bits each, and 8 extra length bits.
constexpr int kSymbolBits = 1 + 7 + 16 + 16 + 8;
// The most bits a literal takes with its flag.
constexpr int kLiteralBits = 1 + 16;

// ReadTree: `lengths` gets n code lengths from a tree description (APPNOTE 5.3.4).
int ReadTree(DecodeContext& ctx, uint8_t* lengths, unsigned n) {
  uint16_t byte = 0;
  if (!ctx.NextByte(byte)) return kReadTreeFailed;
  unsigned filled = 0;
  for (unsigned i = byte + 1u; i > 0; --i) {
    if (!ctx.NextByte(byte)) return kReadTreeFailed;
    const auto length = static_cast<uint8_t>((byte & 0x0F) + 1);
    const unsigned codes = (byte >> 4) + 1u;
    if (filled + codes > n) return kReadTreeFailed;
    for (unsigned j = 0; j < codes; ++j) lengths[filled++] = length;
  }
  return filled == n ? 0 : kReadTreeFailed;
}

struct Tree {
  LookupTable table;
  unsigned bits = 0;
  uint32_t mask = 0;  // of the first-level index
  ~Tree() { FreeTables(table); }
};

// Reads a tree description and builds its tables; false when either fails, an incomplete
// tree included.
bool LoadTree(DecodeContext& ctx, unsigned n, unsigned s, const uint16_t* bases, Tree& tree,
              unsigned lookup_bits) {
  std::array<uint8_t, kLiteralTreeSize> lengths{};
  if (ReadTree(ctx, lengths.data(), n) != 0) return false;
  tree.bits = lookup_bits;
  const int status =
      BuildTables(lengths.data(), n, s, bases, kExtraBits.data(), tree.table, tree.bits);
  tree.mask = DecodeContext::kMask[tree.bits];
  if (status == kTablesOutOfMemory) ctx.Alert(kTablesOutOfMemoryText);
  return status == kTablesComplete;
}

// One symbol of a tree; nullptr on an invalid code. Link entries lead to sub-tables.
// One symbol of a tree, from bits already refilled, after `skip` bits; nullptr on an invalid
// code. Link entries lead to sub-tables.
const LookupEntry* Decode(BitReader& in, const Tree& tree, unsigned skip = 0) {
  const LookupEntry* t = &tree.table[in.PeekInverted(skip) & tree.mask];
  in.Drop(skip);
  while (t->Op > LookupEntry::kLiteral) {
    if (t->Op == LookupEntry::kInvalid) return nullptr;
    in.Drop(t->Bits);
    const unsigned e = t->Op - LookupEntry::kLiteral;
    t = &tree.table.Sub(*t)[in.PeekInverted(0) & DecodeContext::kMask[e]];
  }
  if (t->Op == LookupEntry::kInvalid) return nullptr;
  in.Drop(t->Bits);
  return t;
}

// ExplodeLiteral (kLiteralTree) and ExplodeNoLiteral: the decoding loop. Each symbol starts
// with a refill that makes all its bits visible. Returns false on damaged data, before the
// window's last bytes are handed on.
template <bool kLiteralTree>
bool ExplodeCodes(DecodeContext& ctx, unsigned low_distance_bits, const Tree* literals,
                  const Tree& lengths, const Tree& distances) {
  BitReader in(ctx);
  SlidingWindow window(ctx, DecodeContext::kWindowSize);
  int64_t remaining = ctx.UncompressedSize;
  while (remaining > 0) {
    in.Refill(kSymbolBits);
    if (in.Peek(1) != 0) {
      // A run of literals, stored in place with the window position held locally.
      uint8_t* const out = window.Data() + window.Pos();
      const auto room = static_cast<uint32_t>(std::min<int64_t>(window.Room(), remaining));
      uint32_t k = 0;
      do {
        if constexpr (kLiteralTree) {
          const LookupEntry* t = Decode(in, *literals, 1);
          if (t == nullptr || in.Overrun()) return false;
          out[k] = static_cast<uint8_t>(t->Value);
        } else {
          const auto c = static_cast<uint8_t>(in.Peek(9) >> 1);
          in.Drop(9);
          if (in.Overrun()) return false;
          out[k] = c;
        }
        if (++k == room) break;
        in.Refill(kLiteralBits);
      } while (in.Peek(1) != 0);
      remaining -= k;
      window.Advance(k);
    } else {
      in.Drop(1);
      const uint32_t low = in.Peek(low_distance_bits);
      in.Drop(low_distance_bits);
      const LookupEntry* t = Decode(in, distances);
      if (t == nullptr) return false;
      const uint32_t d = window.Pos() - low - t->Value;
      t = Decode(in, lengths);
      if (t == nullptr) return false;
      uint32_t n = t->Value;
      if (t->Op != 0) {
        n += in.Peek(kLengthExtraBits);
        in.Drop(kLengthExtraBits);
      }
      if (in.Overrun()) return false;
      remaining -= n;
      window.CopyMatch(d, n);
    }
  }
  window.Flush();
  return true;
}

}  // namespace

void Explode(DecodeContext& ctx, uint16_t flags, int64_t compressed_size) {
  const bool dictionary_8k = (flags & kFlag8KDictionary) != 0;
  const unsigned distance_bits =
      compressed_size > kWideDistanceThreshold ? kWideDistanceLookupBits : kDistanceLookupBits;
  const uint16_t* distance_base = dictionary_8k ? kDistanceBase8K.data() : kDistanceBase4K.data();
  const unsigned low_distance_bits = dictionary_8k ? kLowDistanceBits8K : kLowDistanceBits4K;

  Tree literals, lengths, distances;
  if ((flags & kFlagLiteralTree) != 0) {
    if (!LoadTree(ctx, kLiteralTreeSize, kLiteralTreeSize, nullptr, literals, kLiteralLookupBits) ||
        !LoadTree(ctx, kLengthTreeSize, 0, kLengthBaseLiteral.data(), lengths, kLengthLookupBits) ||
        !LoadTree(ctx, kDistanceTreeSize, 0, distance_base, distances, distance_bits)) {
      return;
    }
    ExplodeCodes<true>(ctx, low_distance_bits, &literals, lengths, distances);
  } else {
    if (!LoadTree(ctx, kLengthTreeSize, 0, kLengthBaseNoLiteral.data(), lengths,
                  kLengthLookupBits) ||
        !LoadTree(ctx, kDistanceTreeSize, 0, distance_base, distances, distance_bits)) {
      return;
    }
    ExplodeCodes<false>(ctx, low_distance_bits, nullptr, lengths, distances);
  }
  ctx.FlushOutput();
}
