#include "decode/inflate_code_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "decode/decoders.h"
#include "decode/inflate_tables.h"

namespace {

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kMaxSymbols = 288;

constexpr uint32_t Entry(uint32_t value, uint32_t flags, unsigned extra_bits) {
  return value << kCodeValueShift | flags | extra_bits;
}
constexpr uint32_t kInvalidEntry = Entry(0, kCodeSpecial | kCodeInvalid, 0);

// What each symbol's entry holds besides its code length: the code length is added to both
// the bits to drop and the code bits (see CodeEntry).
using SymbolEntries = std::array<uint32_t, kMaxSymbols>;

constexpr SymbolEntries LiteralLengthEntries(DeflateFormat format) {
  using namespace inflate_tables;
  SymbolEntries t{};
  for (uint32_t c = 0; c < 256; ++c) t[c] = Entry(c, kCodeLiteral, 0);
  t[256] = Entry(0, kCodeSpecial | kCodeEndOfBlock, 0);
  for (unsigned i = 0; i + kFirstLengthSymbol < kFixedLiteralLengthCodes; ++i) {
    t[kFirstLengthSymbol + i] = kLengthExtraBits[i] == kInvalidExtraBits
                                    ? kInvalidEntry
                                    : Entry(kLengthBase[i], 0, kLengthExtraBits[i]);
  }
  if (format == DeflateFormat::Deflate64) {
    t[kLongLengthSymbol] = Entry(kDeflate64LongLengthBase, 0, kDeflate64LongLengthExtraBits);
  }
  return t;
}
constexpr SymbolEntries DistanceEntries(unsigned codes) {
  using namespace inflate_tables;
  SymbolEntries t{};
  t.fill(kInvalidEntry);
  for (unsigned i = 0; i < codes; ++i) t[i] = Entry(kDistanceBase[i], 0, kDistanceExtraBits[i]);
  return t;
}
constexpr SymbolEntries CodeLengthEntries() {
  SymbolEntries t{};
  for (uint32_t i = 0; i < inflate_tables::kCodeLengthCodes; ++i) t[i] = Entry(i, 0, 0);
  return t;
}

constexpr SymbolEntries kLiteralLengthEntries = LiteralLengthEntries(DeflateFormat::Deflate);
constexpr SymbolEntries kDistanceEntries = DistanceEntries(inflate_tables::kMaxDistanceCodes);
constexpr SymbolEntries kDeflate64LiteralLengthEntries =
    LiteralLengthEntries(DeflateFormat::Deflate64);
constexpr SymbolEntries kDeflate64DistanceEntries =
    DistanceEntries(inflate_tables::kDeflate64DistanceCodes);
constexpr SymbolEntries kCodeLengthEntries = CodeLengthEntries();

// A symbol's entry for a code with `bits` bits at its level. Invalid entries drop nothing:
// decoding stops at them.
constexpr uint32_t CodeEntry(uint32_t symbol_entry, unsigned bits) {
  return (symbol_entry & kCodeInvalid) != 0 ? symbol_entry
                                            : symbol_entry + bits + (bits << kCodeBitsShift);
}

// The next canonical code of the same length, in the bit-reversed (arrival) order: adds 1 at
// the code's first bit and carries towards its last.
uint32_t NextReversed(uint32_t rev, unsigned length) {
  uint32_t bit = 1u << (length - 1);
  while ((rev & bit) != 0) bit >>= 1;
  return bit != 0 ? (rev & (bit - 1)) + bit : 0;
}

struct AlphabetTables {
  const SymbolEntries& symbol_entries;
  unsigned cap;  // the widest first level
};

AlphabetTables Alphabet(CodeAlphabet alphabet) {
  switch (alphabet) {
    case CodeAlphabet::kLiteralLength:
      return {kLiteralLengthEntries, kLiteralLengthTableBits};
    case CodeAlphabet::kDistance:
      return {kDistanceEntries, kDistanceTableBits};
    case CodeAlphabet::kDeflate64LiteralLength:
      return {kDeflate64LiteralLengthEntries, kLiteralLengthTableBits};
    case CodeAlphabet::kDeflate64Distance:
      return {kDeflate64DistanceEntries, kDistanceTableBits};
    case CodeAlphabet::kCodeLength:
      break;
  }
  return {kCodeLengthEntries, kCodeLengthTableBits};
}

}  // namespace

int BuildCodeTable(const uint8_t* lengths, unsigned n, CodeAlphabet alphabet, CodeTable& table) {
  const auto [symbol_entries, cap] = Alphabet(alphabet);
  uint32_t* const entries = table.entries;

  std::array<uint32_t, kMaxCodeLength + 2> count{};
  for (unsigned i = 0; i < n; ++i) ++count[lengths[i]];
  if (count[0] == n) {
    table.bits = 0;
    entries[0] = kInvalidEntry;
    return kTablesComplete;
  }
  unsigned kmax = kMaxCodeLength;
  while (count[kmax] == 0) --kmax;
  const unsigned root = std::min(cap, kmax);
  table.bits = root;

  // Kraft's sum, one code length at a time: `free` counts the codes of the current length
  // that no shorter code has taken.
  int32_t free = 1;
  for (unsigned k = 1; k <= kmax; ++k) {
    free = 2 * free - static_cast<int32_t>(count[k]);
    if (free < 0) return kTablesOversubscribed;
  }
  const int status = free != 0 && kmax != 1 ? kTablesIncomplete : kTablesComplete;
  if (free != 0 && kmax > root) {
    std::fill(entries, entries + (1u << root), kInvalidEntry);
    return status;
  }
  // The codes nobody has become invalid entries of the longest length, so that every index
  // of every table gets an entry.
  count[kmax] += static_cast<uint32_t>(free);

  // Symbols by code length, then by value: the canonical order of code assignment; the
  // fillers of an incomplete set come last.
  std::array<uint16_t, kMaxCodeLength + 2> next{};
  for (unsigned k = 1; k <= kMaxCodeLength; ++k)
    next[k + 1] = static_cast<uint16_t>(next[k] + count[k]);
  // (An incomplete set gets here only with codes no longer than the first level, so it has
  // fewer fillers than first-level entries.)
  std::array<uint32_t, kMaxSymbols + (1u << kLiteralLengthTableBits)> sorted;
  for (unsigned i = 0; i < n; ++i) {
    if (lengths[i] != 0) sorted[next[lengths[i]]++] = symbol_entries[i];
  }
  const unsigned coded = next[kmax];  // where the fillers go
  std::fill(sorted.begin() + coded, sorted.begin() + coded + free, kInvalidEntry);

  // The first level fills by doubling: with every code shorter than k entered in its first
  // 2^(k-1) entries, a copy of them behind holds each at every index its bits select among
  // 2^k, and then a code of length k takes one entry.
  unsigned p = 0;    // next code in `sorted`
  uint32_t rev = 0;  // its bits, reversed
  uint32_t filled = 1;
  for (unsigned k = 1; k <= root; ++k) {
    std::memcpy(entries + filled, entries, filled * sizeof *entries);
    filled *= 2;
    for (uint32_t a = count[k]; a > 0; --a) {
      entries[rev] = CodeEntry(sorted[p++], k);
      rev = NextReversed(rev, k);
    }
  }

  // Longer codes: below each first-level prefix, a sub-table just wide enough for the codes
  // that share it. They come one after another in canonical order.
  const uint32_t root_mask = (1u << root) - 1;
  uint32_t table_end = 1u << root;
  uint32_t prefix = root_mask + 1;  // none yet
  uint32_t sub = 0;
  unsigned width = 0;
  for (unsigned k = root + 1; k <= kmax; ++k) {
    for (uint32_t a = count[k]; a > 0; --a) {
      if ((rev & root_mask) != prefix) {
        prefix = rev & root_mask;
        // The codes of length k left, this one included, take 2^-k each of the prefix's
        // 2^-root; the room they leave goes to the next lengths until none is left.
        width = k - root;
        int32_t room = (1 << width) - static_cast<int32_t>(a);
        for (unsigned length = k; room > 0 && length < kmax;) {
          ++width;
          room = 2 * room - static_cast<int32_t>(count[++length]);
        }
        sub = table_end;
        table_end += 1u << width;
        entries[prefix] = Entry(sub, kCodeSpecial | kCodeLink, root) | width << kCodeBitsShift;
      }
      const uint32_t entry = CodeEntry(sorted[p++], k - root);
      for (uint32_t i = rev >> root; i < (1u << width); i += 1u << (k - root)) {
        entries[sub + i] = entry;
      }
      rev = NextReversed(rev, k);
    }
  }
  return status;
}
