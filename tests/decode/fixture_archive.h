// A small test-only reader of the fixture archives: the central directory, each entry's data
// (decrypted when a password is given) and the rows of MANIFEST.tsv. It trusts the archives.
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

struct ManifestRow {
  std::string archive;
  std::string name;
  uint16_t method = 0;
  std::string password;  // empty for none
  uint32_t uncompressed_size = 0;
  uint32_t crc = 0;
  std::string expected;
};

// The fixture folder, or "" when it is absent.
std::string FixturesDir();

std::vector<ManifestRow> ReadManifest();

// The entry called `name` in the archive `archive` of the fixture folder.
FixtureEntry ReadFixtureEntry(const std::string& archive, const std::string& name,
                              const std::string& password);

}  // namespace test
