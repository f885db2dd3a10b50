/*
 * Tests BuildTables by walking the lookup tables it builds. Walk follows a root entry and any
 * subtable links the way the decoders do. ExpectEveryCodeDecodes checks each symbol's bit-reversed
 * canonical code against the table, with random bits after the code. The tests cover random
 * complete codes over several alphabet shapes and lookup widths, incomplete codes, empty, single
 * and oversubscribed sets, and the clamping of the lookup width.
 */
#include "decode/huffman_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/decode/deflate_writer.h"

namespace {

struct Decoded {
  LookupEntry entry;
  unsigned consumed;
};

// Walks the tree the way the decoders do, on bits that arrive least significant first.
Decoded Walk(const LookupTable& table, unsigned bits, uint64_t input) {
  // The root table is indexed by the low bits of the input, where bits is the root width
  // BuildTables settled on.
  LookupEntry e = table[static_cast<uint32_t>(input & ((1u << bits) - 1))];
  unsigned consumed = 0;
  // Ops above kLiteral, other than kInvalid, are links: Op - kLiteral is the subtable's index
  // width, and Bits is the number of bits the link's level consumes.
  while (e.Op > LookupEntry::kLiteral && e.Op != LookupEntry::kInvalid) {
    consumed += e.Bits;
    input >>= e.Bits;
    const unsigned width = e.Op - LookupEntry::kLiteral;
    e = table.Sub(e)[input & ((1u << width) - 1)];
  }
  // The final entry's Bits counts the code bits left at its level, so consumed comes to the code's
  // full length.
  return {e, consumed + e.Bits};
}

// Every symbol's code decodes to it, consuming exactly its length, whatever bits follow.
void ExpectEveryCodeDecodes(const std::vector<uint8_t>& lengths, unsigned s, const uint16_t* bases,
                            const uint8_t* extras, unsigned wished, std::mt19937& rng) {
  LookupTable table;
  unsigned bits = wished;
  // bits goes in as the wished root width and comes back as the width used.
  const int status = BuildTables(lengths.data(), static_cast<unsigned>(lengths.size()), s, bases,
                                 extras, table, bits);
  // Complete and incomplete codes are both accepted; any larger status fails.
  ASSERT_LE(status, kTablesIncomplete);
  const std::vector<uint32_t> codes = test::ReversedCodes(lengths);
  for (size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] == 0) continue;
    // Random bits above the code check that the lookup ignores whatever follows it.
    const uint64_t tail = static_cast<uint64_t>(rng()) << lengths[i];
    const Decoded d = Walk(table, bits, codes[i] | tail);
    ASSERT_EQ(d.consumed, lengths[i]) << "symbol " << i << " wished bits " << wished;
    // Symbols below s are literals, with those from 256 up being the end of block; the rest take
    // Op and Value from extras and bases at i - s.
    if (i < s) {
      EXPECT_EQ(d.entry.Op, i < 256 ? LookupEntry::kLiteral : LookupEntry::kEndOfBlock);
      EXPECT_EQ(d.entry.Value, i);
    } else {
      EXPECT_EQ(d.entry.Op, extras[i - s]);
      EXPECT_EQ(d.entry.Value, bases[i - s]);
    }
  }
}

TEST(HuffmanTables, RandomCompleteCodesDecodeAtEveryLookupWidth) {
  std::mt19937 rng(1951);
  std::vector<uint16_t> bases(300);
  std::vector<uint8_t> extras(300);
  for (size_t i = 0; i < bases.size(); ++i) {
    // Distinct bases and extra counts up to 13 show that each entry copies its own values.
    bases[i] = static_cast<uint16_t>(1000 + i);
    extras[i] = static_cast<uint8_t>(i % 14);
  }
  const struct {
    unsigned n, s, max_length;
  } shapes[] = {{288, 257, 15}, {30, 0, 15}, {19, 19, 7}, {256, 256, 16}, {64, 0, 16}, {2, 0, 1}};
  for (const auto& shape : shapes) {
    for (int round = 0; round < 20; ++round) {
      const auto lengths = test::RandomCompleteLengths(rng, shape.n, shape.max_length);
      for (unsigned wished : {1u, 5u, 6u, 7u, 9u, 12u}) {
        ExpectEveryCodeDecodes(lengths, shape.s, bases.data(), extras.data(), wished, rng);
        // Stops at the first fatal failure rather than repeating it through every shape.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(HuffmanTables, IncompleteCodesKeepTheirSymbolsAndMarkTheGapsInvalid) {
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    auto lengths = test::RandomCompleteLengths(rng, 40, 12);
    // Dropping any code of a complete set leaves it incomplete.
    const size_t dropped = rng() % lengths.size();
    lengths[dropped] = 0;
    LookupTable table;
    unsigned bits = 7;
    // No bases or extras are needed, since every symbol is below s.
    ASSERT_EQ(BuildTables(lengths.data(), 40, 40, nullptr, nullptr, table, bits),
              kTablesIncomplete);
    ExpectEveryCodeDecodes(lengths, 40, nullptr, nullptr, 7, rng);
    // Every input still ends in a symbol or an invalid entry, never in an unfilled slot.
    for (uint32_t input = 0; input < (1u << 12); ++input) {
      const Decoded d = Walk(table, bits, input);
      ASSERT_GT(d.consumed, 0u);
      ASSERT_TRUE(d.entry.Op == LookupEntry::kLiteral || d.entry.Op == LookupEntry::kInvalid);
    }
  }
}

TEST(HuffmanTables, SpecialSets) {
  const uint16_t bases[] = {7, 8, 9};
  const uint8_t extras[] = {1, 2, 3};
  LookupTable table;

  // No codes at all: an empty table and no lookup bits.
  const uint8_t none[3] = {0, 0, 0};
  unsigned bits = 6;
  EXPECT_EQ(BuildTables(none, 3, 0, bases, extras, table, bits), kTablesComplete);
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(bits, 0u);

  // A single code of length 1 is complete enough: bit 0 decodes it, bit 1 is invalid.
  const uint8_t single[3] = {0, 1, 0};
  bits = 6;
  EXPECT_EQ(BuildTables(single, 3, 0, bases, extras, table, bits), kTablesComplete);
  EXPECT_EQ(bits, 1u);
  // With s = 0, symbol 1 takes extras[1] and bases[1] as its Op and Value.
  EXPECT_EQ(table[0].Op, 2);
  EXPECT_EQ(table[0].Value, 8);
  EXPECT_EQ(table[0].Bits, 1);
  EXPECT_EQ(table[1].Op, LookupEntry::kInvalid);

  // A single longer code is incomplete.
  const uint8_t single_long[3] = {2, 0, 0};
  bits = 6;
  EXPECT_EQ(BuildTables(single_long, 3, 0, bases, extras, table, bits), kTablesIncomplete);
  // The root width shrinks to the single code's 2 bits.
  EXPECT_EQ(bits, 2u);

  // Three codes of length 1 do not fit.
  const uint8_t over[3] = {1, 1, 1};
  bits = 6;
  EXPECT_EQ(BuildTables(over, 3, 0, bases, extras, table, bits), kTablesOversubscribed);

  FreeTables(table);
  EXPECT_TRUE(table.empty());
  // FreeTables is also called a second time, on the emptied table.
  FreeTables(table);
}

TEST(HuffmanTables, LookupBitsAreClampedToTheCodeLengths) {
  std::vector<uint8_t> distance(30, 5);
  LookupTable table;
  unsigned bits = 9;
  // 30 codes of 5 bits use 30 of 32 slots, so the set is incomplete, and the wished 9 bits are cut
  // to 5, the longest length.
  EXPECT_EQ(BuildTables(distance.data(), 30, 0, std::vector<uint16_t>(30).data(),
                        std::vector<uint8_t>(30).data(), table, bits),
            kTablesIncomplete);
  EXPECT_EQ(bits, 5u);

  const uint8_t long_codes[4] = {3, 3, 2, 1};
  bits = 1;
  // Lengths 3, 3, 2 and 1 fill the code space exactly, and a wished width of 1, below the longest
  // length, is kept.
  EXPECT_EQ(BuildTables(long_codes, 4, 4, nullptr, nullptr, table, bits), kTablesComplete);
  EXPECT_EQ(bits, 1u);
  const uint8_t deep[4] = {3, 3, 3, 3};
  bits = 1;
  // Four 3-bit codes fill half the space; here the width of 1 is raised to 3.
  EXPECT_EQ(BuildTables(deep, 4, 4, nullptr, nullptr, table, bits), kTablesIncomplete);
  EXPECT_EQ(bits, 3u);
}

}  // namespace
