/*
 * Builds the fixed sample inputs for comparing decoders with the reference libraries, plus two
 * helpers the decoder tests call. ReferenceSamples returns its samples in a fixed order from a
 * fixed seed, so tests can pick one by index (the text sample is index 3). DecodeEntry runs a
 * decoder over one whole stream; Flipped returns a copy with one byte changed.
 */
#include "tests/decode/reference_data.h"

#include <random>

namespace test {

std::vector<Sample> ReferenceSamples() {
  std::vector<Sample> samples;
  // A fixed seed gives the same random and text bytes on every run, so a failure repeats.
  std::mt19937 rng(12345);
  samples.push_back({"one byte", {'x'}});
  {
    std::vector<uint8_t> all;
    for (int r = 0; r < 3; ++r) {
      for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
    }
    samples.push_back({"every byte value", all});
  }
  {
    std::vector<uint8_t> random(100000);
    for (uint8_t& b : random) b = static_cast<uint8_t>(rng());
    samples.push_back({"random", random});
  }
  {
    // Words from a small vocabulary: matches at every distance, literals after matches.
    static const char* const kWords[] = {"archive ", "entry ",  "window ",           "the ",
                                         "of ",      "decode ", "\xd0\xb0\xd1\x80 ", "zip\n",
                                         "1999 "};
    std::vector<uint8_t> text;
    // Stops once the size reaches 1,000,000, so the last word can run a few bytes past it.
    while (text.size() < 1000000) {
      const std::string w = kWords[rng() % 9];
      text.insert(text.end(), w.begin(), w.end());
    }
    samples.push_back({"text over several blocks", text});
  }
  {
    // Runs of 1 to 600 equal bytes: the four-byte runs and their counts, long repeats.
    std::vector<uint8_t> runs;
    // Lengths 1 to 600 sum to 180,300 bytes; len * 7 wraps modulo 256 (37 gives 3), and
    // neighbouring runs always differ by 7.
    for (int len = 1; len <= 600; ++len)
      runs.insert(runs.end(), static_cast<size_t>(len), static_cast<uint8_t>(len * 7));
    samples.push_back({"runs of every length", runs});
  }
  samples.push_back({"one long run", std::vector<uint8_t>(1000000, 'a')});
  return samples;
}

Decoded DecodeEntry(void (*decoder)(DecodeContext&), const std::vector<uint8_t>& stream,
                    size_t stated, const Feed& feed) {
  return RunDecoder(decoder, stream, static_cast<int32_t>(stated), nullptr, feed);
}

std::vector<uint8_t> Flipped(std::vector<uint8_t> data, size_t at) {
  // The index wraps: at 300 on 100 bytes changes byte 0; xor with 0x55 always changes the byte.
  data[at % data.size()] ^= 0x55;
  return data;
}

}  // namespace test
