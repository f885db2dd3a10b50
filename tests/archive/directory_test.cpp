// Reading an archive's directory: end record, names, sort orders, comments, bad archives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/file_system.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/support/archive_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/zip_builder.h"

namespace {

TEST(Directory, CommentAndNames) {
  ScratchDir dir;
  const std::string comment(100, 'c');
  const auto path =
      WriteArchive(dir, "a.zip",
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
  const auto path =
      WriteArchive(dir, "A.zip", ZipBuilder().Add({.name = "x", .data = "1"}).Build());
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

// Every order of the indexed list, over entries whose keys differ in each; two share their
// folder, and the later one goes before the earlier in that order (an equal key is put first).
TEST(Directory, EverySortModeOrdersTheIndex) {
  struct Row {
    const char* name;
    uint32_t date;
    size_t stored;    // bytes of data
    int64_t claimed;  // the size it says it decodes to
  };
  // Compressed to 80, 10, 50 and 100 % of their sizes.
  const Row rows[] = {{"src/main.c", 0x52D06000, 40, 50},
                      {"doc/readme", 0x52D26000, 10, 100},
                      {"src/zeta.h", 0x52D16000, 20, 40},
                      {"a.txt", 0x52CF6000, 30, 30}};
  ZipBuilder builder;
  for (const Row& r : rows) {
    builder.Add({.name = r.name,
                 .data = std::string(r.stored, 'x'),
                 .dos_date_time = r.date,
                 .uncompressed_size = r.claimed});
  }
  ScratchDir dir;
  const auto path = WriteArchive(dir, "sorted.zip", builder.Build());
  const std::pair<TZipSortMode, std::string> orders[] = {
      {ByName, "a.txt readme main.c zeta.h "},
      {ByFileName, "a.txt main.c readme zeta.h "},
      {ByDirectoryName, "a.txt readme zeta.h main.c "},
      {ByDate, "readme zeta.h main.c a.txt "},
      {ByCompressedSize, "main.c a.txt zeta.h readme "},
      {ByUnCompressedSize, "readme main.c zeta.h a.txt "},
      {ByRate, "a.txt main.c zeta.h readme "},
      {ByNone, "main.c readme zeta.h a.txt "},
  };
  for (const auto& [mode, order] : orders) {
    SCOPED_TRACE(order);
    TUnZipper zip;
    zip.SortMode = mode;
    zip.SetZipName(path);
    zip.OpenZip();
    std::string names;
    for (int i = 0; i < zip.Count(); ++i) names += zip.Filename(i) + " ";
    EXPECT_EQ(names, order);
  }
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

// The handler told of an archive without its end record decides how it is taken: here as a
// damaged one, whose entries are found by scanning it.
TEST(Directory, IncompleteZipHandlerChoosesHowTheArchiveIsTaken) {
  ScratchDir dir;
  std::string bytes = ZipBuilder().Add({.name = "a.txt", .data = "whole"}).Build();
  bytes.resize(bytes.size() - 22);  // the end record cut off
  TUnZipper zip;
  int told = 0;
  zip.OnInCompleteZip = [&told](TUnZipper*, TIncompleteZipMode& mode) {
    ++told;
    mode = izAssumeBad;
  };
  zip.SetZipName(WriteArchive(dir, "cut.zip", bytes));
  zip.OpenZip();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(zip.IncompleteZipMode, izAssumeBad);
  EXPECT_TRUE(zip.LocalScanUsed());
  ASSERT_EQ(zip.Count(), 1);
  EXPECT_EQ(zip.FullName(0), "a.txt");
}

// Offsets counted from the archive's own start: the directory is found where it ends, and
// every offset is corrected by the bytes in front.
TEST(Directory, PrefixedArchiveIsReadThroughItsDirectory) {
  ScratchDir dir;
  const std::string bytes = ZipBuilder()
                                .Add({.name = "one.txt", .data = "first"})
                                .Add({.name = "two.txt", .data = "second"})
                                .Prefix(std::string(4096, 'M'), false)
                                .Build();
  TUnZipper zip;
  zip.DoAll = true;
  zip.SetDestDir(dir.str() + "/out");
  zip.SetZipName(WriteArchive(dir, "sfx.zip", bytes));
  EXPECT_EQ(zip.UnZip(), 2);
  EXPECT_EQ(zip.FullName(1), "two.txt");
  EXPECT_EQ(dir.Read("out/two.txt"), "second");
}

TEST(Directory, FixtureEndRecordsAndEmptyArchive) {
  TUnZipper zip;
  zip.SetZipName(FixturePath("n-two-end-records.zip"));
  zip.OpenZip();
  EXPECT_GT(zip.Count(), 0);  // the real record, nearest the end, is used
  zip.SetZipName(FixturePath("n-empty-archive.zip"));
  zip.OpenZip();
  EXPECT_EQ(zip.Count(), 0);
  zip.SetZipName(FixturePath("f-names-cp866.zip"));
  zip.OpenZip();
  EXPECT_EQ(zip.FullName(2), "Ёлка-ёж №1.txt");
}

}  // namespace

namespace {

void Patch32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// A set of two numbered files: the entry starts on disk 1 (set.001) and continues on the last
// disk (set.002), which holds the central directory.
std::pair<std::string, std::string> TwoDiskSet(const std::string& data, size_t cut) {
  std::string whole = ZipBuilder().Add({.name = "big.bin", .data = data}).Build();
  const size_t end = whole.size() - 22;
  const uint32_t central = GetU32(reinterpret_cast<const uint8_t*>(whole.data()) + end + 16);
  whole[end + 4] = 1;  // this disk
  whole[end + 6] = 1;  // disk of the central directory
  Patch32(whole, end + 16, central - static_cast<uint32_t>(cut));
  return {whole.substr(0, cut), whole.substr(cut)};
}

}  // namespace

TEST(Directory, NumberedFilesAreReadDiskAfterDisk) {
  ScratchDir dir;
  const std::string data(30000, 'S');
  const auto [first, last] = TwoDiskSet(data, 10000);
  WriteArchive(dir, "set.001", first);
  TUnZipper zip;
  std::vector<int> asked;
  zip.OnGetNextDisk = [&](TUnZipper* z, int disk, std::string& name) {
    asked.push_back(disk);
    z->DefaultGetNextDisk(z, disk, name);
  };
  zip.DoAll = true;
  zip.SetDestDir(dir.str() + "/out");
  zip.SetZipName(WriteArchive(dir, "set.002", last));
  EXPECT_EQ(zip.UnZip(), 1);
  EXPECT_EQ(zip.MultiMode(), mmNumberedFiles);
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_EQ(dir.Read("out/big.bin"), data);

  TUnZipper cancelled;
  cancelled.OnGetNextDisk = [](TUnZipper*, int, std::string& name) { name.clear(); };
  cancelled.DoAll = true;
  cancelled.SetDestDir(dir.str() + "/out2");
  cancelled.SetZipName(dir.str() + "/set.002");
  try {
    cancelled.UnZip();
    FAIL();
  } catch (const EUserCanceled& e) {
    EXPECT_STREQ(e.what(), "User canceled loading new disk.");
  }
}

namespace {

// The disks of a set on a removable drive, put in as the reader asks for them: the requests
// are kept, and each answer puts in the next disk of the script.
class DiskSwapper : public ReaderPrompts {
 public:
  struct Disk {
    std::string label;
    std::string content;
  };
  DiskSwapper(fakes::FakeFileSystem& files, std::vector<Disk> script)
      : files_(files), script_(std::move(script)) {}
  bool ConfirmDiskInserted(const std::string& request) override {
    requests.push_back(request);
    if (next_ == script_.size()) return false;
    Insert(script_[next_++]);
    return true;
  }
  void Insert(const Disk& disk) {
    files_.AddDrive('A', platform::kDriveRemovable, disk.label);
    files_.AddFile("A:\\SET.ZIP", disk.content);
  }
  std::vector<std::string> requests;

 private:
  fakes::FakeFileSystem& files_;
  std::vector<Disk> script_;
  size_t next_ = 0;
};

}  // namespace

// A set on floppy disks: each disk is asked for when its part is needed. With CheckDiskLabels
// a disk whose label does not end in its number is asked for again; without, any disk is taken.
TEST(Directory, RemovableDisksAreAskedForByNumberAndLabel) {
  const std::string data(30000, 'F');
  const auto [first, last] = TwoDiskSet(data, 10000);
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check);
    fakes::FakeFileSystem files;
    files.AddDrive('C');
    platform::SetFileSystem(&files);
    std::vector<DiskSwapper::Disk> script = {{"BACKUP", first}};
    if (check) script.push_back({"SET001", first});
    script.push_back({"SET002", last});
    DiskSwapper disks(files, script);
    disks.Insert({"SET002", last});
    TUnZipper zip;
    zip.SetPrompts(&disks);
    zip.SetCheckDiskLabels(check);
    zip.DoAll = true;
    zip.SetDestDir("C:\\out");
    zip.SetZipName("A:\\SET.ZIP");
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(zip.MultiMode(), mmRemovableDisks);
    EXPECT_EQ(files.Content("C:\\out\\big.bin"), data);
    std::vector<std::string> asked(check ? 2 : 1, "Please insert disk 1 of the multi-disk set.");
    asked.push_back("Please insert disk 2 of the multi-disk set.");
    EXPECT_EQ(disks.requests, asked);
    platform::SetFileSystem(nullptr);
  }
}

// The archive is opened once for an extraction and the comments read after it when it is kept
// open; otherwise once for each.
TEST(Directory, KeepZipOpenHoldsTheArchiveBetweenOperations) {
  class CountedOpens : public fakes::FakeFileSystem {
   public:
    std::unique_ptr<TFileStream> Open(const std::string& path, platform::FileMode mode) override {
      if (path == "C:\\a.zip") ++opens;
      return FakeFileSystem::Open(path, mode);
    }
    int opens = 0;
  };
  const std::string bytes =
      ZipBuilder().Add({.name = "a", .data = "1", .comment = "note"}).Comment("all").Build();
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    CountedOpens files;
    files.AddDrive('C');
    files.AddFile("C:\\a.zip", bytes);
    platform::SetFileSystem(&files);
    TUnZipper zip;
    zip.KeepZipOpen = keep;
    zip.DoAll = true;
    zip.OverwriteMode = Always;
    zip.SetDestDir("C:\\out");
    zip.SetZipName("C:\\a.zip");
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(zip.FileComment(0), "note");
    EXPECT_EQ(zip.ZipComment(), "all");
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(files.opens, keep ? 1 : 4);
    platform::SetFileSystem(nullptr);
  }
}

TEST(Directory, ChangedFileIsReadAgain) {
  ScratchDir dir;
  const auto path = WriteArchive(
      dir, "c.zip", ZipBuilder().Add({.name = "a", .data = "1"}).Comment("old note").Build());
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  TUnZipper zip;
  zip.SetZipName(path);
  zip.OpenZip();
  EXPECT_EQ(zip.ZipComment(), "old note");
  zip.CloseZip();
  EXPECT_EQ(zip.Count(), 1);
  WriteArchive(
      dir, "c.zip",
      ZipBuilder().Add({.name = "a", .data = "1"}).Add({.name = "b", .data = "2"}).Build());
  zip.OpenZip();
  EXPECT_EQ(zip.Count(), 2);
  EXPECT_EQ(zip.ZipComment(), "");
}

namespace {

std::string FixtureBytes(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// An archive cut into plain pieces (x.zip.001, x.zip.002, ...) is read as the one it was.
TEST(Directory, NumberedPiecesAreReadAsOneArchive) {
  ScratchDir dir;
  const std::string whole = ZipBuilder()
                                .Add({.name = "a.txt", .data = std::string(5000, 'a')})
                                .Add({.name = "b.txt", .data = std::string(3000, 'b')})
                                .Build();
  for (size_t at = 0, piece = 1; at < whole.size(); at += 3000, ++piece) {
    WriteArchive(dir, "x.zip.00" + std::to_string(piece), whole.substr(at, 3000));
  }
  TUnZipper zip;
  zip.DoAll = true;
  zip.SetDestDir(dir.str() + "/out");
  zip.SetZipName(dir.str() + "/x.zip.001");
  EXPECT_EQ(zip.UnZip(), 2);
  EXPECT_EQ(dir.Read("out/b.txt"), std::string(3000, 'b'));
}

// A set split by the common zip tools (x.z01, ..., x.zip) is read whole; without one of its
// parts, the part is named as it would be spelt, and nothing is created.
TEST(Directory, SplitSetIsReadWholeOrNamesItsMissingPart) {
  ScratchDir dir;
  const std::string last = WriteArchive(dir, "s.zip", FixtureBytes("f-split-zip-s64k.zip"));
  TUnZipper zip;
  zip.DoAll = true;
  zip.SetDestDir(dir.str() + "/out");
  zip.SetZipName(last);
  try {
    zip.UnZip();
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + dir.str() + "/s.z01\"");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));

  WriteArchive(dir, "s.z01", FixtureBytes("f-split-zip-s64k.z01"));
  zip.SetZipName(last);
  EXPECT_EQ(zip.UnZip(), 2);
  EXPECT_EQ(dir.Read("out/short.txt"), "The quick brown fox jumps over the lazy dog.\n\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "out" / "random70k.bin"), 70000u);
}
