// Methods 2 to 5, Reduced with compression factor 1 to 4 (PKWARE APPNOTE section 5.2):
// each byte is coded against the follower set of the byte decoded before it, and the byte
// stream so produced is a DLE-escaped LZ77 expansion over a 16384-byte window.
#include <array>

#include "decode/bit_reader.h"
#include "decode/decoders.h"
#include "decode/sliding_window.h"

namespace {

constexpr uint32_t kWindowSize = 16384;
constexpr uint32_t kFollowersOffset = 16384;  // 256 sets of kSetCapacity bytes in SlideBuffer
constexpr uint32_t kSetCapacity = 64;
constexpr uint8_t kDle = 144;
constexpr uint32_t kMinMatch = 3;

struct Factor {
  uint8_t length_mask;
  uint8_t distance_shift;
  uint8_t distance_mask;
};
// Indexed by the compression factor (APPNOTE 5.2.5).
constexpr Factor kFactors[5] = {
    {0, 0, 0}, {0x7F, 7, 0x01}, {0x3F, 6, 0x03}, {0x1F, 5, 0x07}, {0x0F, 4, 0x0F}};

// Bits of a follower index for a set of n bytes: 8 for an empty set (never used for an
// index), 1 for one byte, ceil(log2 n) above. Sets hold at most 63 bytes (a 6-bit length).
constexpr std::array<uint8_t, kSetCapacity> kIndexWidth = [] {
  std::array<uint8_t, kSetCapacity> t{};
  t[0] = 8;
  for (uint32_t n = 1; n < kSetCapacity; ++n) {
    uint8_t bits = 1;
    while ((1u << bits) < n) ++bits;
    t[n] = bits;
  }
  return t;
}();

// The most bits one byte takes: the flag and 8 raw bits.
constexpr int kByteBits = 1 + 8;

class FollowerSets {
 public:
  FollowerSets(DecodeContext& ctx, BitReader& in)
      : in_(in), sets_(ctx.SlideBuffer.get() + kFollowersOffset) {}

  // LoadFollowers: the sets are stored from byte 255 down to byte 0.
  void Load() {
    for (int x = 255; x >= 0; --x) {
      in_.Refill(6);
      const auto n = static_cast<uint8_t>(in_.Take(6));
      lengths_[x] = n;
      for (uint32_t i = 0; i < n; ++i) {
        in_.Refill(8);
        sets_[x * kSetCapacity + i] = static_cast<uint8_t>(in_.Take(8));
      }
    }
  }

  // The next byte, coded in the context of the byte before it.
  uint8_t Next(uint8_t previous) {
    in_.Refill(kByteBits);
    const uint8_t n = lengths_[previous];
    if (n == 0) return static_cast<uint8_t>(in_.Take(8));
    if (in_.Take(1) != 0) return static_cast<uint8_t>(in_.Take(8));
    // An index past the set's length (damaged data) still lies inside the set's 64 bytes.
    return sets_[previous * kSetCapacity + in_.Take(kIndexWidth[n])];
  }

 private:
  BitReader& in_;
  uint8_t* sets_;
  std::array<uint8_t, 256> lengths_{};
};

}  // namespace

void Unreduce(DecodeContext& ctx, int factor) {
  const Factor& f = kFactors[factor];
  BitReader in(ctx);
  FollowerSets followers(ctx, in);
  followers.Load();
  SlidingWindow window(ctx, kWindowSize);

  uint8_t previous = 0;
  int state = 0;
  uint8_t v = 0;
  uint32_t length = 0;
  int64_t remaining = ctx.UncompressedSize;
  // Input that runs out before the output is complete means damaged data: the decode ends
  // there instead of padding the entry with bytes decoded from no input.
  while (remaining > 0) {
    const uint8_t c = followers.Next(previous);
    if (in.Overrun()) break;
    previous = c;
    switch (state) {
      case 0:
        if (c != kDle) {
          window.Put(c);
          --remaining;
        } else {
          state = 1;
        }
        break;
      case 1:
        if (c == 0) {
          window.Put(kDle);
          --remaining;
          state = 0;
        } else {
          v = c;
          length = v & f.length_mask;
          state = length == f.length_mask ? 2 : 3;
        }
        break;
      case 2:
        length += c;
        state = 3;
        break;
      default: {
        const uint32_t n = length + kMinMatch;
        const uint32_t distance = ((v >> f.distance_shift) & f.distance_mask) * 256u + c + 1;
        remaining -= n;
        window.CopyMatch(window.Pos() - distance, n);
        state = 0;
        break;
      }
    }
  }
  window.Flush();
  ctx.FlushOutput();
}
