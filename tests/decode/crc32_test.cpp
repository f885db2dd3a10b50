#include "decode/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
