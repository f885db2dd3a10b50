// Which encoding a stored name is read in: the UTF-8 flag, then a Unicode Path extra field
// that still belongs to the name, then code page 866.
#include "archive/stored_name.h"

#include <gtest/gtest.h>

#include "decode/crc32.h"

namespace {

std::string U16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}

// An Info-ZIP Unicode Path field (0x7075, version 1) for `stored`.
std::string UnicodePath(std::string_view stored, std::string_view utf8, uint8_t version = 1) {
  const uint32_t crc =
      ~crc32::Update(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
  const std::string body =
      std::string(1, static_cast<char>(version)) + U32(crc) + std::string(utf8);
  return U16(0x7075) + U16(static_cast<uint16_t>(body.size())) + body;
}

TEST(StoredName, TheEntrySaysWhichEncoding) {
  const std::string cp866 = "\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb/\xe4.txt";  // Документы/ф.txt
  const std::string other_field = U16(0x5455) + U16(5) + std::string(5, '\1');
  const struct {
    const char* name;
    std::string stored;
    uint16_t flags;
    std::string extra;
    std::string text;
  } cases[] = {
      {"UTF-8 flag", "Документы/café.txt", 0x0800, "", "Документы\\café.txt"},
      {"UTF-8 flag, broken sequence", "a\xff.txt", 0x0800, "", "a\xEF\xBF\xBD.txt"},
      {"no flag: code page 866", cp866, 0, "", "Документы\\ф.txt"},
      {"Unicode Path field", "Dokumenty/x.txt", 0,
       other_field + UnicodePath("Dokumenty/x.txt", "Документы/x.txt"), "Документы\\x.txt"},
      {"Unicode Path field of another name", "Dokumenty/x.txt", 0,
       UnicodePath("Dokumenty/y.txt", "Документы/y.txt"), "Dokumenty\\x.txt"},
      {"Unicode Path field of an unknown version", "Dokumenty/x.txt", 0,
       UnicodePath("Dokumenty/x.txt", "Документы/x.txt", 2), "Dokumenty\\x.txt"},
      {"field cut short", cp866, 0, UnicodePath(cp866, "Документы/ф.txt").substr(0, 7),
       "Документы\\ф.txt"},
      {"flag wins over a field", "café", 0x0800, UnicodePath("café", "other"), "café"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredNameToText(c.stored, c.flags, c.extra), c.text) << c.name;
  }
}

}  // namespace
