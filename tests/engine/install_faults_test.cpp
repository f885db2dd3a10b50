// The install run when the machine fails it: a disk that fills in the middle of the
// extraction, a payload volume that goes away, an uninstall log that cannot be written, a
// program group that cannot be made. Each ends as the run's rules say, and nothing the user
// had before the run is lost: a failed run puts every file back as it was.
#include <functional>
#include <map>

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

  // The run took the abort path: the data-copy error names `volume`, and the machine holds
  // exactly the files it held before.
  void ExpectAbortedAsBefore(const MachineFiles& before, const std::string& volume) {
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{
                  "Data-copy error. It seems likely that the install application is not in the "
                  "administrator mode or the " +
                  volume + " file is corrupted. Installation will be terminated."});
    EXPECT_FALSE(run().Finished());
    EXPECT_EQ(outcome(), InstallOutcome::Aborted);
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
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

// The disk fills while the payload is staged: the entry being written fails instead of being
// placed cut short, and the whole run is undone.
TEST_F(InstallFaultsTest, FullDiskInTheMiddleOfExtraction) {
  SetPayload(ProductPayload()
                 .Add(Entry("LIB/big1.bin", std::string(30000, '1')))
                 .Add(Entry("LIB/big2.bin", std::string(30000, '2'))));
  const MachineFiles before = Files();
  fs().SetFreeSpace(40000);
  Run();
  ExpectAbortedAsBefore(before, "RIrovERO.dat");
  EXPECT_TRUE(LinkFiles().empty());  // it ended in the extraction, not at the full log
}

// Volume 1 is placed, replacing the user's files; volume 2 is gone when its turn comes (the
// disk was taken out) or ends in the middle of an entry. The run is undone, volume 1 too.
TEST_F(InstallFaultsTest, VolumeThatDisappearsBetweenVolumes) {
  const std::string cut =
      ZipBuilder().Add(Entry("LIB/second.bin", std::string(40000, 's'))).Build();
  const std::string volume2 = std::string(kPayload) + "2";
  const std::vector<std::pair<std::string, std::function<void()>>> faults = {
      {"unreadable", [&] { fs().Lock(volume2); }},
      {"removed", [&] { fs().Erase(volume2); }},
      // The central directory is all there; the entry's data stop after 1000 bytes.
      {"cut short",
       [&] {
         fs().Erase(volume2);
         fs().AddFile(volume2, cut.substr(0, 1100) + cut.substr(cut.find("PK\x01\x02")));
       }},
  };
  for (const auto& [what, fault] : faults) {
    SCOPED_TRACE(what);
    Fresh();
    UserFiles();
    config.VolumeCount = 2;
    SetPayload(ProductPayload());
    SetPayload(ZipBuilder().Add(Entry("LIB/second.bin", "second")), 2);
    fault();
    const MachineFiles before = Files();
    Run();
    ExpectAbortedAsBefore(before, "RIrovERO.dat2");
  }
}

// The finishing step cannot write the uninstall log: the run is undone, placed files and
// shortcuts included, and the old log stays as it was.
TEST_F(InstallFaultsTest, UninstallLogThatCannotBeWritten) {
  SetPayload(ProductPayload());
  const MachineFiles before = Files();
  fs().SetUnwritable(kLog);
  Run();
  ExpectAbortedAsBefore(before, "RIrovERO.dat");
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
