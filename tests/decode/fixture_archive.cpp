/*
 * Pulls one entry's compressed bytes out of a fixture zip. It finds the end of central directory
 * record and walks the central headers for the name. There it reads flags, method, CRC and sizes,
 * then follows the local header to the data, which it decrypts with ZipCrypto when flag bit 0 is
 * set.
 */
#include "tests/decode/fixture_archive.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "decode/zip_crypto.h"
#include "tests/support/fixtures.h"

namespace test {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  // Little-endian, and read through at(), so reading past the file throws std::out_of_range.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
  return v;
}

}  // namespace

FixtureEntry ReadFixtureEntry(const std::string& archive, const std::string& name,
                              const std::string& password) {
  const auto zip = ReadFile(FixturePath(archive));
  // The record is at least 22 bytes long; scanning back from there skips any archive comment.
  size_t end = zip.size() - 22;
  while (Le(zip, end, 4) != 0x06054b50) --end;  // end of central directory (APPNOTE 4.3.16)
  size_t at = Le(zip, end + 16, 4);
  for (uint32_t i = Le(zip, end + 10, 2); i > 0; --i) {  // central headers (APPNOTE 4.3.12)
    const uint32_t name_len = Le(zip, at + 28, 2);
    const std::string entry_name(zip.begin() + at + 46, zip.begin() + at + 46 + name_len);
    if (entry_name == name) {
      FixtureEntry e;
      e.name = name;
      e.flags = static_cast<uint16_t>(Le(zip, at + 8, 2));
      e.method = static_cast<uint16_t>(Le(zip, at + 10, 2));
      e.crc = Le(zip, at + 16, 4);
      e.uncompressed_size = Le(zip, at + 24, 4);
      const uint32_t local = Le(zip, at + 42, 4);  // local header (APPNOTE 4.3.7)
      // The data starts after the local header's 30 fixed bytes plus its own name and extra field,
      // whose lengths can differ from the central header's.
      size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
      size_t size = Le(zip, at + 20, 4);
      e.data.assign(zip.begin() + data, zip.begin() + data + size);
      if (e.flags & 1) {
        ZipCrypto keys;
        // The encryption header is decrypted first, from the password, and then the rest with the
        // same key state.
        keys.DecryptHeader(password, e.data.data());
        keys.DecryptBuffer(e.data.data() + ZipCrypto::kHeaderSize, size - ZipCrypto::kHeaderSize);
        e.data.erase(e.data.begin(), e.data.begin() + ZipCrypto::kHeaderSize);
      }
      return e;
    }
    // The next header starts after 46 fixed bytes plus name, extra field and comment.
    at += 46 + name_len + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
  }
  throw std::runtime_error(name + " not in " + archive);
}

}  // namespace test
