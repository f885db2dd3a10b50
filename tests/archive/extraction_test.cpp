// UnZip and the per-entry pipeline: selection, events, overwrite policy, passwords, the CRC
// verdict, destinations, and what is never written.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <filesystem>
#include <vector>

#include "archive/UnZipper.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// announced stays -1 until OnStartUnZipInfo reports a count, so a test can tell "never announced"
// from "announced zero"; started, ended, skipped and bad_crc collect names in the order the
// handlers fire.
struct Events {
  int announced = -1;
  std::vector<std::string> started, ended, skipped, bad_crc, bad_password;
};

// The handlers capture `ev` by reference, so it must outlive every UnZip call on `zip`. ended and
// bad_crc take the reader's FullName, which uses backslashes (e.g. "DOC\\b.Txt"), while started
// keeps the path the handler is given.
void Record(TUnZipper& zip, Events& ev) {
  zip.OnStartUnZipInfo = [&](TUnZipper*, int n, int64_t, bool&) { ev.announced = n; };
  zip.OnStartUnZip = [&](TUnZipper*, int, const std::string& p, bool&) { ev.started.push_back(p); };
  zip.OnEndUnZip = [&](TUnZipper* z, int i, const std::string&) {
    ev.ended.push_back(z->FullName(i));
  };
  zip.OnSkippingFile = [&](TUnZipper*, TSkipReason r, const std::string& name, int) {
    // The reason is printed as its number, so a refused overwrite reads "1:f.txt" and a name that
    // climbs out reads "3:..\\..\\evil".
    ev.skipped.push_back(std::to_string(r) + ":" + name);
  };
  zip.OnBadCRC = [&](TUnZipper* z, uint32_t, uint32_t, int i) {
    ev.bad_crc.push_back(z->FullName(i));
  };
}

// Every entry of `archive` into `dest`, the events recorded.
void ExtractAll(TUnZipper& zip, Events& ev, const std::string& dest, const std::string& archive) {
  // This only configures the extraction; each caller runs UnZip itself, and options such as
  // OverwriteMode or RecreateDirs may be set before this call.
  Record(zip, ev);
  zip.DoAll = true;
  zip.SetDestDir(dest);
  zip.SetZipName(archive);
}

// Four entries, one of them the directory "DOC/". That is why counts are 4 with RecreateDirs and 3
// without, and why "*.TXT" picks a.txt and DOC/b.Txt but not c.dat.
std::string ThreeFilesAndADirectory() {
  return ZipBuilder()
      .Add({.name = "a.txt", .data = "alpha"})
      .Add({.name = "DOC/"})
      .Add({.name = "DOC/b.Txt", .data = "beta"})
      .Add({.name = "c.dat", .data = "gamma"})
      .Build();
}

// A directory entry that is refused counts once, and only when directories are made.
std::string WithARefusedDirectory() {
  // "../up/" climbs above the destination, so it is refused; the two files still extract and give
  // a count of 2.
  return ZipBuilder()
      .Add({.name = "a.txt", .data = "alpha"})
      .Add({.name = "../up/"})
      .Add({.name = "DOC/b.Txt", .data = "beta"})
      .Build();
}

#ifndef _WIN32
// While it lives, writes beyond `bytes` into any file fail as on a full disk.
class FileSizeLimit {
 public:
  // Saves the current limit, then ignores SIGXFSZ so that passing the limit makes the write fail
  // instead of ending the process. Only the soft limit is lowered, so the destructor can raise it
  // back.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit before the handler, undoing the constructor in reverse order.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  // Not copyable, so exactly one object restores the saved limit and handler.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};
#endif

// Each test gets its own ScratchDir; Archive writes t.zip into it, and Dest and Out point into its
// "out" folder.
class Extraction : public ::testing::Test {
 protected:
  std::string Archive(const std::string& bytes) { return WriteArchive(dir_, "t.zip", bytes); }
  std::string Dest() const { return dir_.str() + "/out"; }
  fs::path Out(const std::string& rel) const { return dir_.path() / "out" / rel; }

  ScratchDir dir_;
};

// Each mode gets a fresh scratch folder, so files from one pass cannot satisfy the other. With
// RecreateDirs the DOC entry counts (4) but never fires OnEndUnZip (ended stays 3); without it
// b.Txt lands flat in the destination.
TEST_F(Extraction, DirectoryEntriesCountOnlyWhenRecreated) {
  for (bool recreate : {true, false}) {
    ScratchDir scratch;
    TUnZipper zip;
    Events ev;
    Record(zip, ev);
    zip.DoAll = true;
    zip.RecreateDirs = recreate;
    zip.SetDestDir(scratch.str());
    zip.SetZipName(WriteArchive(scratch, "t.zip", ThreeFilesAndADirectory()));
    EXPECT_EQ(zip.UnZip(), recreate ? 4 : 3);
    EXPECT_EQ(ev.announced, recreate ? 4 : 3);
    EXPECT_EQ(ev.ended.size(), 3u);
    EXPECT_EQ(fs::exists(scratch.path() / "DOC" / "b.Txt"), recreate);
    EXPECT_EQ(fs::exists(scratch.path() / "b.Txt"), !recreate);

    // The refused "../up/" is reported as skipped only when directories are made, and the count is
    // 2 either way.
    TUnZipper refusing;
    Events refused;
    refusing.RecreateDirs = recreate;
    ExtractAll(refusing, refused, scratch.str() + "/refusing",
               WriteArchive(scratch, "r.zip", WithARefusedDirectory()));
    EXPECT_EQ(refusing.UnZip(), 2);
    EXPECT_EQ(refused.skipped.size(), recreate ? 1u : 0u);
  }
}

TEST_F(Extraction, PatternsSelectIgnoringCase) {
  TUnZipper zip;
  Events ev;
  Record(zip, ev);
  // With DoAll left false only the list selects; "*.TXT" matches "a.txt" and "DOC/b.Txt"
  // regardless of case.
  zip.SetFilesList({"*.TXT"});
  zip.SetDestDir(Dest());
  zip.SetZipName(Archive(ThreeFilesAndADirectory()));
  EXPECT_EQ(zip.UnZip(), 2);
  EXPECT_EQ(ev.ended, (std::vector<std::string>{"a.txt", "DOC\\b.Txt"}));
  // An empty list with DoAll false selects nothing, yet OnStartUnZipInfo still fires and announces
  // 0.
  zip.SetFilesList({});
  EXPECT_EQ(zip.UnZip(), 0);
  EXPECT_EQ(ev.announced, 0);
}

TEST_F(Extraction, StopNowExtractsNothing) {
  TUnZipper zip;
  zip.DoAll = true;
  // Setting stop in the announcement keeps every file from being written, while UnZip still
  // returns the three selected files.
  zip.OnStartUnZipInfo = [](TUnZipper*, int, int64_t, bool& stop) { stop = true; };
  zip.SetDestDir(Dest());
  zip.SetZipName(Archive(ThreeFilesAndADirectory()));
  EXPECT_EQ(zip.UnZip(), 3);
  EXPECT_FALSE(fs::exists(Out("a.txt")));
}

// A rejected entry leaves no file; an earlier file of its name gives way only to a verified
// entry, and no temporary file stays.
TEST_F(Extraction, BadCrcLowersTheCountAndOnlyAVerifiedEntryReplacesAFile) {
  // The first pass shows that a rejected entry leaves no file; the second shows that a rejected
  // entry keeps "precious", while a verified one replaces "old".
  for (bool earlier_files : {false, true}) {
    ScratchDir scratch;
    if (earlier_files) {
      scratch.Write("out/bad", "precious");
      scratch.Write("out/good", "old");
    }
    TUnZipper zip;
    Events ev;
    zip.OverwriteMode = Always;
    ExtractAll(zip, ev, scratch.str() + "/out",
               WriteArchive(scratch, "t.zip",
                            ZipBuilder()
                                .Add({.name = "bad", .data = "data", .crc = 0x12345678})
                                .Add({.name = "good", .data = "fine"})
                                .Build()));
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(ev.bad_crc, std::vector<std::string>{"bad"});
    EXPECT_EQ(fs::exists(scratch.path() / "out" / "bad"), earlier_files);
    if (earlier_files) {
      EXPECT_EQ(scratch.Read("out/bad"), "precious");
    }
    EXPECT_EQ(scratch.Read("out/good"), "fine");
    // The exact folder count (2 with earlier files, 1 without) proves that no temporary file is
    // left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "out"), {}),
              earlier_files ? 2 : 1);
  }
}

TEST_F(Extraction, LongerThanStatedIsCutAndRejected) {
  TUnZipper zip;
  Events ev;
  Record(zip, ev);
  zip.DoAll = true;
  zip.SetDestDir(Dest());
  const std::string data(20000, 'L');
  zip.SetZipName(Archive(
      ZipBuilder().Add({.name = "long", .data = data, .uncompressed_size = 19999}).Build()));
  EXPECT_EQ(zip.UnZip(), 0);
  EXPECT_EQ(ev.bad_crc.size(), 1u);
  EXPECT_FALSE(fs::exists(Out("long")));
}

TEST_F(Extraction, TruncatedArchiveRaisesAndStops) {
  std::string bytes = ZipBuilder().Add({.name = "big", .data = std::string(40000, 'b')}).Build();
  // Keep the directory but cut the data short: the central record claims more than is there.
  const std::string central = bytes.substr(30 + 3 + 40000);
  bytes = bytes.substr(0, 30 + 3 + 1000) + central;
  TUnZipper zip;
  zip.DoAll = true;
  zip.SetDestDir(Dest());
  zip.SetZipName(Archive(bytes));
  // Reaching FAIL means UnZip returned normally; either exception type passes.
  try {
    zip.UnZip();
    FAIL();
  } catch (const EFatalUnzipError& e) {
    EXPECT_STREQ(e.what(), "Premature end of file reached");
  } catch (const EBadZipFile&) {
    // The shifted directory sends the reader to its scan; either way nothing is extracted.
  }
}

TEST_F(Extraction, PasswordsCheckByteAndRetry) {
  // Both entries use "pw"; one has a data descriptor and one does not, so both variants of the
  // password check are exercised.
  const std::string bytes =
      ZipBuilder()
          .Add({.name = "plain-dd", .data = "one", .password = "pw", .descriptor = true})
          .Add({.name = "crc-check", .data = "two", .password = "pw"})
          .Build();
  {
    TUnZipper zip;
    zip.DoAll = true;
    zip.Password = "pw";
    zip.SetDestDir(Dest());
    zip.SetZipName(Archive(bytes));
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(dir_.Read("out/plain-dd"), "one");
    EXPECT_EQ(dir_.Read("out/crc-check"), "two");
  }
  {
    TUnZipper zip;
    Events ev;
    Record(zip, ev);
    int asked = 0;
    // The handler runs once for the first entry; its password replaces "wrong" in zip.Password, so
    // the second entry opens without asking again.
    zip.OnBadPassword = [&](TUnZipper*, int, std::string& pw) {
      ++asked;
      pw = "pw";
    };
    zip.DoAll = true;
    zip.OverwriteMode = Always;
    zip.Password = "wrong";
    zip.SetDestDir(Dest());
    zip.SetZipName(Archive(bytes));
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(asked, 1);  // the handler's password then stays in force
    EXPECT_EQ(zip.Password, "pw");
  }
  {
    // With no OnBadPassword handler, both entries are skipped and OnStartUnZip never fires, so
    // nothing of theirs is decoded.
    TUnZipper zip;
    Events ev;
    Record(zip, ev);
    zip.DoAll = true;
    zip.Password = "nope";
    zip.SetDestDir(Dest() + "2");
    zip.SetZipName(Archive(bytes));
    EXPECT_EQ(zip.UnZip(), 0);
    EXPECT_EQ(ev.skipped.size(), 2u);
    EXPECT_TRUE(ev.started.empty());
  }
}

// Records what the reader asks and tells; answers with the choices and replies it is given.
class RecordedPrompts : public ReaderPrompts {
 public:
  std::optional<std::string> ChooseArchive(const ArchiveChoice& choice) override {
    asked.push_back("archive|" + choice.title + "|" + choice.filter + "|" + choice.initial_dir);
    return choice_;
  }
  std::optional<std::string> ChooseDestination(const std::string& start) override {
    asked.push_back("destination|" + start);
    return choice_;
  }
  bool ConfirmReplace(const std::string& caption, const std::string& question) override {
    asked.push_back(caption + "|" + question);
    return replace_;
  }
  void Alert(const std::string& caption, const std::string& text) override {
    asked.push_back("alert|" + caption + "|" + text);
  }
  void ProcessMessages() override { ++pumped; }

  std::optional<std::string> choice_;
  bool replace_ = false;
  std::vector<std::string> asked;
  int pumped = 0;
};

TEST_F(Extraction, OverwritePolicy) {
  const std::string bytes = ZipBuilder().Add({.name = "f.txt", .data = "new"}).Build();
  // OverwriteMode is left unset here, so an existing file is put to ConfirmReplace exactly once.
  // The answer decides both the count and the contents, and a refusal is reported as skip reason
  // 1.
  for (bool replace : {true, false}) {
    ScratchDir scratch;
    scratch.Write("out/f.txt", "old");
    RecordedPrompts prompts;
    prompts.replace_ = replace;
    TUnZipper zip;
    zip.SetPrompts(&prompts);
    Events ev;
    Record(zip, ev);
    zip.DoAll = true;
    zip.SetDestDir(scratch.str() + "/out");
    zip.SetZipName(WriteArchive(scratch, "t.zip", bytes));
    EXPECT_EQ(zip.UnZip(), replace ? 1 : 0);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{"File Exists Alert|Replace existing file f.txt?"});
    EXPECT_EQ(scratch.Read("out/f.txt"), replace ? "new" : "old");
    if (!replace) {
      EXPECT_EQ(ev.skipped, std::vector<std::string>{"1:f.txt"});
    }
  }
  dir_.Write("out/f.txt", "old");
  TUnZipper never;
  never.DoAll = true;
  // Never keeps "old" without consulting any prompts, and the count is 0.
  never.OverwriteMode = Never;
  never.SetDestDir(Dest());
  never.SetZipName(Archive(bytes));
  EXPECT_EQ(never.UnZip(), 0);
  EXPECT_EQ(dir_.Read("out/f.txt"), "old");
}

// The choosers and message pumping go to the caller's prompts (an entry in a method not
// decoded is an event, not a notice); without any, every choice is cancelled.
TEST_F(Extraction, QuestionsAndNoticesGoToTheCallersPrompts) {
  // odd.bin uses method 12, which the expected count of 1 shows is reported rather than decoded.
  // d.txt carries its own method-8 bytes.
  const std::string archive =
      Archive(ZipBuilder()
                  .Add({.name = "odd.bin", .data = "x", .method = 12})
                  .Add({.name = "d.txt",
                        .data = "hello",
                        .method = 8,
                        .compressed = std::string("\x01\x05\x00\xfa\xff", 5) + "hello"})
                  .Build());
  for (bool pump : {true, false}) {
    SCOPED_TRACE(pump);
    RecordedPrompts prompts;
    TUnZipper zip;
    zip.SetPrompts(&prompts);
    zip.DoProcessMessages = pump;
    zip.DoAll = true;
    zip.OverwriteMode = Always;
    prompts.choice_ = archive;
    // The trailing "?" makes SetZipName ask ChooseArchive, starting in the folder before it with a
    // backslash appended; the chosen path then becomes ZipName.
    zip.SetZipName(dir_.str() + "\\?");
    EXPECT_EQ(zip.ZipName(), archive);
    prompts.choice_ = Dest();
    zip.SetDestDir(dir_.str());
    // A bare "?" asks ChooseDestination, starting from the DestDir set just before, and the answer
    // becomes DestDir.
    zip.SetDestDir("?");
    EXPECT_EQ(zip.DestDir(), Dest());
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(prompts.asked,
              (std::vector<std::string>{"archive|Open a Zip File|Zip Files (*.ZIP)|*.zip|SFX Files "
                                        "(*.EXE)|*.exe|Jar Files (*.JAR)|*.jar|All Files "
                                        "(*.*)|*.*|" +
                                            dir_.str() + "\\",
                                        "destination|" + dir_.str()}));
    // Messages are pumped only when DoProcessMessages is set; otherwise ProcessMessages is never
    // called.
    EXPECT_EQ(prompts.pumped > 0, pump);
  }

  // With no prompts set, every "?" throws EUserCanceled, and DestDir keeps its previous value.
  TUnZipper nobody;
  nobody.SetDestDir(Dest());
  EXPECT_THROW(nobody.SetDestDir("?"), EUserCanceled);
  EXPECT_THROW(nobody.SetZipName("?"), EUserCanceled);
  EXPECT_EQ(nobody.DestDir(), Dest());
}

TEST_F(Extraction, AbandonedEntryLeavesAnEarlierFileIntact) {
  dir_.Write("out/keep.txt", "precious");
  TUnZipper zip;
  zip.DoAll = true;
  zip.OverwriteMode = Always;
  // Skipping in OnStartUnZip still counts both entries (2), but it writes neither and leaves the
  // existing keep.txt untouched.
  zip.OnStartUnZip = [](TUnZipper*, int, const std::string&, bool& skip) { skip = true; };
  zip.SetDestDir(Dest());
  zip.SetZipName(Archive(ZipBuilder()
                             .Add({.name = "keep.txt", .data = "other"})
                             .Add({.name = "fresh.txt", .data = "x"})
                             .Build()));
  EXPECT_EQ(zip.UnZip(), 2);
  EXPECT_EQ(dir_.Read("out/keep.txt"), "precious");
  EXPECT_FALSE(fs::exists(Out("fresh.txt")));
}

TEST_F(Extraction, DestinationsStayUnderDestDir) {
  TUnZipper zip;
  Events ev;
  Record(zip, ev);
  zip.DoAll = true;
  zip.RecreateDirs = true;
  // RootDir "SUB" is stripped from names that begin with it, ignoring case, so "Sub/Dir/a" lands
  // at out/Dir/a. DestDir loses its trailing backslash and RootDir gains one.
  zip.SetRootDir("SUB");
  zip.SetDestDir(Dest() + "\\");
  EXPECT_EQ(zip.DestDir(), Dest());
  EXPECT_EQ(zip.RootDir(), "SUB\\");
  zip.SetZipName(Archive(ZipBuilder()
                             .Add({.name = "Sub/Dir/a", .data = "1"})
                             .Add({.name = "/Tmp/b", .data = "2"})
                             .Add({.name = "C:/Tmp/c", .data = "3"})
                             .Add({.name = "../../evil", .data = "4"})
                             .Add({.name = "x/..\\..\\evil2", .data = "5"})
                             .Build()));
  // Leading "/" and "C:" are dropped so b and c land under out/Tmp. Both names with ".." are
  // skipped with reason 3, which keeps the count at 3.
  EXPECT_EQ(zip.UnZip(), 3);
  EXPECT_EQ(dir_.Read("out/Dir/a"), "1");
  EXPECT_EQ(dir_.Read("out/Tmp/b"), "2");
  EXPECT_EQ(dir_.Read("out/Tmp/c"), "3");
  EXPECT_EQ(ev.skipped, (std::vector<std::string>{"3:..\\..\\evil", "3:x\\..\\..\\evil2"}));
  EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "evil"));
  EXPECT_FALSE(fs::exists(dir_.path() / "evil2"));
}

TEST_F(Extraction, TestOnlyDecodesEverythingAndWritesNothing) {
  TUnZipper zip;
  Events ev;
  Record(zip, ev);
  zip.DoAll = true;
  zip.RecreateDirs = true;
  // TestOnly still decodes and checks every CRC, but creates nothing, not even the out folder that
  // RecreateDirs would make.
  zip.TestOnly = true;
  zip.SetDestDir(Dest());
  zip.SetZipName(Archive(ZipBuilder()
                             .Add({.name = "d/ok", .data = "fine"})
                             .Add({.name = "bad", .data = "data", .crc = 1})
                             .Build()));
  EXPECT_EQ(zip.UnZip(), 1);
  EXPECT_EQ(ev.bad_crc, std::vector<std::string>{"bad"});
  EXPECT_FALSE(fs::exists(Out("")));
}

#ifndef _WIN32
// A disk that takes no more bytes (a file size limit stands in for it) fails the entry with an
// error, whether the refused block is written in the middle of the entry or by the last flush:
// the CRC, taken over the decoded bytes, would pass the truncated file. Nothing of the entry
// stays, and a file it was to replace keeps its contents.
TEST_F(Extraction, AFullDiskFailsTheEntryAndKeepsTheFileItWouldReplace) {
  for (bool earlier_file : {false, true}) {
    // Both 100 and 40000 bytes exceed the 50-byte limit; the two sizes place the refused write in
    // the two spots the comment above describes.
    for (size_t size : {100u, 40000u}) {
      SCOPED_TRACE(std::to_string(size) + (earlier_file ? " over an earlier file" : ""));
      ScratchDir scratch;
      if (earlier_file) scratch.Write("out/f.bin", "old");
      TUnZipper zip;
      Events ev;
      zip.OverwriteMode = Always;
      ExtractAll(zip, ev, scratch.str() + "/out",
                 WriteArchive(
                     scratch, "t.zip",
                     ZipBuilder().Add({.name = "f.bin", .data = std::string(size, 'f')}).Build()));
      {
        // The limit is scoped so that it is lifted before the folder is listed and read below.
        const FileSizeLimit full(50);
        EXPECT_THROW(zip.UnZip(), EWriteError);
      }
      // A failed entry must never reach OnEndUnZip, and the listing must hold nothing but an
      // earlier file.
      EXPECT_TRUE(ev.ended.empty());
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(scratch.path() / "out")) {
        left.push_back(e.path().filename().string());
      }
      EXPECT_EQ(left,
                earlier_file ? std::vector<std::string>{"f.bin"} : std::vector<std::string>{});
      if (earlier_file) {
        EXPECT_EQ(scratch.Read("out/f.bin"), "old");
      }
    }
  }
}
#endif

// The questions asked of the file system about what exists.
class CountingFileSystem : public fakes::FakeFileSystem {
 public:
  bool FileExists(const std::string& path) override {
    ++queries;
    return FakeFileSystem::FileExists(path);
  }
  bool DirExists(const std::string& path) override {
    ++queries;
    return FakeFileSystem::DirExists(path);
  }
  std::optional<uint32_t> Attributes(const std::string& path) override {
    ++queries;
    return FakeFileSystem::Attributes(path);
  }
  int queries = 0;
};

// The stored attributes (read-only, hidden) go to the file only with RetainAttributes.
TEST(ExtractionAttributes, RetainAttributesGivesTheStoredOnes) {
  const std::string bytes =
      ZipBuilder().Add({.name = "f.txt", .data = "x", .external_attributes = 0x23}).Build();
  for (const bool retain : {true, false}) {
    SCOPED_TRACE(retain);
    fakes::FakeFileSystem files;
    files.AddDrive('C');
    files.AddFile("C:\\a.zip", bytes);
    // The file system is process-wide; it is reset to nullptr before the next pass so the fake is
    // not used after it is destroyed.
    platform::SetFileSystem(&files);
    TUnZipper zip;
    zip.RetainAttributes = retain;
    zip.DoAll = true;
    zip.SetDestDir("C:\\out");
    zip.SetZipName("C:\\a.zip");
    EXPECT_EQ(zip.UnZip(), 1);
    // A missing file gives 0, so the retain pass fails instead of reading absent attributes.
    const uint32_t attributes = files.Attributes("C:\\out\\f.txt").value_or(0);
    EXPECT_EQ(attributes & (platform::kAttrReadOnly | platform::kAttrHidden),
              retain ? platform::kAttrReadOnly | platform::kAttrHidden : 0u);
    platform::SetFileSystem(nullptr);
  }
}

// Extracts `n` files of one folder; the file system's answers counted.
int QueriesToExtract(int n) {
  CountingFileSystem files;
  files.AddDrive('C');
  ZipBuilder builder;
  for (int i = 0; i < n; ++i) builder.Add({.name = "docs/f" + std::to_string(i), .data = "x"});
  files.AddFile("C:\\a.zip", builder.Build());
  platform::SetFileSystem(&files);
  TUnZipper zip;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  zip.SetDestDir("C:\\out");
  zip.SetZipName("C:\\a.zip");
  EXPECT_EQ(zip.UnZip(), n);
  platform::SetFileSystem(nullptr);
  return files.queries;
}

// A folder is checked (no link on its way) and made once for all of its entries: each file
// costs one question (whether it is there to be replaced), however many share its folder.
TEST(ExtractionCost, AFolderIsCheckedOnceForItsEntries) {
  const int few = QueriesToExtract(50);
  const int many = QueriesToExtract(400);
  // 350 is the 400 − 50 extra files, so the bound allows at most one extra question per extra
  // file; checking the folder again for each file would exceed it.
  EXPECT_LE(many - few, 350);
}

}  // namespace
