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
#include <memory>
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
  // Symbol, literal or base; for a link entry the number of its sub-table (see Sub).
  uint16_t Value;
};

// One tree: its first-level table followed by all its sub-tables. Empty for a code set
// without codes.
class LookupTable {
 public:
  bool empty() const { return size_ == 0; }
  const LookupEntry& operator[](uint32_t i) const { return entries_[i]; }
  const LookupEntry* data() const { return entries_.get(); }
  // Where each sub-table starts in data(), by number. A table at a level with w code bits
  // above it has one of 2^w prefixes, and w < 16: fewer than 2^16 sub-tables in all.
  const uint32_t* SubTableStarts() const { return sub_tables_.data(); }
  // The sub-table a link entry points at.
  const LookupEntry* Sub(const LookupEntry& link) const {
    return entries_.get() + sub_tables_[link.Value];
  }

 private:
  friend int BuildTables(const uint8_t*, unsigned, unsigned, const uint16_t*, const uint8_t*,
                         LookupTable&, unsigned&);
  friend void FreeTables(LookupTable&);
  friend class TableFiller;
  // Adds a table of n entries and returns where it starts. The entries are not cleared:
  // BuildTables fills every one.
  uint32_t AddTable(uint32_t n);

  std::unique_ptr<LookupEntry[]> entries_;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  std::vector<uint32_t> sub_tables_;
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

// Releases the tree's memory; nothing happens for an empty one. (BuildTables on a tree that
// holds tables replaces them and reuses their memory.)
void FreeTables(LookupTable& table);
