// Which encoding a stored name is read in: the UTF-8 flag, then a Unicode Path extra field
// that still belongs to the name, then code page 866.
#include "archive/stored_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/text.h"
#include "tests/support/archive_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/zip_builder.h"

namespace {

std::string U16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}

// An Info-ZIP Unicode Path field (0x7075, version 1) for `stored`.
std::string UnicodePath(std::string_view stored, std::string_view utf8, uint8_t version = 1) {
  const std::string body = std::string(1, static_cast<char>(version)) +
                           U32(Crc32Of(std::string(stored))) + std::string(utf8);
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

// Archives of today's tools (Info-ZIP zip 3.0 sets the UTF-8 flag), of old Windows (code page
// 866 without it, written by Python) and with a Unicode Path field extract to their names.
TEST(StoredName, ArchivesOfEveryKindExtractToTheirNames) {
  const struct {
    const char* archive;
    std::vector<std::string> files;
  } cases[] = {
      {"f-names-utf8-zip.zip", {"café/naïve.txt", "Документы/Прочти меня.txt"}},
      {"f-names-cp866.zip",
       {"Документы/Прочти меня.txt", "Задачи/Алгебра/задача_01.txt", "Ёлка-ёж №1.txt"}},
      {"f-names-unicode-path.zip", {"Zadachi/stale.txt", "Документы/Прочти.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    ScratchDir scratch;
    TUnZipper zip;
    zip.DoAll = true;
    zip.RecreateDirs = true;
    zip.SetDestDir(scratch.str());
    zip.SetZipName(FixturePath(c.archive));
    zip.UnZip();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch.path())) {
      if (!e.is_regular_file()) continue;
      const auto name = e.path().lexically_relative(scratch.path()).generic_u8string();
      files.emplace_back(name.begin(), name.end());
    }
    std::vector<std::string> expected = c.files;
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
  }
}

// A password typed in UTF-8 opens entries whose password was typed on a DOS or Windows
// system in Russian, and on a UTF-8 one.
TEST(StoredName, APasswordOpensEntriesMadeWithItInAnyCodePage) {
  const std::string password = "пароль";
  ScratchDir scratch;
  ZipBuilder builder;
  for (const auto& [name, bytes] :
       {std::pair{"oem.txt", platform::Utf8ToCodePage(password, platform::kCodePageDosCyrillic)},
        std::pair{"ansi.txt", platform::Utf8ToCodePage(password, platform::kCodePageCyrillic)},
        std::pair{"utf8.txt", password}}) {
    builder.Add({.name = name, .data = std::string("made with ") + name, .password = bytes});
  }
  TUnZipper zip;
  zip.DoAll = true;
  zip.Password = password;
  zip.SetDestDir(scratch.str());
  zip.SetZipName(WriteArchive(scratch, "p.zip", builder.Build()));
  EXPECT_EQ(zip.UnZip(), 3);
  for (const char* name : {"oem.txt", "ansi.txt", "utf8.txt"}) {
    EXPECT_EQ(scratch.Read(name), std::string("made with ") + name);
  }
}

}  // namespace
