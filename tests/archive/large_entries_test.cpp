// Entries beyond 32-bit sizes, from short generated deflate streams of zeros: sizes of 2 to
// 4 GiB in an ordinary archive are unsigned, and a ZIP64 archive holds an entry of more
// than 4 GiB. And ZIP64 archives as other tools make them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "decode/crc32.h"
#include "tests/decode/deflate_writer.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// The CRC-32 of `size` zero bytes with 'M' at each of `marks`.
uint32_t CrcOfZeros(uint64_t size, const std::vector<uint64_t>& marks = {}) {
  std::vector<uint8_t> block(1 << 20);
  uint32_t crc = 0xFFFFFFFF;
  for (uint64_t at = 0; at < size; at += block.size()) {
    const auto n = static_cast<size_t>(std::min<uint64_t>(block.size(), size - at));
    std::fill(block.begin(), block.end(), 0);
    for (uint64_t mark : marks) {
      if (mark >= at && mark < at + n) block[static_cast<size_t>(mark - at)] = 'M';
    }
    crc = crc32::Update(crc, block.data(), n);
  }
  return ~crc;
}

std::string Zeros(uint64_t size, const std::vector<uint64_t>& marks = {}) {
  const std::vector<uint8_t> stream = test::DeflatedZeros(size, marks);
  return {stream.begin(), stream.end()};
}

// 2^31 + 1000 bytes: the sizes' top bit is set.
TEST(LargeEntries, AnEntryOfTwoToFourGiBIsTestedGood) {
  constexpr uint64_t kSize = (uint64_t{1} << 31) + 1000;
  ScratchDir dir;
  TUnZipper zip;
  int bad_crc = 0;
  int64_t announced = 0;
  zip.OnBadCRC = [&](TUnZipper*, uint32_t, uint32_t, int) { ++bad_crc; };
  zip.OnStartUnZipInfo = [&](TUnZipper*, int, int64_t bytes, bool&) { announced = bytes; };
  zip.DoAll = true;
  zip.TestOnly = true;
  zip.SetZipName(WriteArchive(dir, "two.zip",
                              ZipBuilder()
                                  .Add({.name = "zeros.bin",
                                        .method = 8,
                                        .compressed = Zeros(kSize),
                                        .crc = CrcOfZeros(kSize),
                                        .uncompressed_size = kSize})
                                  .Build()));
  EXPECT_EQ(zip.UnZip(), 1);
  EXPECT_EQ(bad_crc, 0);
  EXPECT_EQ(announced, static_cast<int64_t>(kSize));
}

#ifndef _WIN32
// ZIP64 as other tools write it, made here when they are installed: Info-ZIP zip forced to
// ZIP64 (end record, locator, extra fields), and 7-Zip reading from a pipe (a ZIP64 extra
// field in the local header).
TEST(LargeEntries, Zip64ArchivesOfOtherToolsExtract) {
  ScratchDir dir;
  dir.Write("docs/a.txt", "hello zip64\n");
  dir.Write("docs/sub/b.txt", std::string(600, 's'));
  struct Maker {
    const char* tool;
    std::string command;
    std::map<std::string, std::string> files;
  };
  const Maker makers[] = {
      {"zip",
       "cd '" + dir.str() + "' && zip -q -fz -r z.zip docs",
       {{"docs/a.txt", "hello zip64\n"}, {"docs/sub/b.txt", std::string(600, 's')}}},
      {"7z",
       "cd '" + dir.str() + "' && printf 'piped in' | 7z a -tzip -sipiped.txt z.zip",
       {{"piped.txt", "piped in"}}},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.tool);
    if (std::system(("command -v " + std::string(m.tool) + " >/dev/null").c_str()) != 0) {
      continue;  // the tool is not installed
    }
    fs::remove(dir.path() / "z.zip");
    fs::remove_all(dir.path() / "out");
    ASSERT_EQ(std::system((m.command + " >/dev/null 2>&1").c_str()), 0);
    const std::string command = std::string("'") + RIROVERO_UNZIPPER + "' -d '" + dir.str() +
                                "/out' '" + dir.str() + "/z.zip' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    for (const auto& [name, content] : m.files) EXPECT_EQ(dir.Read("out/" + name), content);
  }
}
#endif

#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
TEST(LargeEntries, DISABLED_Zip64EntryOfMoreThanFourGiBExtracts) {}
#else
// Through the unzipper program. Its CRC check covers every byte; the marks show each one at
// its place beyond 2 and 4 GiB.
TEST(LargeEntries, Zip64EntryOfMoreThanFourGiBExtracts) {
  constexpr uint64_t kSize = (uint64_t{1} << 32) + (uint64_t{1} << 20) + 7;
  const std::vector<uint64_t> marks = {0, (uint64_t{1} << 31) + 5, (uint64_t{1} << 32) + 1,
                                       kSize - 1};
  ScratchDir dir;
  const std::string archive = WriteArchive(dir, "big.zip",
                                           ZipBuilder()
                                               .Add({.name = "big.bin",
                                                     .method = 8,
                                                     .compressed = Zeros(kSize, marks),
                                                     .crc = CrcOfZeros(kSize, marks),
                                                     .uncompressed_size = kSize})
                                               .Zip64()
                                               .Build());
  const std::string command = std::string("'") + RIROVERO_UNZIPPER + "' -o -d '" + dir.str() +
                              "/out' '" + archive + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const fs::path extracted = dir.path() / "out" / "big.bin";
  ASSERT_EQ(fs::file_size(extracted), kSize);
  std::ifstream in(extracted, std::ios::binary);
  for (uint64_t mark : marks) {
    const uint64_t from = mark < 16 ? 0 : mark - 16;
    std::string around(static_cast<size_t>(std::min<uint64_t>(32, kSize - from)), '\0');
    in.seekg(static_cast<std::streamoff>(from));
    in.read(around.data(), static_cast<std::streamsize>(around.size()));
    std::string expected(around.size(), '\0');
    expected[static_cast<size_t>(mark - from)] = 'M';
    EXPECT_EQ(around, expected) << "at " << mark;
  }
}
#endif

}  // namespace
