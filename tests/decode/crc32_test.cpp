/*
 * Checks the table-driven CRC-32 against known check values and against byte-at-a-time steps. Crc
 * wraps Update with the usual start from all ones and final inversion, while the other tests
 * compare Update from arbitrary running values with CrcByte at every length and alignment.
 */
#include "decode/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starting from all ones and inverting the result makes the empty string give 0.
uint32_t Crc(const std::string& s) {
  return ~crc32::Update(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Crc32, TableHasTheStandardEntries) {
  EXPECT_EQ(crc32::kTable[0], 0u);
  EXPECT_EQ(crc32::kTable[1], 0x77073096u);
  EXPECT_EQ(crc32::kTable[255], 0x2D02EF8Du);
}

TEST(Crc32, KnownValues) {
  EXPECT_EQ(Crc(""), 0u);
  EXPECT_EQ(Crc("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32, UpdateEqualsByteWiseStepsAtEveryLengthAndAlignment) {
  std::vector<uint8_t> data(64);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t start = 0; start < 8; ++start) {
    for (size_t n = 0; start + n <= data.size(); ++n) {
      // A start value other than all ones shows that Update continues any running CRC, not only a
      // fresh one.
      uint32_t expected = 0x12345678;
      for (size_t i = 0; i < n; ++i) expected = crc32::CrcByte(expected, data[start + i]);
      EXPECT_EQ(crc32::Update(0x12345678, data.data() + start, n), expected) << start << " " << n;
    }
  }
}

TEST(Crc32, LongBuffersGiveWhatByteWiseStepsGive) {
  // Lengths around the folding blocks (64 bytes, then 16) at every alignment.
  std::vector<uint8_t> data(4096 + 64);
  uint32_t seed = 1;
  // The high byte of a linear congruential generator fills the buffer with varied but repeatable
  // bytes.
  for (auto& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  for (size_t n : {63, 64, 65, 79, 80, 127, 128, 129, 143, 191, 192, 255, 1000, 4096}) {
    for (size_t start = 0; start < 16; ++start) {
      // Each length starts from its own value, so a result that ignored the initial value would
      // not match.
      uint32_t expected = 0xFFFFFFFF - static_cast<uint32_t>(n);
      const uint32_t initial = expected;
      for (size_t i = 0; i < n; ++i) expected = crc32::CrcByte(expected, data[start + i]);
      EXPECT_EQ(crc32::Update(initial, data.data() + start, n), expected) << start << " " << n;
    }
  }
}

}  // namespace
