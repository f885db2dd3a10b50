// Lookup tables for the canonical Huffman codes of deflate (RFC 1951 section 3.2.2), in the
// shape inflate's decode loops want: every entry is one 32-bit word that says all a loop needs
// to act on a code, so that a literal costs one lookup and one shift, and a length or a
// distance takes its extra bits in the same step as its code.
//
//   CodeTable t;
//   BuildCodeTable(lengths, 288, CodeAlphabet::kLiteralLength, t);  // statuses of BuildTables
//   e = t.entries[bits & mask(t.bits)];
//   if (e & kCodeLink)  // drop t.bits, then the sub-table's entry:
//     e = t.entries[CodeValue(e) + (bits & mask(CodeLinkWidth(e)))];
//   literal: LiteralByte(e); length or distance: CodeExtra(e, bits); then drop CodeConsumed(e)
//
// The first level is indexed by the next t.bits input bits (least significant first, so a
// code sits at its bit-reversed index); codes longer than that continue in one sub-table per
// first-level prefix, wide enough for every code below that prefix.
#pragma once

#include <cstdint>

#include "decode/huffman_tables.h"  // the statuses

// An entry, bit by bit:
//   0..5   input bits to drop for it: its code bits at this level plus any extra bits (a
//          link: the first level's width)
//   8..11  its code bits at this level, below the extra bits (a link: the sub-table's width)
//   12     link to a sub-table          13  end of block          14  invalid code
//   15     one of those three: the loops test this one bit before a length or distance
//   16..30 literal byte, length or distance base, code-length symbol, or sub-table start
//   31     literal: a loop tests the sign. Distance entries are never tested so, and the two
//          largest Deflate64 distance bases (32769, 49153) take bit 31 as a bit of the base
constexpr uint32_t kCodeConsumedMask = 0x3F;
constexpr unsigned kCodeBitsShift = 8;
constexpr uint32_t kCodeLink = 1u << 12;
constexpr uint32_t kCodeEndOfBlock = 1u << 13;
constexpr uint32_t kCodeInvalid = 1u << 14;
constexpr uint32_t kCodeSpecial = 1u << 15;
constexpr unsigned kCodeValueShift = 16;
constexpr uint32_t kCodeLiteral = 1u << 31;

constexpr bool IsLiteral(uint32_t e) {
  return static_cast<int32_t>(e) < 0;
}
constexpr unsigned CodeConsumed(uint32_t e) {
  return e & kCodeConsumedMask;
}
constexpr unsigned CodeBits(uint32_t e) {
  return (e >> kCodeBitsShift) & 0xF;
}
constexpr unsigned CodeLinkWidth(uint32_t e) {
  return CodeBits(e);
}
// Of anything but a literal.
constexpr uint32_t CodeValue(uint32_t e) {
  return e >> kCodeValueShift;
}
constexpr uint8_t LiteralByte(uint32_t e) {
  return static_cast<uint8_t>(e >> kCodeValueShift);
}
// Of a length or distance: the base plus the extra bits that follow the code in `bits` (whose
// low bits are the code's). Its flags are clear, so bits 8..13 are its code bits: a shift on
// x86 takes its count from the low 6 bits of a register as they stand.
constexpr uint32_t CodeExtra(uint32_t e, uint64_t bits) {
  return CodeValue(e) + static_cast<uint32_t>((bits & ((uint64_t{1} << CodeConsumed(e)) - 1)) >>
                                              ((e >> kCodeBitsShift) & 63));
}

enum class CodeAlphabet {
  kLiteralLength,           // literals, end of block, lengths with extra bits; 286 and 287 invalid
  kDistance,                // distances with extra bits; 30 and 31 invalid
  kCodeLength,              // the code-length code: the symbol itself
  kDeflate64LiteralLength,  // 285 is 3 plus 16 extra bits
  kDeflate64Distance,       // 30 and 31 are distances too
};

// The widest first levels; BuildCodeTable narrows them to the longest code of a block, so a
// block of short codes fills a smaller table.
constexpr unsigned kLiteralLengthTableBits = 10;
constexpr unsigned kDistanceTableBits = 8;
constexpr unsigned kCodeLengthTableBits = 7;

// Sub-tables: below a first-level prefix the codes form a complete subtree of depth j, the
// sub-table's width, which has at least j + 1 codes. So a code takes at most 2^j / (j + 1)
// sub-table entries, with j at most 15 minus the first level's width. (Canonical codes stay
// far below that bound, but it needs no more argument than this.)
constexpr unsigned MaxCodeTableSize(unsigned symbols, unsigned first_level_bits) {
  const unsigned j = 15 - first_level_bits;
  return (1u << first_level_bits) + (symbols * (1u << j) + j) / (j + 1);
}
constexpr unsigned kCodeTableCapacity = MaxCodeTableSize(288, kLiteralLengthTableBits);
static_assert(MaxCodeTableSize(32, kDistanceTableBits) <= kCodeTableCapacity);

struct CodeTable {
  unsigned bits = 0;  // width of the first level
  uint32_t entries[kCodeTableCapacity];
};

// Builds the table for the code lengths (0 to 15; 0 = unused) of n symbols. Statuses as
// BuildTables: kTablesComplete also for a single code of length 1 (its other half decodes
// as invalid) and for no codes at all (one invalid entry read with 0 bits);
// kTablesIncomplete, where missing codes decode as invalid as far as they fit the first
// level (an incomplete set with longer codes decodes as invalid throughout: no caller
// decodes with one); kTablesOversubscribed with no usable table.
int BuildCodeTable(const uint8_t* lengths, unsigned n, CodeAlphabet alphabet, CodeTable& table);
