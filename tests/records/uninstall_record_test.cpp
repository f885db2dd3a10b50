// The record beside the uninstall log: its text, what is not a record, where it lies.
#include "records/uninstall_record.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/fakes/fake_system.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The text is a versioned first line, then kept files (attributes as eight hex digits, kept name,
// original path), then created directories as "dir" and unlogged files as "file". The other lines
// follow verbatim, each ending with CR LF, and parsing must give back an equal record.
TEST(UninstallRecordTest, TextHoldsEveryKindAndReadsBackTheSame) {
#ifdef _WIN32
  // Skipped rather than failed, because the Cyrillic path only round-trips under code page 1251.
  if (GetACP() != 1251) GTEST_SKIP() << "needs the Russian ANSI code page (LC_ALL=ru_RU.UTF-8)";
#endif
  UninstallRecord record;
  const std::string cyrillic = "C:\\QV4\\Задачи\\a.txt";
  record.kept = {{"C:\\QV4\\readme_en.txt", "1", 0x23}, {cyrillic, "2", 0}};
  record.created_dirs = {"C:\\QV4\\RIrovERO", "C:\\Menu\\Programs\\RI rov ERO"};
  record.unlogged_files = {"C:\\QV4\\x.txt"};
  record.other_lines = {"regkey|HKLM\\Software\\x"};
  const std::string text = FormatUninstallRecord(record);
  EXPECT_EQ(text,
            "RIrovERO uninstall record 1\r\n"
            "kept|00000023|1|C:\\QV4\\readme_en.txt\r\n"
            "kept|00000000|2|C:\\QV4\\Задачи\\a.txt\r\n"
            "dir|C:\\QV4\\RIrovERO\r\n"
            "dir|C:\\Menu\\Programs\\RI rov ERO\r\n"
            "file|C:\\QV4\\x.txt\r\n"
            "regkey|HKLM\\Software\\x\r\n");
  EXPECT_EQ(ParseUninstallRecord(text), record);
}

// The parser refuses empty text, text without the first line, another version number, and any
// kept, dir or file line whose field is missing, empty or not hex.
TEST(UninstallRecordTest, WhatIsNotARecord) {
  const char* const texts[] = {
      "",
      "kept|00000001|1|C:\\a\r\n",
      "RIrovERO uninstall record 2\r\n",
      "RIrovERO uninstall record 1\r\nkept|xyz|1|C:\\a\r\n",
      "RIrovERO uninstall record 1\r\nkept||1|C:\\a\r\n",
      "RIrovERO uninstall record 1\r\nkept|00000001||C:\\a\r\n",
      "RIrovERO uninstall record 1\r\nkept|00000001|1|\r\n",
      "RIrovERO uninstall record 1\r\nkept|00000001\r\n",
      "RIrovERO uninstall record 1\r\nkept\r\n",
      "RIrovERO uninstall record 1\r\ndir|\r\n",
      "RIrovERO uninstall record 1\r\nfile\r\n",
  };
  for (const char* text : texts) EXPECT_FALSE(ParseUninstallRecord(text)) << text;
  // A correct first line followed only by empty LF-ended lines parses to an empty record rather
  // than failing.
  const auto empty = ParseUninstallRecord("RIrovERO uninstall record 1\n\n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Empty());
}

TEST(UninstallRecordTest, LiesBesideTheLogNamedLikeIt) {
  // RecordPathOf and KeptDirOf swap the log's extension for ".rec" or ".kept". A name without one
  // gets ".rec" appended, and the dot in "Q.V4" is not taken as an extension.
  EXPECT_EQ(RecordPathOf("C:\\QV4\\UNINST\\rirovero1_0.log"), "C:\\QV4\\UNINST\\rirovero1_0.rec");
  EXPECT_EQ(KeptDirOf("C:\\QV4\\UNINST\\rirovero1_0.log"), "C:\\QV4\\UNINST\\rirovero1_0.kept");
  EXPECT_EQ(RecordPathOf("C:\\Q.V4\\UNINST\\log"), "C:\\Q.V4\\UNINST\\log.rec");
  // A path counts as beside the log, compared without case, when it is in the log's directory and
  // named with the log's base name bare or with .log or .rec, or lies inside the kept directory. A
  // longer name, another file, the directory itself and look-alike directories do not count.
  const std::pair<const char*, bool> paths[] = {
      {"C:\\QV4\\UNINST\\rirovero1_0.log", true},
      {"c:\\qv4\\uninst\\RIROVERO1_0.REC", true},
      {"C:\\QV4\\UNINST\\rirovero1_0.kept\\1", true},
      {"C:\\QV4\\UNINST\\rirovero1_0", true},
      {"C:\\QV4\\UNINST\\rirovero1_0x.log", false},
      {"C:\\QV4\\UNINST\\RIrovEROUninstall.lnk", false},
      {"C:\\QV4\\UNINST", false},
      {"C:\\QV4\\rirovero1_0.rec", false},
      {"C:\\QV4\\UNINSTX\\rirovero1_0.rec", false},
      {"C:\\QV4\\UNINST_rirovero1_0.rec", false},
      {"C:\\QV4\\UNINST backup\\rirovero1_0.kept\\1", false},
  };
  for (const auto& [path, beside] : paths) {
    EXPECT_EQ(IsBesideTheLog("C:\\QV4\\UNINST\\rirovero1_0.log", path), beside) << path;
  }
}

// A missing record reads as an empty record. A locked or malformed file reads as nothing, and a
// locked path also makes WriteUninstallRecord return false.
TEST(UninstallRecordTest, FileMissingIsEmptyAndUnreadableIsNone) {
  fakes::FakeWindows win;
  win.files.AddDrive('C');
  win.files.AddDir("C:\\QV4\\UNINST");
  const std::string path = "C:\\QV4\\UNINST\\rirovero1_0.rec";
  const auto missing = ReadUninstallRecord(path);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->Empty());

  UninstallRecord record;
  record.created_dirs = {"C:\\QV4\\NEW"};
  ASSERT_TRUE(WriteUninstallRecord(path, record));
  EXPECT_EQ(ReadUninstallRecord(path), record);
  win.files.Lock(path);
  EXPECT_FALSE(ReadUninstallRecord(path));
  EXPECT_FALSE(WriteUninstallRecord(path, record));
  win.files.Unlock(path);
  win.files.AddFile(path, "not a record");
  EXPECT_FALSE(ReadUninstallRecord(path));
}

}  // namespace
