// Data for comparing decoders with the reference libraries: random, text-like, runs of every
// length around the limits of the run-length stages, and every byte value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/decode/decode_harness.h"

namespace test {

struct Sample {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<Sample> ReferenceSamples();

// One whole entry of `stated` bytes through `decoder`.
Decoded DecodeEntry(void (*decoder)(DecodeContext&), const std::vector<uint8_t>& stream,
                    size_t stated, const Feed& feed = {});

// `data` with the byte at `at` (modulo its size) changed.
std::vector<uint8_t> Flipped(std::vector<uint8_t> data, size_t at);

}  // namespace test
