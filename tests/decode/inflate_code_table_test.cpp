#include "decode/inflate_code_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "decode/inflate_tables.h"
#include "tests/decode/deflate_writer.h"

namespace {

using namespace inflate_tables;

struct Decoded {
  uint32_t entry;
  unsigned consumed;  // code bits at both levels, extra bits included
};

uint32_t Low(uint64_t input, unsigned n) {
  return static_cast<uint32_t>(input & ((uint64_t{1} << n) - 1));
}

// Looks a code up the way the decode loops do, on bits that arrive least significant first.
Decoded Walk(const CodeTable& table, uint64_t input) {
  uint32_t e = table.entries[Low(input, table.bits)];
  unsigned consumed = 0;
  if ((e & kCodeLink) != 0) {
    consumed = CodeConsumed(e);
    input >>= consumed;
    e = table.entries[CodeValue(e) + Low(input, CodeLinkWidth(e))];
  }
  return {e, consumed + CodeConsumed(e)};
}

// Every symbol's code decodes to it, with its extra bits, whatever bits follow.
void ExpectEveryCodeDecodes(const std::vector<uint8_t>& lengths, CodeAlphabet alphabet,
                            std::mt19937& rng) {
  auto table = std::make_unique<CodeTable>();
  ASSERT_EQ(BuildCodeTable(lengths.data(), static_cast<unsigned>(lengths.size()), alphabet, *table),
            kTablesComplete);
  const std::vector<uint32_t> codes = test::ReversedCodes(lengths);
  for (uint32_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] == 0) continue;
    const uint64_t tail = static_cast<uint64_t>(rng()) << lengths[i];
    const Decoded d = Walk(*table, codes[i] | tail);
    const uint32_t extra_value = static_cast<uint32_t>(tail >> lengths[i]);
    // The input as the entry's own level sees it: a sub-table's entry comes after the first
    // level's bits.
    const uint64_t level_input = (codes[i] | tail) >> (d.consumed - CodeConsumed(d.entry));
    SCOPED_TRACE("symbol " + std::to_string(i));
    if (alphabet == CodeAlphabet::kCodeLength) {
      EXPECT_EQ(CodeValue(d.entry), i);
      EXPECT_EQ(d.consumed, lengths[i]);
    } else if (alphabet == CodeAlphabet::kDistance ||
               alphabet == CodeAlphabet::kDeflate64Distance) {
      EXPECT_EQ(d.consumed, lengths[i] + kDistanceExtraBits[i]);
      EXPECT_EQ(CodeExtra(d.entry, level_input) - kDistanceBase[i],
                Low(extra_value, kDistanceExtraBits[i]));
    } else if (i < 256) {
      ASSERT_TRUE(IsLiteral(d.entry));
      EXPECT_EQ(LiteralByte(d.entry), i);
      EXPECT_EQ(d.consumed, lengths[i]);
    } else if (i == 256) {
      EXPECT_NE(d.entry & kCodeEndOfBlock, 0u);
      EXPECT_EQ(d.consumed, lengths[i]);
    } else {
      const bool long_length =
          alphabet == CodeAlphabet::kDeflate64LiteralLength && i == kLongLengthSymbol;
      const unsigned extra =
          long_length ? kDeflate64LongLengthExtraBits : kLengthExtraBits[i - kFirstLengthSymbol];
      const unsigned base =
          long_length ? kDeflate64LongLengthBase : kLengthBase[i - kFirstLengthSymbol];
      EXPECT_EQ(d.entry & kCodeSpecial, 0u);
      EXPECT_EQ(d.consumed, lengths[i] + extra);
      EXPECT_EQ(CodeExtra(d.entry, level_input) - base, Low(extra_value, extra));
    }
  }
}

TEST(InflateCodeTable, RandomCompleteCodesDecode) {
  std::mt19937 rng(1951);
  const struct {
    CodeAlphabet alphabet;
    unsigned n, max_length;
  } shapes[] = {{CodeAlphabet::kLiteralLength, 286, 15},
                {CodeAlphabet::kLiteralLength, 286, 9},
                {CodeAlphabet::kDistance, 30, 15},
                {CodeAlphabet::kDistance, 2, 1},
                {CodeAlphabet::kDeflate64LiteralLength, 286, 15},
                {CodeAlphabet::kDeflate64Distance, 32, 15},
                {CodeAlphabet::kCodeLength, 19, 7}};
  for (const auto& shape : shapes) {
    for (int round = 0; round < 30; ++round) {
      ExpectEveryCodeDecodes(test::RandomCompleteLengths(rng, shape.n, shape.max_length),
                             shape.alphabet, rng);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(InflateCodeTable, FirstLevelFollowsTheLongestCodeUpToItsWidth) {
  auto table = std::make_unique<CodeTable>();
  const std::vector<uint8_t> fixed_lit = test::FixedLiteralLengths();
  EXPECT_EQ(BuildCodeTable(fixed_lit.data(), 288, CodeAlphabet::kLiteralLength, *table),
            kTablesComplete);
  EXPECT_EQ(table->bits, 9u);
  std::mt19937 rng(5);
  const auto deep = test::RandomCompleteLengths(rng, 286, 15);
  BuildCodeTable(deep.data(), 286, CodeAlphabet::kLiteralLength, *table);
  EXPECT_EQ(table->bits, kLiteralLengthTableBits);
}

TEST(InflateCodeTable, StatusesOfOddSets) {
  auto table = std::make_unique<CodeTable>();
  auto invalid = [&](uint32_t input) { return (Walk(*table, input).entry & kCodeInvalid) != 0; };

  // No codes at all: every lookup is invalid, with no bits.
  const uint8_t none[3] = {0, 0, 0};
  EXPECT_EQ(BuildCodeTable(none, 3, CodeAlphabet::kDistance, *table), kTablesComplete);
  EXPECT_EQ(table->bits, 0u);
  EXPECT_TRUE(invalid(0));

  // A single code of length 1 is complete enough: bit 0 decodes it, bit 1 is invalid.
  const uint8_t single[3] = {0, 1, 0};
  EXPECT_EQ(BuildCodeTable(single, 3, CodeAlphabet::kDistance, *table), kTablesComplete);
  EXPECT_EQ(table->bits, 1u);
  EXPECT_EQ(CodeValue(table->entries[0]), kDistanceBase[1]);
  EXPECT_TRUE(invalid(1));

  // 30 codes of 5 bits (the fixed distances) leave two invalid.
  const std::vector<uint8_t> fixed_dist = test::FixedDistanceLengths();
  EXPECT_EQ(BuildCodeTable(fixed_dist.data(), 30, CodeAlphabet::kDistance, *table),
            kTablesIncomplete);
  EXPECT_TRUE(invalid(0x0F));  // codes 30 and 31, reversed
  EXPECT_TRUE(invalid(0x1F));
  EXPECT_FALSE(invalid(0x07));
  // In Deflate64 they are 32, complete, and the last two are its longest distances.
  const std::vector<uint8_t> fixed_dist64 = test::FixedDistanceLengths(DeflateFormat::Deflate64);
  EXPECT_EQ(BuildCodeTable(fixed_dist64.data(), 32, CodeAlphabet::kDeflate64Distance, *table),
            kTablesComplete);
  EXPECT_EQ(CodeValue(table->entries[0x0F]), 32769u);
  EXPECT_EQ(CodeValue(table->entries[0x1F]), 49153u);

  // An incomplete set with codes past the first level decodes nothing.
  std::vector<uint8_t> gap(30, 0);
  gap[0] = 1;
  gap[1] = 12;
  EXPECT_EQ(BuildCodeTable(gap.data(), 30, CodeAlphabet::kDistance, *table), kTablesIncomplete);
  EXPECT_TRUE(invalid(0));

  const uint8_t over[3] = {1, 1, 1};
  EXPECT_EQ(BuildCodeTable(over, 3, CodeAlphabet::kDistance, *table), kTablesOversubscribed);
}

}  // namespace
