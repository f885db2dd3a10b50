// The install run when the machine fails it: a disk that fills in the middle of the
// extraction, a payload volume that goes away, an uninstall log that cannot be written, a
// program group that cannot be made. Each ends as the run's rules say, and nothing the user
// had before the run is lost: a failed run puts every file back as it was.
#include <functional>
#include <map>
#include <tuple>

#include "tests/engine/engine_fixture.h"

namespace {

struct FileState {
  std::string content;
  uint32_t attributes;
  uint32_t date;
  bool operator==(const FileState&) const = default;
};
using MachineFiles = std::map<std::string, FileState>;

void PrintTo(const FileState& f, std::ostream* os) {
  *os << '"' << f.content << '"';
}

class InstallFaultsTest : public EngineTest {
 protected:
  InstallFaultsTest() { UserFiles(); }

  // What the user has that the payload replaces or adds to.
  void UserFiles() {
    fs().AddFile(In(kInstall, "RIrovERO\\readme.txt"), "old readme", kOlder);
    fs().AddFile(In(kSystem, "qv4.dll"), "old core", kOlder);
    fs().AddFile(kLog, kOldLog, kOlder);
    fs().AddFile(In(kGroup, "RI rov ERO Info.lnk"), "old link", kOlder);
  }

  // Every file of the machine, by path.
  MachineFiles Files() {
    MachineFiles files;
    Walk("C:", files);
    return files;
  }

  // The run took the abort path: the data-copy error names `volume` and is followed by
  // `reason`, why the run stopped; the machine holds exactly the files it held before.
  void ExpectAbortedAsBefore(const MachineFiles& before, const std::string& volume,
                             const std::string& reason) {
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{
                  "Data-copy error. It seems likely that the install application is not in the "
                  "administrator mode or the " +
                  volume + " file is corrupted. Installation will be terminated.\r\n" + reason});
    EXPECT_FALSE(run().Finished());
    EXPECT_EQ(outcome(), InstallOutcome::Aborted);
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
    EXPECT_FALSE(fs().DirExists(kKept));
  }

  static constexpr char kOldLog[] = "old header|\r\nC:\\QV4\\RIrovERO\\readme.txt\r\n";

 private:
  void Walk(const std::string& dir, MachineFiles& files) {
    for (const platform::DirEntry& e : fs().List(dir)) {
      const std::string path = dir + "\\" + e.name;
      if ((e.attributes & platform::kAttrDirectory) != 0) {
        Walk(path, files);
      } else {
        files[path] = {fs().Content(path), e.attributes, fs().DosDateTime(path).value_or(0)};
      }
    }
  }
};

// Before anything changes, the payload's size unpacked is weighed against the free space on
// the target's disk (every file is unpacked there first) and on the system directory's (its
// files): a disk short of room stops the run with both figures, the run counts as failed, and
// the machine stays as it was. A disk holding both takes the payload once.
TEST_F(InstallFaultsTest, DisksWithoutRoomForThePayloadStopTheRunFirst) {
  constexpr int64_t kKilobyte = 1024;
  const std::string advice =
      "Free some disk space and start the install program again. Nothing was changed.";
  const auto short_of = [](const std::string& folder, const std::string& needed,
                           const std::string& free) {
    return "Not enough free space on the disk of the \"" + folder +
           "\" folder: the installation needs " + needed + ", " + free + " is free.\r\n";
  };
  struct Case {
    std::string name;
    std::string language;
    std::string system_dir;
    int64_t c_free, d_free;  // -1: no limit; -2: just room for the run
    std::string message;     // empty: the installation goes on
  };
  // 30 KB for the target, 20 KB for the system directory, and the product's few bytes.
  const std::vector<Case> cases = {
      {"one disk, short of the whole payload", "en", kSystem, 50 * kKilobyte, -1,
       short_of("C:\\QV4", "51 KB", "50 KB") + advice},
      {"one disk, room for the payload", "en", kSystem, -2, -1, ""},
      {"the system directory's disk short of its files", "en", "D:\\WINDOWS\\system32", -1,
       20 * kKilobyte, short_of("D:\\WINDOWS\\system32", "21 KB", "20 KB") + advice},
      {"the target's disk holds the system files only while unpacking", "en",
       "D:\\WINDOWS\\system32", 31 * kKilobyte, -1, short_of("C:\\QV4", "51 KB", "31 KB") + advice},
      {"both disks short", "en", "D:\\WINDOWS\\system32", 10 * kKilobyte, 0,
       short_of("C:\\QV4", "51 KB", "10 KB") + short_of("D:\\WINDOWS\\system32", "21 KB", "0 KB") +
           advice},
      {"in Russian", "ru", kSystem, 50 * kKilobyte, -1,
       "Недостаточно места на диске, где находится папка \"C:\\QV4\": для установки нужно 51 "
       "КБ, свободно 50 КБ.\r\nОсвободите место на диске и запустите программу установки снова. "
       "Ничего не изменено."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Fresh();
    UserFiles();
    Configure(test.language);
    config.SystemDir = test.system_dir;
    fs().AddDrive('D');
    fs().AddDir(test.system_dir);
    SetPayload(ProductPayload()
                   .Add(Entry("LIB/big.bin", std::string(30 * kKilobyte, 'b')))
                   .Add(Entry("SYSTEM/big.dll", std::string(20 * kKilobyte, 's'))));
    // Room for the payload and the run's own small files (journal, log, record).
    fs().SetFreeSpace(test.c_free == -2 ? 51 * kKilobyte + 4096 : test.c_free);
    fs().SetFreeSpace('D', test.d_free);
    const std::string before = fs().Listing();
    Run();
    if (test.message.empty()) {
      EXPECT_EQ(outcome(), InstallOutcome::Installed);
      continue;
    }
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{test.message});
    EXPECT_EQ(outcome(), InstallOutcome::Aborted);
    EXPECT_EQ(fs().Listing(), before);
  }
}

// Another program fills the disk while the payload is staged: the entry being written fails
// instead of being placed cut short, the whole run is undone, and the message says the disk
// is full.
TEST_F(InstallFaultsTest, FullDiskInTheMiddleOfExtraction) {
  SetPayload(ProductPayload()
                 .Add(Entry("LIB/big1.bin", std::string(30000, '1')))
                 .Add(Entry("LIB/big2.bin", std::string(30000, '2'))));
  const MachineFiles before = Files();
  fs().SetFreeSpace(1 << 30);
  fs().WhenChanged(3, [&] { fs().SetFreeSpace(40000); });
  Run();
  ExpectAbortedAsBefore(before, "RIrovERO.dat",
                        "Stream write error\r\nThe disk of the \"C:\\QV4\" folder is full: 0 KB "
                        "is free.");
  EXPECT_TRUE(LinkFiles().empty());  // it ended in the extraction, not at the full log
}

// The system directory on another disk: a file kept aside from there is copied to the
// target's disk, and that disk is too full for it, so the copy fails part-way. No cut copy
// stays in the kept folder; the run, which then fails (its second volume is gone), leaves no
// kept folder either, and the machine as it was.
TEST_F(InstallFaultsTest, AKeptCopyThatDoesNotFitLeavesNothingBehind) {
  fs().AddDrive('D');
  config.SystemDir = "D:\\WINDOWS\\system32";
  fs().AddFile("D:\\WINDOWS\\system32\\qv4.dll", std::string(50000, 'o'), kOlder);
  config.VolumeCount = 2;
  SetPayload(ProductPayload());
  fs().SetFreeSpace('C', 20000);
  const std::string before = fs().Listing();
  Run();
  EXPECT_EQ(outcome(), InstallOutcome::Aborted);
  EXPECT_EQ(fs().Listing(), before);
  EXPECT_FALSE(fs().DirExists(kKept));
}

// Volume 1 is placed, replacing the user's files; volume 2 is gone when its turn comes (the
// disk was taken out) or ends in the middle of an entry. The run is undone, volume 1 too.
TEST_F(InstallFaultsTest, VolumeThatDisappearsBetweenVolumes) {
  const std::string cut =
      ZipBuilder().Add(Entry("LIB/second.bin", std::string(40000, 's'))).Build();
  const std::string volume2 = std::string(kPayload) + "2";
  const std::string cannot_open = "Cannot open file \"C:\\Setup\\RIrovERO.dat2\"";
  const std::vector<std::tuple<std::string, std::function<void()>, std::string>> faults = {
      {"unreadable", [&] { fs().Lock(volume2); }, cannot_open},
      {"removed", [&] { fs().Erase(volume2); }, cannot_open},
      // The central directory is all there; the entry's data stop after 1000 bytes.
      {"cut short",
       [&] {
         fs().Erase(volume2);
         fs().AddFile(volume2, cut.substr(0, 1100) + cut.substr(cut.find("PK\x01\x02")));
       },
       "Premature end of file reached"},
  };
  for (const auto& [what, fault, reason] : faults) {
    SCOPED_TRACE(what);
    Fresh();
    UserFiles();
    config.VolumeCount = 2;
    SetPayload(ProductPayload());
    SetPayload(ZipBuilder().Add(Entry("LIB/second.bin", "second")), 2);
    fault();
    const MachineFiles before = Files();
    Run();
    ExpectAbortedAsBefore(before, "RIrovERO.dat2", reason);
  }
}

// The finishing step cannot write the uninstall log: the run is undone, placed files and
// shortcuts included, and the old log stays as it was.
TEST_F(InstallFaultsTest, UninstallLogThatCannotBeWritten) {
  SetPayload(ProductPayload());
  const MachineFiles before = Files();
  fs().SetUnwritable(kLog);
  Run();
  ExpectAbortedAsBefore(before, "RIrovERO.dat",
                        "Cannot create file \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  EXPECT_EQ(fs().Content(kLog), kOldLog);
}

// The program group cannot be made: the installation still completes and the report names
// the group; the files the payload does not replace are untouched, and so is the Programs
// folder.
TEST_F(InstallFaultsTest, ShortcutFolderThatCannotBeCreated) {
  fs().Erase(In(kGroup, "RI rov ERO Info.lnk"));
  fs().RemoveDir(kGroup);
  SetPayload(ProductPayload());
  const MachineFiles before = Files();
  fs().SetReadOnlyDir(kPrograms);
  Run();
  EXPECT_TRUE(run().Finished());
  EXPECT_EQ(problems().group_error, "Could not create the \"RI rov ERO\" program group.\r\n");
  EXPECT_FALSE(fs().DirExists(kGroup));
  // The payload replaces three of the user's files; every other one is as it was.
  MachineFiles kept = before;
  for (const std::string& replaced :
       {In(kInstall, "RIrovERO\\readme.txt"), In(kSystem, "qv4.dll"), std::string(kLog)}) {
    kept.erase(replaced);
  }
  MachineFiles now = Files();
  std::erase_if(now, [&kept](const auto& file) { return kept.count(file.first) == 0; });
  EXPECT_EQ(now, kept);
  EXPECT_EQ(fs().Content(In(kInstall, "RIrovERO\\readme.txt")), "readme");
}

}  // namespace
