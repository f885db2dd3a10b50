#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/lsb_bit_writer.h"

namespace {

constexpr uint8_t kDle = 144;

using FollowerSets = std::map<uint8_t, std::vector<uint8_t>>;

// A reduced stream: the follower sets (all empty unless given), then bytes coded raw.
class ReducedStream {
 public:
  explicit ReducedStream(const FollowerSets& sets = {}) : sets_(sets) {
    for (int x = 255; x >= 0; --x) {
      auto it = sets_.find(static_cast<uint8_t>(x));
      const auto n = it == sets_.end() ? 0u : static_cast<uint32_t>(it->second.size());
      w_.Put(n, 6);
      if (n > 0) {
        for (uint8_t b : it->second) w_.Byte(b);
      }
    }
  }
  // Codes b in the context of the byte before it: raw when that byte has no followers.
  ReducedStream& Raw(uint8_t b) {
    if (sets_.count(previous_) > 0) w_.Put(1, 1);
    w_.Byte(b);
    previous_ = b;
    return *this;
  }
  // Codes b as follower `index` of the byte before it (a set of one byte has 1-bit indices).
  ReducedStream& Follower(uint8_t index, unsigned bits) {
    w_.Put(0, 1).Put(index, bits);
    previous_ = sets_.at(previous_).at(index);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return w_.Bytes(); }

 private:
  FollowerSets sets_;
  test::LsbBitWriter w_;
  uint8_t previous_ = 0;
};

std::vector<uint8_t> Unreduced(const ReducedStream& s, int factor, int32_t size,
                               DecodeContext* ctx = nullptr) {
  return test::RunDecoder([factor](DecodeContext& c) { Unreduce(c, factor); }, s.Bytes(), size, ctx)
      .bytes;
}

TEST(Unreduce, DleFollowedByZeroIsOneDle) {
  ReducedStream s;
  s.Raw('A').Raw(kDle).Raw(0).Raw('B');
  EXPECT_EQ(Unreduced(s, 4, 3), (std::vector<uint8_t>{'A', kDle, 'B'}));
}

// Literals 1..140 repeated (never DLE), then one match, for every factor.
TEST(Unreduce, MatchLengthAndDistanceByFactor) {
  struct Case {
    int factor;
    uint8_t v;
    int extra_length;  // the byte after V when its length bits are all set; -1 for none
    uint32_t length;
    uint32_t distance;
  };
  // distance = (high bits of V) * 256 + distance byte (0x10) + 1
  const Case cases[] = {
      {1, 0x85, -1, 5 + 3, 1 * 256 + 0x11},
      {1, 0xFF, 9, 127 + 9 + 3, 1 * 256 + 0x11},  // Len 127 = the mask: one more length byte
      {1, 0x7F, 0, 127 + 3, 0 * 256 + 0x11},
      {2, 0xC5, -1, 5 + 3, 3 * 256 + 0x11},
      {2, 0x3F, 200, 63 + 200 + 3, 0x11},
      {3, 0xE5, -1, 5 + 3, 7 * 256 + 0x11},
      {4, 0xF5, -1, 5 + 3, 15 * 256 + 0x11},
      {4, 0x0F, 255, 15 + 255 + 3, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor << " V " << int(c.v));
    ReducedStream s;
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4000; ++i) {
      expected.push_back(static_cast<uint8_t>(1 + i % 140));
      s.Raw(expected.back());
    }
    s.Raw(kDle).Raw(c.v);
    if (c.extra_length >= 0) s.Raw(static_cast<uint8_t>(c.extra_length));
    s.Raw(0x10);
    for (uint32_t i = 0; i < c.length; ++i)
      expected.push_back(expected[expected.size() - c.distance]);
    EXPECT_EQ(Unreduced(s, c.factor, static_cast<int32_t>(expected.size())), expected);
  }
}

TEST(Unreduce, ContextIsThePreviousDecodedByteAndEarlyMatchesYieldZeros) {
  // The distance byte 'x' is never output, yet it selects the follower set of what follows.
  ReducedStream s(FollowerSets{{'x', {'y'}}});
  s.Raw('a').Raw('b').Raw(kDle).Raw(0x01).Raw('x').Follower(0, 1);
  DecodeContext ctx;
  std::fill_n(ctx.SlideBuffer.get(), DecodeContext::kSlideSize, uint8_t{0xEE});
  // The match (length 4, distance 121) reaches before the entry's first byte.
  EXPECT_EQ(Unreduced(s, 1, 7, &ctx), (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 0, 'y'}));
}

TEST(Unreduce, InputRunningOutEndsTheDecode) {
  ReducedStream s;
  s.Raw('A').Raw('B');
  const auto out = test::RunDecoder([](DecodeContext& c) { Unreduce(c, 1); }, s.Bytes(), 1000);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "AB");
}

}  // namespace
