// LZMA (method 14) against Debian's liblzma: streams with and without an end marker, every
// kind of properties, a window smaller than the data, pieces of any size; damaged data ends
// the decode quietly.
#include <gtest/gtest.h>
#include <lzma.h>

#include <cstring>
#include <vector>

#include "decode/decoders.h"
#include "tests/decode/reference_data.h"

namespace {

struct Options {
  const char* name;
  uint32_t preset;
  uint32_t lc = LZMA_LC_DEFAULT;
  uint32_t lp = LZMA_LP_DEFAULT;
  uint32_t pb = LZMA_PB_DEFAULT;
  uint32_t dictionary = 0;  // 0: the preset's
};

// The zip form: 2 bytes of version, the properties' size, the 5 properties, the stream.
// liblzma's .lzma form has the properties and an 8-byte size before the stream; with an
// unknown size it ends the stream with the marker.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, const Options& o) {
  lzma_options_lzma opt;
  EXPECT_FALSE(lzma_lzma_preset(&opt, o.preset));
  opt.lc = o.lc;
  opt.lp = o.lp;
  opt.pb = o.pb;
  if (o.dictionary != 0) opt.dict_size = o.dictionary;
  lzma_stream s = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_alone_encoder(&s, &opt), LZMA_OK);
  std::vector<uint8_t> out(data.size() + data.size() / 2 + 1024);
  s.next_in = data.data();
  s.avail_in = data.size();
  s.next_out = out.data();
  s.avail_out = out.size();
  EXPECT_EQ(lzma_code(&s, LZMA_FINISH), LZMA_STREAM_END);
  out.resize(out.size() - s.avail_out);
  lzma_end(&s);
  std::vector<uint8_t> zip(4 + out.size() - 8);
  const uint8_t version_and_size[4] = {9, 20, 5, 0};
  std::memcpy(zip.data(), version_and_size, 4);
  std::memcpy(zip.data() + 4, out.data(), 5);
  std::memcpy(zip.data() + 9, out.data() + 13, out.size() - 13);
  return zip;
}

test::Decoded Decode(const std::vector<uint8_t>& stream, size_t stated,
                     const test::Feed& feed = {}) {
  return test::DecodeEntry(Unlzma, stream, stated, feed);
}

TEST(Unlzma, DecodesWhatTheReferenceLibraryCompresses) {
  const Options kOptions[] = {
      {"preset 6", 6},
      {"preset 0", 0},
      {"lc 0, lp 2, pb 0", 1, 0, 2, 0},
      {"lc 4, lp 0, pb 4", 1, 4, 0, 4},
      {"lc 0, lp 4, pb 2, window of 4 KiB", 1, 0, 4, 2, 4096},
      {"window of 64 KiB", 1, 3, 0, 2, 65536},
  };
  for (const test::Sample& sample : test::ReferenceSamples()) {
    for (const Options& o : kOptions) {
      SCOPED_TRACE(sample.name + ", " + o.name);
      const std::vector<uint8_t> stream = Compress(sample.bytes, o);
      const test::Decoded whole = Decode(stream, sample.bytes.size());
      EXPECT_TRUE(whole.bytes == sample.bytes);
      EXPECT_FALSE(whole.bigger_than);
      if (&o == kOptions) {
        const test::Decoded pieces = Decode(stream, sample.bytes.size(), {.piece = 5});
        EXPECT_TRUE(pieces.bytes == sample.bytes);
      }
    }
  }
}

// The end marker stops the decode when it comes before the stated size; without it the size
// does.
TEST(Unlzma, EndsAtTheMarkerOrAtTheSize) {
  const std::vector<uint8_t> data(50000, 'q');
  std::vector<uint8_t> stream = Compress(data, {"preset 6", 6});
  EXPECT_TRUE(Decode(stream, data.size()).bytes == data);
  EXPECT_EQ(Decode(stream, data.size() + 100).bytes.size(), data.size());
  const test::Decoded shorter = Decode(stream, 1000);
  EXPECT_EQ(shorter.bytes.size(), 1000u);
  EXPECT_FALSE(shorter.bigger_than);
  EXPECT_TRUE(Decode(stream, 0).bytes.empty());
}

TEST(Unlzma, RefusesHeadersThatAreNotLzma) {
  const std::vector<uint8_t> data(1000, 'q');
  const std::vector<uint8_t> good = Compress(data, {"preset 6", 6});
  std::vector<uint8_t> wrong_size = good;
  wrong_size[2] = 6;
  std::vector<uint8_t> wrong_properties = good;
  wrong_properties[4] = 225;
  std::vector<uint8_t> wrong_first_byte = good;
  wrong_first_byte[9] = 1;
  for (const auto& stream : {wrong_size, wrong_properties, wrong_first_byte}) {
    EXPECT_TRUE(Decode(stream, data.size()).bytes.empty());
  }
}

TEST(Unlzma, DamagedStreamsEndTheDecode) {
  const test::Sample text = test::ReferenceSamples()[3];
  const std::vector<uint8_t> stream = Compress(text.bytes, {"preset 1", 1});
  for (size_t at : {10u, 11u, 14u, 40u, 300u, 5000u, 60000u}) {
    SCOPED_TRACE("byte " + std::to_string(at));
    const test::Decoded d = Decode(test::Flipped(stream, at), text.bytes.size());
    EXPECT_FALSE(d.bytes == text.bytes);
    EXPECT_LE(d.bytes.size(), text.bytes.size());
  }
  for (size_t keep : {0u, 9u, 12u, 100u, 20000u}) {
    SCOPED_TRACE("cut to " + std::to_string(keep));
    const std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<long>(keep));
    EXPECT_FALSE(Decode(cut, text.bytes.size()).bytes == text.bytes);
  }
}

}  // namespace
