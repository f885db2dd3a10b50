/*
 * Tests the Explode decoder on imploded streams (APPNOTE 5.3) written by hand. Describe and Codes
 * produce the tree descriptions and their codes. ImplodedStream writes literals and matches over
 * uniform trees, in the bit order and inversion that Explode reads, and Exploded runs the result
 * through the decode harness. The tests cover long length codes, the largest distance of each
 * dictionary, matches reaching before the entry's start, and bad tree descriptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/lsb_bit_writer.h"

namespace {

// Flag bits passed to Explode. The 8K dictionary uses 7 raw low distance bits instead of 6. The
// literal tree also raises the shortest match from 2 to 3.
constexpr uint16_t k8K = 0x02;
constexpr uint16_t kLiteralTree = 0x04;

// A tree description (APPNOTE 5.3.4): a byte count - 1, then bytes of (codes - 1) << 4 |
// (length - 1), at most 16 codes of one length per byte.
std::vector<uint8_t> Describe(const std::vector<uint8_t>& lengths) {
  std::vector<uint8_t> runs;
  for (size_t i = 0; i < lengths.size();) {
    // Runs are capped at 16 equal lengths per byte: 256 lengths of 8 give 16 bytes of 0xF7 behind
    // a count byte of 15.
    size_t n = 1;
    while (n < 16 && i + n < lengths.size() && lengths[i + n] == lengths[i]) ++n;
    runs.push_back(static_cast<uint8_t>((n - 1) << 4 | (lengths[i] - 1)));
    i += n;
  }
  // The count byte goes first and holds the number of run bytes less one.
  runs.insert(runs.begin(), static_cast<uint8_t>(runs.size() - 1));
  return runs;
}

// Canonical codes of the lengths (RFC 1951 section 3.2.2), most significant bit first.
std::vector<uint32_t> Codes(const std::vector<uint8_t>& lengths) {
  std::array<uint32_t, 18> count{}, next{};
  for (uint8_t l : lengths) ++count[l];
  count[0] = 0;
  // next[1] starts at 0, and each length's first code follows the shorter lengths' codes, doubled;
  // 64 lengths of 6 get codes 0 to 63.
  for (int l = 1; l <= 16; ++l) next[l + 1] = (next[l] + count[l]) << 1;
  std::vector<uint32_t> codes;
  for (uint8_t l : lengths) codes.push_back(next[l]++);
  return codes;
}

// An imploded stream over uniform trees: 256 literals of 8 bits, 64 lengths and 64 distances
// of 6 bits.
class ImplodedStream {
 public:
  explicit ImplodedStream(uint16_t flags)
      : flags_(flags), literals_(256, 8), lengths_(64, 6), distances_(64, 6) {}

  ImplodedStream& Literal(uint8_t c) {
    // A 1 flag bit marks a literal; without a literal tree, the literal follows as a plain byte.
    bits_.Put(1, 1);
    if (flags_ & kLiteralTree) {
      Code(literals_, c);
    } else {
      bits_.Byte(c);
    }
    return *this;
  }
  ImplodedStream& Match(uint32_t distance, uint32_t length) {
    const unsigned low_bits = (flags_ & k8K) ? 7 : 6;
    // A 0 flag bit comes first, then the low 6 or 7 bits of distance - 1 raw, and the rest goes
    // through the distance tree. With 8K, distance 8192 gives 127 raw and code 63.
    bits_.Put(0, 1).Put((distance - 1) & ((1u << low_bits) - 1), low_bits);
    Code(distances_, (distance - 1) >> low_bits);
    // Length code 63 is followed by a whole byte. With a literal tree, length 321 gives 318, so
    // code 63 and byte 255, while 66 gives byte 0.
    const uint32_t code = std::min(length - MinMatch(), 63u);
    Code(lengths_, code);
    if (code == 63) bits_.Byte(static_cast<uint8_t>(length - MinMatch() - 63));
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    // The tree descriptions come first, the literal one only when that tree is in use, then
    // lengths and distances, and then the coded data.
    if (flags_ & kLiteralTree) Append(out, Describe(literals_));
    Append(out, Describe(lengths_));
    Append(out, Describe(distances_));
    Append(out, bits_.Bytes());
    return out;
  }

 private:
  uint32_t MinMatch() const { return (flags_ & kLiteralTree) ? 3 : 2; }
  // The code goes out bit-inverted, its first bit first.
  void Code(const std::vector<uint8_t>& lengths, uint32_t symbol) {
    const uint32_t code = Codes(lengths)[symbol];
    // Bits go out from the most significant down, each one inverted, so code 0 of length 6 is sent
    // as six 1 bits.
    for (int i = lengths[symbol] - 1; i >= 0; --i) bits_.Put(((code >> i) & 1) ^ 1, 1);
  }
  static void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
  }

  uint16_t flags_;
  std::vector<uint8_t> literals_, lengths_, distances_;
  test::LsbBitWriter bits_;
};

test::Decoded Exploded(const std::vector<uint8_t>& data, uint16_t flags, int32_t size,
                       DecodeContext* ctx = nullptr) {
  return test::RunDecoder([flags](DecodeContext& c) { Explode(c, flags, c.CompressedLeft); }, data,
                          size, ctx);
}

TEST(Explode, LengthCode63ReadsEightMoreBits) {
  struct Case {
    uint16_t flags;
    uint32_t length;
  };
  // 66 to 321 with a literal tree, 65 to 320 without.
  for (const Case c : {Case{kLiteralTree, 66}, Case{kLiteralTree, 321}, Case{0, 65}, Case{0, 320},
                       Case{k8K | kLiteralTree, 300}}) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " length " << c.length);
    ImplodedStream s(c.flags);
    s.Literal('A').Match(1, c.length);
    // One literal plus the match.
    const auto size = static_cast<int32_t>(c.length + 1);
    EXPECT_EQ(Exploded(s.Bytes(), c.flags, size).bytes, std::vector<uint8_t>(size, 'A'));
  }
}

TEST(Explode, LargestDistanceOfEachDictionary) {
  for (const uint16_t flags : {uint16_t{0}, k8K, kLiteralTree, uint16_t{k8K | kLiteralTree}}) {
    SCOPED_TRACE(testing::Message() << "flags " << flags);
    // The largest distance uses the top distance code: 4096 - 1 and 8192 - 1 both leave a high
    // part of 63.
    const uint32_t largest = (flags & k8K) ? 8192 : 4096;
    ImplodedStream s(flags);
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < largest; ++i) {
      // i * 7 % 251 keeps nearby bytes different, so a copy from the wrong distance would show.
      expected.push_back(static_cast<uint8_t>(i * 7 % 251));
      s.Literal(expected.back());
    }
    s.Match(largest, 10);
    // The match reaches back to the first literal and copies the 10 bytes from there.
    for (int i = 0; i < 10; ++i) expected.push_back(expected[expected.size() - largest]);
    EXPECT_EQ(Exploded(s.Bytes(), flags, static_cast<int32_t>(expected.size())).bytes, expected);
  }
}

TEST(Explode, MatchBeforeTheEntrysStartYieldsZeros) {
  DecodeContext ctx;
  // The slide buffer is filled with 0xEE first. Output of zeros then shows that the bytes before
  // the entry are taken as 0, not as what the buffer held.
  std::fill_n(ctx.SlideBuffer.get(), DecodeContext::kSlideSize, uint8_t{0xEE});
  ImplodedStream s(k8K | kLiteralTree);
  // At output position 1, the match at 8192 starts 8191 bytes before the entry's start, and all 4
  // of its bytes lie there.
  s.Literal('A').Match(8192, 4).Literal('B');
  EXPECT_EQ(Exploded(s.Bytes(), k8K | kLiteralTree, 6, &ctx).bytes,
            (std::vector<uint8_t>{'A', 0, 0, 0, 0, 'B'}));
}

TEST(Explode, BadTreeDescriptionEndsTheEntryBeforeAnyOutput) {
  const std::vector<uint8_t> literals(256, 8), lengths(64, 6);
  // The data after the trees: a run of literal bits, whatever the trees would make of it.
  const std::vector<uint8_t> data(64, 0xFF);
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> trees;
  };
  // The first two cases misstate the symbol counts; 64 lengths of 7 fill only half the code space,
  // and 64 of 5 would need twice of it.
  const Case cases[] = {
      {"one literal length short", {std::vector<uint8_t>(255, 8), lengths, lengths}},
      {"one length too many", {literals, std::vector<uint8_t>(65, 6), lengths}},
      {"incomplete distance tree", {literals, lengths, std::vector<uint8_t>(64, 7)}},
      {"over-subscribed length tree", {literals, std::vector<uint8_t>(64, 5), lengths}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> stream;
    for (const auto& tree : c.trees) {
      const auto d = Describe(tree);
      stream.insert(stream.end(), d.begin(), d.end());
    }
    stream.insert(stream.end(), data.begin(), data.end());
    // A size of 100 does not itself limit the output, so empty bytes mean the bad tree stopped the
    // entry.
    const auto out = Exploded(stream, kLiteralTree, 100);
    EXPECT_TRUE(out.bytes.empty());
  }
}

}  // namespace
