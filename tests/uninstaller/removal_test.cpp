// Removing an installation by its uninstall log and record, on an in-memory Windows: the
// add-on's files go, the originals it replaced come back, only the folders it made go, and
// nothing outside the install directory and the shortcut folders is touched.
#include "uninstaller/removal.h"

#include <gtest/gtest.h>

#include "decode/crc32.h"
#include "tests/fakes/fake_file_system.h"

namespace {

using platform::kAttrArchive;
using platform::kAttrHidden;
using platform::kAttrReadOnly;

constexpr char kInstall[] = "C:\\Program Files\\QV4";
constexpr char kLog[] = "C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log";
constexpr char kRecord[] = "C:\\Program Files\\QV4\\UNINST\\rirovero1_0.rec";
constexpr char kKept[] = "C:\\Program Files\\QV4\\UNINST\\rirovero1_0.kept";
constexpr char kGroup[] = "C:\\Menu\\Programs\\RI rov ERO";
constexpr char kPrograms[] = "C:\\Menu\\Programs";
constexpr char kStartMenu[] = "C:\\Menu";
constexpr char kDesktop[] = "C:\\Desktop";
constexpr uint32_t kOld = 0x50210000;  // 1 January 2020

std::string In(std::string_view dir, std::string_view name) {
  return std::string(dir) + "\\" + std::string(name);
}

class Removal : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDrive('C');
    platform::SetFileSystem(&fs_);
    fs_.AddFile(In(kInstall, "qv4.exe"), "base product");
    fs_.AddDir(In(kInstall, "Work"));  // the base product's, empty
    fs_.AddFile(In(kInstall, "Work\\sample.txt"), "add-on");
    fs_.AddFile(In(kInstall, "RIROVERO\\a.txt"), "a");
    fs_.AddFile(In(kInstall, "RIROVERO\\SUB\\b.txt"), "b");
    // Two files of the base product that the add-on replaced, and the originals kept.
    fs_.AddFile(In(kInstall, "readme_en.txt"), "add-on readme");
    fs_.AddFile(In(kInstall, "LIB\\QV4_.txt"), "add-on lib");
    fs_.AddFile(In(kKept, "1"), "base readme", kOld);
    fs_.AddFile(In(kKept, "2"), "base lib", kOld);
    fs_.AddFile(In(kGroup, "RI rov ERO.lnk"));
    fs_.AddFile(In(kGroup, "Uninstall.lnk"));
    fs_.AddFile(In(kPrograms, "Other.lnk"));
    fs_.AddFile(In(kDesktop, "RI rov ERO.lnk"));
    fs_.AddFile(kLog, "");
    fs_.AddFile(kRecord, "");
    log_.header = {"Uninstall RI rov ERO", "Do you want to uninstall RI rov ERO?",
                   "RI rov ERO is completely uninstalled.",
                   "RI rov ERO is uninstalled but the following files are not deleted:"};
    log_.paths = {In(kInstall, "RIROVERO\\a.txt"),  In(kInstall, "RIROVERO\\SUB\\b.txt"),
                  In(kInstall, "Work\\sample.txt"), In(kInstall, "readme_en.txt"),
                  In(kInstall, "lib\\qv4_.TXT"),  // the entry's case, not the original's
                  In(kGroup, "RI rov ERO.lnk"),     In(kGroup, "Uninstall.lnk"),
                  In(kDesktop, "RI rov ERO.lnk")};
    record_.kept = {
        {In(kInstall, "readme_en.txt"), "1", kAttrReadOnly | kAttrHidden | kAttrArchive},
        {In(kInstall, "LIB\\QV4_.txt"), "2", kAttrArchive}};
    record_.created_dirs = {In(kInstall, "RIROVERO"), In(kInstall, "RIROVERO\\SUB"),
                            In(kInstall, "UNINST"), kGroup};
  }
  void TearDown() override { platform::SetFileSystem(nullptr); }

  RemovalResult Remove() {
    return RemoveInstallation(log_, record_, kLog, {kStartMenu, kPrograms, kDesktop});
  }

  fakes::FakeFileSystem fs_;
  UninstallLogFile log_;
  UninstallRecord record_;
};

TEST_F(Removal, OriginalsComeBackAndOnlyWhatTheInstallationMadeGoes) {
  const RemovalResult r = Remove();
  EXPECT_TRUE(r.Complete());
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "base readme");
  EXPECT_EQ(*fs_.Attributes(In(kInstall, "readme_en.txt")),
            kAttrReadOnly | kAttrHidden | kAttrArchive);
  EXPECT_EQ(*fs_.DosDateTime(In(kInstall, "readme_en.txt")), kOld);
  EXPECT_EQ(fs_.Content(In(kInstall, "LIB\\QV4_.txt")), "base lib");
  EXPECT_EQ(fs_.StoredPath(In(kInstall, "lib\\qv4_.txt")), In(kInstall, "LIB\\QV4_.txt"));
  EXPECT_TRUE(fs_.FileExists(In(kInstall, "qv4.exe")));
  EXPECT_TRUE(fs_.DirExists(In(kInstall, "Work")));  // emptied, but the base product's
  EXPECT_FALSE(fs_.DirExists(In(kInstall, "RIROVERO")));
  EXPECT_FALSE(fs_.DirExists(In(kInstall, "UNINST")));
  EXPECT_FALSE(fs_.DirExists(kGroup));
  EXPECT_TRUE(fs_.FileExists(In(kPrograms, "Other.lnk")));
  EXPECT_TRUE(fs_.DirExists(kDesktop));
}

TEST_F(Removal, LinesOutsideWhatTheInstallationMayTouchAreRefused) {
  const std::vector<std::string> forged = {
      "C:\\Users\\user\\Documents\\thesis.doc",
      "C:\\Data\\keep.txt",
      "c:\\windows\\win.ini",
      In(kInstall, ".\\qv4.exe"),
      In(kInstall, "..\\..\\Windows\\system.ini"),
      In(kInstall, "qv4.exe."),
      In(kInstall, "qv4.exe:stream"),
      In(kInstall, "qv4?.exe"),
      In(kInstall, "Work\\\\sample2.txt"),
      "qv4.exe",
      "\\\\server\\share\\x.lnk",
      In(kPrograms, "notes.txt"),        // a shortcut folder holds only shortcuts of ours
      "C:\\Program Files\\QV4X\\a.txt",  // siblings that share a prefix
      "C:\\Program Files\\QV4 backup\\qv4.exe",
      "C:\\DesktopOld\\x.lnk",
      kInstall,
      kRecord,
      In(kKept, "1"),
      kLog,
  };
  const std::vector<std::string> kept = {
      forged[0],     forged[1],  forged[2],  forged[11],
      forged[12],    forged[13], forged[14], In(kInstall, "qv4.exe"),
      In(kKept, "1")};
  for (const std::string& path : kept) fs_.AddFile(path, "x");
  log_.paths = forged;
  const RemovalResult r = Remove();
  EXPECT_EQ(r.refused, forged);
  for (const std::string& path : kept) EXPECT_EQ(fs_.Content(path), "x") << path;
  EXPECT_TRUE(fs_.DirExists("C:\\Users\\user\\Documents"));
  EXPECT_TRUE(fs_.DirExists("C:\\Data"));
  EXPECT_FALSE(r.Complete());
}

TEST_F(Removal, ForgedRecordLinesAreRefused) {
  for (const char* dir : {"C:\\Data", "C:\\Program Files\\QV4 backup", "C:\\DesktopOld"}) {
    fs_.AddDir(dir);
  }
  fs_.AddFile(In(kKept, "3"), "kept?");
  fs_.AddFile("C:\\Data\\x.txt", "user's");
  record_.kept.push_back({"C:\\Data\\x.txt", "3", 0});
  record_.kept.push_back({In(kInstall, "y.txt"), "..\\..\\qv4.exe", 0});
  const std::vector<std::string> dirs = {"C:\\Data",
                                         kPrograms,
                                         kStartMenu,
                                         kDesktop,
                                         kInstall,
                                         "C:\\Program Files",
                                         "C:\\Program Files\\QV4 backup",
                                         "C:\\DesktopOld",
                                         In(kInstall, "UNINST\\..\\..")};
  record_.created_dirs.insert(record_.created_dirs.end(), dirs.begin(), dirs.end());
  record_.unlogged_files = {"C:\\Data\\x.txt"};
  const RemovalResult r = Remove();
  std::vector<std::string> refused = {"C:\\Data\\x.txt", In(kInstall, "y.txt"), "C:\\Data\\x.txt"};
  refused.insert(refused.end(), dirs.begin(), dirs.end());
  EXPECT_EQ(r.refused, refused);
  EXPECT_EQ(fs_.Content("C:\\Data\\x.txt"), "user's");
  EXPECT_TRUE(fs_.FileExists(In(kKept, "3")));
  for (size_t i = 0; i + 1 < dirs.size(); ++i) EXPECT_TRUE(fs_.DirExists(dirs[i])) << dirs[i];
}

TEST_F(Removal, ALogOutsideAnUninstFolderHasNoInstallDirectory) {
  const std::string log = In(kInstall, "rirovero1_0.log");
  fs_.AddFile(log, "");
  const RemovalResult r = RemoveInstallation(log_, {}, log, {kStartMenu, kPrograms, kDesktop});
  EXPECT_EQ(r.refused.size(), 5u);  // all but the three shortcuts
  EXPECT_TRUE(fs_.FileExists(In(kInstall, "RIROVERO\\a.txt")));
  EXPECT_FALSE(fs_.FileExists(In(kDesktop, "RI rov ERO.lnk")));
}

TEST_F(Removal, WhatCannotBeDoneStaysForALaterRun) {
  fs_.Lock(In(kInstall, "readme_en.txt"));
  RemovalResult r = Remove();
  EXPECT_EQ(r.not_deleted, std::vector<std::string>{In(kInstall, "readme_en.txt")});
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "add-on readme");
  const auto log_rest = ReadUninstallLog(kLog);
  ASSERT_TRUE(log_rest);
  EXPECT_EQ(log_rest->header, log_.header);
  EXPECT_EQ(log_rest->paths, r.not_deleted);
  EXPECT_EQ(fs_.Content(kLog).substr(fs_.Content(kLog).size() - 2), "\r\n");
  const auto record_rest = ReadUninstallRecord(kRecord);
  ASSERT_TRUE(record_rest);
  EXPECT_EQ(record_rest->kept, std::vector<KeptFile>{record_.kept[0]});
  EXPECT_EQ(record_rest->created_dirs, record_.created_dirs);
  EXPECT_TRUE(fs_.FileExists(In(kKept, "1")));
  EXPECT_FALSE(fs_.DirExists(kGroup));

  fs_.Unlock(In(kInstall, "readme_en.txt"));
  log_ = *log_rest;
  record_ = *record_rest;
  r = Remove();
  EXPECT_TRUE(r.Complete());
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "base readme");
  EXPECT_FALSE(fs_.DirExists(In(kInstall, "UNINST")));
}

// A file the installation deleted (a stale shortcut) comes back where nothing took its place.
TEST_F(Removal, DeletedFileComesBackOnlyToAFreePlace) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    fs_ = fakes::FakeFileSystem();
    SetUp();
    const std::string stale = In(kInstall, "UNINST\\old.lnk");
    fs_.AddFile(In(kKept, "3"), "old link", kOld);
    if (taken) fs_.AddFile(stale, "the user's new link");
    record_.kept.push_back({stale, "3", kAttrArchive});
    const RemovalResult r = Remove();
    EXPECT_EQ(fs_.Content(stale), taken ? "the user's new link" : "old link");
    EXPECT_EQ(r.not_restored, taken ? std::vector<std::string>{stale} : std::vector<std::string>{});
    EXPECT_EQ(fs_.FileExists(In(kKept, "3")), taken);
    EXPECT_EQ(fs_.FileExists(kRecord), taken);
  }
}

TEST_F(Removal, APathListedTwiceKeepsItsRestoredOriginal) {
  log_.paths.push_back(In(kInstall, "README_EN.TXT"));
  const RemovalResult r = Remove();
  EXPECT_TRUE(r.Complete());
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "base readme");
}

// Without its kept copy the original cannot come back: the file in its place stays (it may be
// the original itself), and the loss is reported once.
TEST_F(Removal, AKeptOriginalThatIsGoneIsReported) {
  fs_.Erase(In(kKept, "2"));
  const RemovalResult r = Remove();
  EXPECT_EQ(r.not_restored, std::vector<std::string>{In(kInstall, "LIB\\QV4_.txt")});
  EXPECT_EQ(fs_.Content(In(kInstall, "LIB\\QV4_.txt")), "add-on lib");
  EXPECT_TRUE(r.nothing_left);  // nothing a later run could do
  EXPECT_FALSE(fs_.FileExists(kRecord));
}

// The same installation as it is on disk, with the sums of what it placed and an original
// that has the very bytes of the add-on's file, removed as rmvlogex does.
class JournaledRemoval : public Removal {
 protected:
  void SetUp() override {
    fs_ = fakes::FakeFileSystem();
    Removal::SetUp();
    record_.sums.clear();
    fs_.AddFile(In(kInstall, "same.txt"), "same bytes");
    fs_.AddFile(In(kKept, "3"), "same bytes", kOld);
    log_.paths.push_back(In(kInstall, "same.txt"));
    record_.kept.push_back({In(kInstall, "same.txt"), "3", kAttrArchive});
    for (const std::string& path : log_.paths) {
      const std::string content = fs_.Content(path);
      const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
      record_.sums.push_back({path,
                              {static_cast<int64_t>(content.size()),
                               ~crc32::Update(0xFFFFFFFF, bytes, content.size())}});
    }
    WriteUninstallLog(kLog, log_);
    WriteUninstallRecord(kRecord, record_);
  }

  RemovalResult RemoveFromDisk() {
    const auto log = ReadLogOrJournal(kLog);
    const auto record = ReadUninstallRecord(kRecord);
    if (!log || !record) {
      ADD_FAILURE() << "unreadable";
      return {};
    }
    return RemoveInstallation(*log, *record, kLog, {kStartMenu, kPrograms, kDesktop});
  }
};

// Killed after any of its changes to the disk (a file deleted, an original back, a step marked
// done, the log rewritten...) and run again, the removal ends as one that was never
// interrupted: the base product as before, nothing of the add-on, no log. Killed between
// deleting its journal, its last word, and the folder that held it, it leaves that folder
// empty, and nothing to run again.
TEST_F(JournaledRemoval, KilledAtAnyStepAndRunAgainEndsAsAnUninterruptedOne) {
  const std::string machine = fs_.Listing();
  ASSERT_TRUE(RemoveFromDisk().Complete());
  const std::string removed = fs_.Listing();
  fs_.AddDir(In(kInstall, "UNINST"));
  const std::string removed_but_its_folder = fs_.Listing();
  EXPECT_EQ(fs_.Content(In(kInstall, "same.txt")), "same bytes");
  EXPECT_EQ(*fs_.DosDateTime(In(kInstall, "same.txt")), kOld);
  for (int64_t changes = 0;; ++changes) {
    SCOPED_TRACE("killed after " + std::to_string(changes) + " changes");
    SetUp();
    ASSERT_EQ(fs_.Listing(), machine);
    fs_.KillAfter(changes);
    bool killed = false;
    try {
      RemoveFromDisk();
    } catch (const fakes::FakeFileSystem::Killed&) {
      killed = true;
    }
    fs_.KillAfter(-1);
    if (!killed) {
      EXPECT_EQ(fs_.Listing(), removed);
      break;
    }
    if (!ReadLogOrJournal(kLog)) {
      const std::string listing = fs_.Listing();
      EXPECT_TRUE(listing == removed || listing == removed_but_its_folder) << listing;
      continue;
    }
    const RemovalResult r = RemoveFromDisk();
    EXPECT_TRUE(r.Complete());
    EXPECT_EQ(fs_.Listing(), removed);
  }
}

// Another program updated a file the add-on had replaced, and the user edited one of the
// add-on's own: both stay as they are, named in the report; the original waits beside the
// log, which keeps their lines, so the installation is not taken for removed.
TEST_F(JournaledRemoval, FilesChangedSinceTheInstallationStay) {
  fs_.AddFile(In(kInstall, "readme_en.txt"), "the base product's update");
  fs_.AddFile(In(kInstall, "RIROVERO\\a.txt"), "the user's notes");
  const RemovalResult r = RemoveFromDisk();
  EXPECT_EQ(r.changed, (std::vector<std::string>{In(kInstall, "RIROVERO\\a.txt"),
                                                 In(kInstall, "readme_en.txt")}));
  EXPECT_TRUE(r.not_restored.empty());
  EXPECT_FALSE(r.Complete());
  EXPECT_FALSE(r.nothing_left);
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "the base product's update");
  EXPECT_EQ(fs_.Content(In(kInstall, "RIROVERO\\a.txt")), "the user's notes");
  EXPECT_EQ(fs_.Content(In(kKept, "1")), "base readme");
  EXPECT_EQ(fs_.Content(In(kInstall, "LIB\\QV4_.txt")), "base lib");
  EXPECT_EQ(
      ReadUninstallLog(kLog)->paths,
      (std::vector<std::string>{In(kInstall, "RIROVERO\\a.txt"), In(kInstall, "readme_en.txt")}));
  const auto rest = ReadUninstallRecord(kRecord);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->kept, std::vector<KeptFile>{record_.kept[0]});
  EXPECT_EQ(rest->sums.size(), 2u);
  EXPECT_FALSE(fs_.FileExists(In(kInstall, "UNINST\\rirovero1_0.run")));
}

// The log and record of a removal that is done, brought back from a backup and run again:
// every original is in its place, and nothing is deleted. An original with the very bytes of
// the add-on's file cannot be told from it: it stays too, named as not put back.
TEST_F(JournaledRemoval, AStaleLogDeletesNothing) {
  const std::string log = fs_.Content(kLog);
  const std::string record = fs_.Content(kRecord);
  ASSERT_TRUE(RemoveFromDisk().Complete());
  const std::string removed = fs_.Listing();
  fs_.AddFile(kLog, log);
  fs_.AddFile(kRecord, record);
  const RemovalResult r = RemoveFromDisk();
  EXPECT_EQ(r.not_restored, std::vector<std::string>{In(kInstall, "same.txt")});
  EXPECT_TRUE(r.not_deleted.empty() && r.changed.empty() && r.refused.empty());
  EXPECT_TRUE(r.nothing_left);
  EXPECT_EQ(fs_.Listing(), removed);
}

// What stops the log or the record from going is named, and the removal is not complete.
TEST_F(JournaledRemoval, ALogThatCannotGoIsReported) {
  fs_.SetAttributes(kLog, kAttrReadOnly);
  EXPECT_TRUE(RemoveFromDisk().Complete());  // a read-only log goes all the same
  SetUp();
  fs_.SetUndeletable(kLog);
  const RemovalResult r = RemoveFromDisk();
  EXPECT_EQ(r.not_deleted, std::vector<std::string>{kLog});
  EXPECT_FALSE(r.nothing_left);
  EXPECT_FALSE(r.Complete());
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "base readme");
  // The journal stays with the log: the next run finishes.
  fs_.SetUndeletable(kLog, false);
  EXPECT_TRUE(RemoveFromDisk().Complete());
  EXPECT_FALSE(fs_.DirExists(In(kInstall, "UNINST")));
}

// Someone put files of their own into folders the installation made: the add-on goes all the
// same, with its log, record and journal, and each folder that stays is named, so the removal
// does not count as complete; the user's files stay.
TEST_F(JournaledRemoval, FoldersKeptForSomeoneElsesFilesAreNamed) {
  fs_.AddFile(In(kInstall, "UNINST\\notes.txt"), "the user's");
  fs_.AddFile(In(kGroup, "Other program.lnk"), "another program's");
  const RemovalResult r = RemoveFromDisk();
  EXPECT_TRUE(r.nothing_left);
  EXPECT_FALSE(r.Complete());
  EXPECT_TRUE(r.not_deleted.empty() && r.changed.empty() && r.not_restored.empty());
  EXPECT_EQ(r.folders_left, (std::vector<std::string>{In(kInstall, "UNINST"), kGroup}));
  EXPECT_EQ(fs_.Content(In(kInstall, "UNINST\\notes.txt")), "the user's");
  EXPECT_FALSE(fs_.FileExists(kLog));
  EXPECT_FALSE(fs_.DirExists(kKept));
  EXPECT_EQ(fs_.Content(In(kInstall, "readme_en.txt")), "base readme");
}

}  // namespace
