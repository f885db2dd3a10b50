// Data for comparing decoders with the reference libraries: random, text-like, runs of every
// length around the limits of the run-length stages, and every byte value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Sample {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<Sample> ReferenceSamples();

// `data` with the byte at `at` (modulo its size) changed.
std::vector<uint8_t> Flipped(std::vector<uint8_t> data, size_t at);

}  // namespace test
