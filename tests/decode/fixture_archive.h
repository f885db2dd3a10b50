// A small test-only reader of one entry's raw data in a fixture archive (decrypted when a
// password is given), for running decoders on memory. It trusts the archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct FixtureEntry {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t uncompressed_size = 0;
  std::vector<uint8_t> data;  // compressed bytes after any encryption header, decrypted
};

// The entry called `name` in the fixture archive `archive`.
FixtureEntry ReadFixtureEntry(const std::string& archive, const std::string& name,
                              const std::string& password);

}  // namespace test
