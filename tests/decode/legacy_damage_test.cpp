// Damaged shrunk, reduced and imploded streams never crash, hang or write more than the
// entry's size, and end in a rejected entry: truncated, random after a valid start, and
// with every byte of a small stream flipped in turn.
#include <gtest/gtest.h>

#include <random>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/fixture_archive.h"
#include "tests/support/fixtures.h"

namespace {

const char* const kArchives[] = {
    "m01-shrink-hwzip.zip",          "m02-reduce1-hwzip.zip",       "m03-reduce2-hwzip.zip",
    "m04-reduce3-hwzip.zip",         "m05-reduce4-hwzip.zip",       "m06-implode4k-lit-hwzip.zip",
    "m06-implode4k-nolit-hwzip.zip", "m06-implode8k-lit-hwzip.zip", "m06-implode8k-nolit-hwzip.zip",
};

// Picks the decoder from the entry's method: 1 unshrinks, 2 to 5 unreduce with factor method − 1
// (so 2 gives 1), and any higher method explodes with the entry's flags. The stated uncompressed
// size bounds what the harness accepts.
test::Decoded Decode(const test::FixtureEntry& e, const std::vector<uint8_t>& data) {
  return test::RunDecoder(
      [&e](DecodeContext& c) {
        if (e.method == 1) {
          Unshrink(c);
        } else if (e.method <= 5) {
          Unreduce(c, e.method - 1);
        } else {
          Explode(c, e.flags, c.CompressedLeft);
        }
      },
      data, static_cast<int32_t>(e.uncompressed_size));
}

// The CRC verdict rejects the output, unless the damage left it exactly as it was.
void ExpectRejectedOrUnchanged(const test::FixtureEntry& e, const test::Decoded& out,
                               const test::Decoded& good) {
  ASSERT_LE(out.bytes.size(), e.uncompressed_size);
  // Only a full-size output whose CRC matches counts as accepted. It must then equal the undamaged
  // decode byte for byte, so a flip that slips past the CRC passes only if it changed nothing.
  if (out.crc == e.crc && out.bytes.size() == e.uncompressed_size) {
    EXPECT_EQ(out.bytes, good.bytes);
  }
}

class LegacyDamage : public testing::TestWithParam<const char*> {};

TEST_P(LegacyDamage, TruncatedStreamIsRejected) {
  const auto e = test::ReadFixtureEntry(GetParam(), "docs/read me.txt", "");
  // The step is size / 16 + 1, so there are about 17 cuts and the step is never 0. With 100 bytes
  // the step is 7, giving cuts 0, 7, … 98. Cut 0 feeds empty input.
  for (size_t cut = 0; cut < e.data.size(); cut += e.data.size() / 16 + 1) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    const auto out = Decode(e, {e.data.begin(), e.data.begin() + static_cast<long>(cut)});
    EXPECT_LE(out.bytes.size(), e.uncompressed_size);
    EXPECT_NE(out.crc, e.crc);
  }
}

TEST_P(LegacyDamage, RandomBytesAfterAValidStartAreRejected) {
  const auto e = test::ReadFixtureEntry(GetParam(), "docs/read me.txt", "");
  std::mt19937 random(12345);
  for (const size_t keep : {size_t{2}, size_t{300}, e.data.size() / 2}) {
    SCOPED_TRACE(testing::Message() << "random after " << keep);
    auto data = e.data;
    // Every byte from keep onward is overwritten. When the data is no longer than keep, nothing
    // changes.
    for (size_t i = keep; i < data.size(); ++i) data[i] = static_cast<uint8_t>(random());
    const auto out = Decode(e, data);
    EXPECT_LE(out.bytes.size(), e.uncompressed_size);
    EXPECT_NE(out.crc, e.crc);
  }
}

TEST_P(LegacyDamage, EveryByteFlippedIsRejectedOrHarmless) {
  const auto e = test::ReadFixtureEntry(GetParam(), "data/abc-90k.txt", "");
  const auto good = Decode(e, e.data);
  // The undamaged decode must pass first, since every flipped result is compared against it.
  ASSERT_EQ(good.crc, e.crc);
  for (size_t i = 0; i < e.data.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "byte " << i);
    auto data = e.data;
    // XOR with 0xFF inverts all eight bits of one byte per run.
    data[i] ^= 0xFF;
    ExpectRejectedOrUnchanged(e, Decode(e, data), good);
  }
}

// "m01-shrink-hwzip.zip" -> "m01_shrink".
std::string ParamName(const testing::TestParamInfo<const char*>& param) {
  std::string name = param.param;
  // If "-hwzip" is absent, find returns npos and the whole name is kept.
  name = name.substr(0, name.find("-hwzip"));
  // Test parameter names may hold only letters, digits and underscores.
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Methods, LegacyDamage, testing::ValuesIn(kArchives), ParamName);

}  // namespace
