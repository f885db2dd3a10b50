// Reading an archive's directory: end record, names, sort orders, comments, bad archives.
#include <gtest/gtest.h>

#include "archive/UnZipper.h"
#include "tests/support/archive_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/zip_builder.h"

namespace {

TEST(Directory, CommentAndNames) {
  ScratchDir dir;
  const std::string comment(100, 'c');
  const auto path = WriteArchive(
      dir, "a.zip",
      ZipBuilder()
          .Add({.name = "docs/read me.txt", .data = "hello", .comment = "entry note"})
          .Add({.name = "docs/"})
          .Comment(comment)
          .Build());
  TUnZipper zip;
  zip.SetZipName(path);
  EXPECT_EQ(zip.Count(), 0);  // named, not read
  zip.OpenZip();
  ASSERT_EQ(zip.Count(), 2);
  EXPECT_EQ(zip.ZipComment(), comment);
  EXPECT_EQ(zip.Filename(0), "read me.txt");
  EXPECT_EQ(zip.FullName(0), "docs\\read me.txt");
  EXPECT_EQ(zip.Entry(0).NameLength, 16);
  EXPECT_EQ(zip.Filename(1), "");
  EXPECT_EQ(zip.FullName(1), "docs\\");
  EXPECT_EQ(zip.FileComment(0), "entry note");
  EXPECT_EQ(zip.FileComment(1), "");
  try {
    zip.Filename(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Index 2 is out of range");
  }
}

TEST(Directory, SameNameInOtherCaseKeepsTheDirectory) {
  ScratchDir dir;
  const auto path = WriteArchive(dir, "A.zip", ZipBuilder().Add({.name = "x", .data = "1"}).Build());
  TUnZipper zip;
  zip.SetZipName(path);
  zip.OpenZip();
  ASSERT_EQ(zip.Count(), 1);
  std::string upper = path;
  upper.replace(upper.size() - 5, 5, "a.ZIP");
  zip.SetZipName(upper);
  EXPECT_EQ(zip.Count(), 1);
}

TEST(Directory, SortByUncompressedSizeLargestFirstKeepingArchiveOrder) {
  ScratchDir dir;
  const auto path = WriteArchive(dir, "s.zip",
                                 ZipBuilder()
                                     .Add({.name = "A", .data = std::string(10, 'a')})
                                     .Add({.name = "B", .data = std::string(30, 'b')})
                                     .Add({.name = "C", .data = std::string(30, 'c')})
                                     .Add({.name = "D", .data = std::string(20, 'd')})
                                     .Build());
  TUnZipper zip;
  zip.SortMode = ByUnCompressedSize;
  zip.SetZipName(path);
  zip.OpenZip();
  std::string order;
  for (int i = 0; i < zip.Count(); ++i) order += zip.Filename(i);
  EXPECT_EQ(order, "BCDA");
}

TEST(Directory, UnreadableArchives) {
  ScratchDir dir;
  struct Case {
    std::string bytes;
    TIncompleteZipMode mode;
    std::string message;
  };
  const Case cases[] = {
      {"PK\x03\x04zzzzzz", izAssumeMulti, "Incomplete Zip File"},
      {std::string(1024, 't'), izAssumeMulti, "Incomplete Zip File"},
      {std::string(1024, 't'), izAssumeBad, "Not a valid zip file!"},
  };
  for (const Case& c : cases) {
    TUnZipper zip;
    zip.IncompleteZipMode = c.mode;
    zip.SetZipName(WriteArchive(dir, "bad.zip", c.bytes));
    try {
      zip.OpenZip();
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(zip.ZipName(), "");
  }
}

TEST(Directory, PrefixedArchiveIsReadThroughTheLocalHeaderScan) {
  ScratchDir dir;
  const std::string bytes = ZipBuilder()
                                .Add({.name = "one.txt", .data = "first"})
                                .Add({.name = "two.txt", .data = "second"})
                                .Prefix(std::string(4096, 'M'), false)
                                .Build();
  TUnZipper zip;
  zip.SetZipName(WriteArchive(dir, "sfx.zip", bytes));
  zip.OpenZip();
  ASSERT_EQ(zip.Count(), 2);
  EXPECT_EQ(zip.FullName(1), "two.txt");
}

TEST(Directory, FixtureEndRecordsAndEmptyArchive) {
  if (FixturesDir().empty()) GTEST_SKIP() << "no fixtures folder";
  TUnZipper zip;
  zip.SetZipName(FixturesDir() + "/n-two-end-records.zip");
  zip.OpenZip();
  EXPECT_GT(zip.Count(), 0);  // the real record, nearest the end, is used
  zip.SetZipName(FixturesDir() + "/n-empty-archive.zip");
  zip.OpenZip();
  EXPECT_EQ(zip.Count(), 0);
  zip.SetZipName(FixturesDir() + "/f-names-cp866.zip");
  zip.OpenZip();
  EXPECT_EQ(zip.FullName(2), "\xA8\xEB\xEA\xE0-\xB8\xE6 \xB9" "1.txt");  // Ёлка-ёж №1.txt
}

}  // namespace
