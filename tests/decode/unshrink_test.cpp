#include <gtest/gtest.h>

#include <string>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/lsb_bit_writer.h"

namespace {

constexpr uint32_t kControl = 256;

std::string Unshrunk(const test::LsbBitWriter& codes, int32_t size = 1000) {
  auto out = test::RunDecoder(Unshrink, codes.Bytes(), size);
  return {out.bytes.begin(), out.bytes.end()};
}

// Writes each code in `codes` with the same width.
test::LsbBitWriter Codes(std::initializer_list<uint32_t> codes, unsigned width = 9) {
  test::LsbBitWriter w;
  for (uint32_t c : codes) w.Put(c, width);
  return w;
}

TEST(Unshrink, SingleCodeIsOneByte) {
  EXPECT_EQ(Unshrunk(Codes({'A'})), "A");
}

TEST(Unshrink, CodeAboutToBeDefinedIsPreviousStringPlusItsFirstByte) {
  // 257 is not yet defined when it arrives (KwKwK): "A" + "AA".
  EXPECT_EQ(Unshrunk(Codes({'A', 'B', 257, 259})), "ABABABA");
  EXPECT_EQ(Unshrunk(Codes({'A', 257})), "AAA");
}

TEST(Unshrink, ControlSubCodes) {
  // Sub-codes other than 1 and 2 are ignored, and decoding goes on with the next code.
  EXPECT_EQ(Unshrunk(Codes({'A', kControl, 0, 'B', kControl, 7, kControl, 3, 'C'})), "ABC");
  // Sub-code 1 widens every code that follows by one bit.
  test::LsbBitWriter wider = Codes({'A', kControl, 1});
  wider.Put('B', 10).Put(257, 10);
  EXPECT_EQ(Unshrunk(wider), "ABAB");
}

TEST(Unshrink, PartialClearFreesLeavesAndReusesTheLowestFreedCode) {
  // Defines 257 "AB", 258 "BC", 259 "CA", 260 "ABD"; only 257 is a prefix of another code.
  // After the clear 257 still decodes, and the next code defined is 258 = "D" + "A".
  const auto codes = Codes({'A', 'B', 'C', 257, 'D', kControl, 2, 257, 258});
  EXPECT_EQ(Unshrunk(codes),
            "ABCABD"
            "AB"
            "DA");
}

TEST(Unshrink, CodeDefinedOnAFreedPrefixReadsThatPrefixAsItIsLater) {
  // 259 "CD" is the previous code when the clear frees it; 258 is then defined as 259 + "E",
  // and 259 is redefined as "EF" before 258 is read: 258 is "EF" + "E", not "CD" + "E".
  const auto codes = Codes({'A', 'B', 'C', 'D', 257, 259, kControl, 2, 'E', 'F', 258});
  EXPECT_EQ(Unshrunk(codes),
            "ABCDABCD"
            "E"
            "F"
            "EFE");
}

TEST(Unshrink, CodeSizeAboveThirteenEndsTheDecode) {
  test::LsbBitWriter w = Codes({'A'});
  for (unsigned width = 9; width <= 13; ++width) w.Put(kControl, width).Put(1, width);
  w.Put('B', 14).Put('C', 14);
  EXPECT_EQ(Unshrunk(w), "A");
}

TEST(Unshrink, UndefinedChainThatNeverReachesAByteEndsTheDecode) {
  // 300 is undefined and becomes the previous code; read again, it refers to itself forever.
  EXPECT_EQ(Unshrunk(Codes({'A', 300, 300, 'B'})), "AAA");
}

TEST(Unshrink, TruncatedCodeIsNotDecoded) {
  auto bytes = Codes({'A', 'B'}).Bytes();  // 18 bits in 3 bytes
  bytes.pop_back();                        // 'B' loses its last two bits
  auto out = test::RunDecoder(Unshrink, bytes, 10);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "A");
}

TEST(Unshrink, EmptyInputWritesNothing) {
  EXPECT_EQ(Unshrunk(test::LsbBitWriter()), "");
}

}  // namespace
