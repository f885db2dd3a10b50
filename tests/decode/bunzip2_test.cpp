// bzip2 (method 12) against Debian's libbz2: what it compresses we decode byte for byte, at
// every block size, in pieces of any size, and damaged data ends the decode quietly.
#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "decode/decoders.h"
#include "tests/decode/reference_data.h"

namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int level) {
  auto size = static_cast<unsigned>(data.size() + data.size() / 100 + 600);
  std::vector<uint8_t> out(size);
  std::vector<uint8_t> in = data;  // the library's input is not const, nor may it be null
  in.reserve(1);
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                     reinterpret_cast<char*>(in.data()),
                                     static_cast<unsigned>(in.size()), level, 0, 0),
            BZ_OK);
  out.resize(size);
  return out;
}

test::Decoded Decode(const std::vector<uint8_t>& stream, size_t stated,
                     const test::Feed& feed = {}) {
  return test::DecodeEntry(Bunzip2, stream, stated, feed);
}

TEST(Bunzip2, DecodesWhatTheReferenceLibraryCompresses) {
  for (const test::Sample& sample : test::ReferenceSamples()) {
    for (int level : {1, 9}) {
      SCOPED_TRACE(sample.name + ", level " + std::to_string(level));
      const std::vector<uint8_t> stream = Compress(sample.bytes, level);
      const test::Decoded whole = Decode(stream, sample.bytes.size());
      EXPECT_TRUE(whole.bytes == sample.bytes);
      EXPECT_FALSE(whole.bigger_than);
      const test::Decoded pieces = Decode(stream, sample.bytes.size(), {.piece = 7});
      EXPECT_TRUE(pieces.bytes == sample.bytes);
    }
  }
}

TEST(Bunzip2, DecodesEmptyAndConcatenatedStreams) {
  EXPECT_TRUE(Decode(Compress({}, 9), 0).bytes.empty());
  const std::vector<uint8_t> a(70000, 'a');
  std::vector<uint8_t> b(5000);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * i);
  std::vector<uint8_t> stream = Compress(a, 1);
  const std::vector<uint8_t> second = Compress(b, 9);
  stream.insert(stream.end(), second.begin(), second.end());
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());
  EXPECT_TRUE(Decode(stream, both.size()).bytes == both);
}

TEST(Bunzip2, WritesNothingBeyondTheStatedSize) {
  const std::vector<uint8_t> data(100000, 'z');
  const test::Decoded d = Decode(Compress(data, 9), 40000);
  EXPECT_TRUE(d.bigger_than);
  EXPECT_LE(d.bytes.size(), 40000u);
}

TEST(Bunzip2, NeverTakesBytesBeyondTheEntry) {
  const test::Sample text = test::ReferenceSamples()[3];
  std::vector<uint8_t> stream = Compress(text.bytes, 9);
  const auto size = static_cast<int32_t>(stream.size());
  stream.insert(stream.end(), 100, 0xFF);
  const test::Decoded d = Decode(stream, text.bytes.size(), {.compressed_size = size});
  EXPECT_TRUE(d.bytes == text.bytes);
}

// Damaged data: every decode ends, within the stated size, and never matches by chance.
TEST(Bunzip2, DamagedStreamsEndTheDecode) {
  const test::Sample text = test::ReferenceSamples()[3];
  const std::vector<uint8_t> stream = Compress(text.bytes, 2);
  // (Bytes 10 to 13 are the block's CRC, which the entry's CRC-32 stands in for.)
  for (size_t at : {0u, 3u, 4u, 14u, 40u, 300u, 5000u, 60000u}) {
    SCOPED_TRACE("byte " + std::to_string(at));
    const test::Decoded d = Decode(test::Flipped(stream, at), text.bytes.size());
    EXPECT_FALSE(d.bytes == text.bytes);
    EXPECT_LE(d.bytes.size(), text.bytes.size());
  }
  for (size_t keep : {0u, 5u, 12u, 100u, 20000u}) {
    SCOPED_TRACE("cut to " + std::to_string(keep));
    const std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<long>(keep));
    EXPECT_LT(Decode(cut, text.bytes.size()).bytes.size(), text.bytes.size());
  }
}

}  // namespace
