// Multi-level lookup tables for canonical Huffman codes (RFC 1951 section 3.2.2), shared by
// inflate and explode.
//
//   LookupTable tl;
//   unsigned bl = 9;  // wished first-level width; BuildTables may raise or lower it
//   int status = BuildTables(lengths, 288, 257, kLengthBase, kLengthExtra, tl, bl);
//   // decode: e = tl[bits & mask(bl)]; while e.Op > 16 (and not 99), drop e.Bits bits and
//   // look up tl.Sub(e)[next bits & mask(e.Op - 16)]; finally drop e.Bits bits.
//   FreeTables(tl);
//
// The first-level table is indexed by the next bl input bits (least significant first, so a
// code sits at its bit-reversed index). Codes longer than bl continue in sub-tables of at
// most bl further bits each, reached through link entries.
#pragma once

#include <cstdint>
#include <vector>

struct LookupEntry {
  // Op values.
  static constexpr uint8_t kEndOfBlock = 15;
  static constexpr uint8_t kLiteral = 16;
  static constexpr uint8_t kInvalid = 99;

  // 0..13: base in Value followed by Op extra bits; 15: end of block; 16: literal Value;
  // 17..32: link to a sub-table indexed by Op - 16 further bits; 99: invalid code.
  uint8_t Op;
  // Input bits this entry consumes at its level.
  uint8_t Bits;
  // Symbol, literal or base.
  uint16_t Value;
  // Link entries: position of the sub-table's first entry in the tree.
  uint32_t Link;
};

// One tree: its first-level table followed by all its sub-tables. Empty for a code set
// without codes.
class LookupTable {
 public:
  bool empty() const { return entries_.empty(); }
  const LookupEntry& operator[](uint32_t i) const { return entries_[i]; }
  const LookupEntry* data() const { return entries_.data(); }
  // The sub-table a link entry points at.
  const LookupEntry* Sub(const LookupEntry& link) const { return entries_.data() + link.Link; }

 private:
  friend int BuildTables(const uint8_t*, unsigned, unsigned, const uint16_t*, const uint8_t*,
                         LookupTable&, unsigned&);
  friend void FreeTables(LookupTable&);
  std::vector<LookupEntry> entries_;
};

// BuildTables statuses.
constexpr int kTablesComplete = 0;
constexpr int kTablesIncomplete = 1;      // usable table, missing codes decode as Op 99
constexpr int kTablesOversubscribed = 2;  // no table
constexpr int kTablesOutOfMemory = 3;     // no table; the decoder shows kTablesOutOfMemoryText

constexpr const char* kTablesOutOfMemoryText = "*** inflate out of memory ***";

// Builds the tables for the code lengths (0..16, 0 = unused) of n symbols. Symbols below s
// are simple (below 256 a literal, 256 the end of block); symbol i >= s takes Value
// bases[i - s] and Op extras[i - s]. `bits` is the wished first-level width; it comes back
// clamped to the shortest and longest code length (0 for a set without codes).
// Returns kTablesComplete also for a single code of length 1 and for no codes at all (an
// empty table).
int BuildTables(const uint8_t* lengths, unsigned n, unsigned s, const uint16_t* bases,
                const uint8_t* extras, LookupTable& table, unsigned& bits);

// Releases the tree; nothing happens for an empty one.
void FreeTables(LookupTable& table);
