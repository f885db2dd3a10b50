// Removing an installation by its uninstall log, on an in-memory Windows.
#include "uninstaller/removal.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_file_system.h"

namespace {

constexpr char kInstall[] = "C:\\Program Files\\QV4";
constexpr char kLog[] = "C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log";
constexpr char kGroup[] = "C:\\Menu\\Programs\\RI rov ERO";
constexpr char kPrograms[] = "C:\\Menu\\Programs";
constexpr char kDesktop[] = "C:\\Desktop";

class Removal : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDrive('C');
    fs_.AddFile(std::string(kInstall) + "\\qv4.exe", "base product");
    fs_.AddFile(std::string(kInstall) + "\\RIROVERO\\a.txt", "a");
    fs_.AddFile(std::string(kInstall) + "\\RIROVERO\\SUB\\b.txt", "b");
    fs_.AddFile(std::string(kGroup) + "\\RI rov ERO.lnk");
    fs_.AddFile(std::string(kGroup) + "\\Uninstall.lnk");
    fs_.AddFile(std::string(kPrograms) + "\\Other.lnk");
    fs_.AddFile(std::string(kDesktop) + "\\RI rov ERO.lnk");
    fs_.AddFile(kLog, "");
    platform::SetFileSystem(&fs_);
    log_.header = {"Uninstall RI rov ERO", "Do you want to uninstall RI rov ERO?",
                   "RI rov ERO is completely uninstalled.",
                   "RI rov ERO is uninstalled but the following files are not deleted:"};
    log_.paths = {std::string(kInstall) + "\\RIROVERO\\a.txt",
                  std::string(kInstall) + "\\RIROVERO\\SUB\\b.txt",
                  std::string(kGroup) + "\\RI rov ERO.lnk", std::string(kGroup) + "\\Uninstall.lnk",
                  std::string(kDesktop) + "\\RI rov ERO.lnk"};
  }
  void TearDown() override { platform::SetFileSystem(nullptr); }

  RemovalResult Remove() { return RemoveInstallation(log_, kLog, {kDesktop, kPrograms}); }

  fakes::FakeFileSystem fs_;
  UninstallLogFile log_;
};

TEST_F(Removal, RemovesWhatTheLogListsAndTheFoldersItEmptied) {
  fs_.SetAttributes(std::string(kInstall) + "\\RIROVERO\\a.txt", platform::kAttrReadOnly);
  const RemovalResult r = Remove();
  EXPECT_TRUE(r.Complete());
  EXPECT_FALSE(fs_.DirExists(std::string(kInstall) + "\\RIROVERO"));
  EXPECT_FALSE(fs_.DirExists(std::string(kInstall) + "\\UNINST"));
  EXPECT_FALSE(fs_.DirExists(kGroup));
  EXPECT_TRUE(fs_.FileExists(std::string(kInstall) + "\\qv4.exe"));
  EXPECT_TRUE(fs_.FileExists(std::string(kPrograms) + "\\Other.lnk"));
  EXPECT_TRUE(fs_.DirExists(kDesktop));  // emptied, but a folder of the user's
}

TEST_F(Removal, UnsafeLinesAreRefusedAndNothingUnlistedIsTouched) {
  fs_.AddFile("C:\\Windows\\system.ini", "keep");
  fs_.AddFile("C:\\Program Files\\QV4\\RIROVERO\\mine.txt", "user's own");
  log_.paths = {"C:\\Program Files\\QV4\\..\\..\\Windows\\system.ini", "system.ini",
                "\\\\server\\share\\x", "C:\\Program Files\\QV4\\RIROVERO\\a.txt"};
  const RemovalResult r = Remove();
  EXPECT_EQ(r.refused.size(), 3u);
  EXPECT_TRUE(fs_.FileExists("C:\\Windows\\system.ini"));
  EXPECT_TRUE(fs_.FileExists("C:\\Program Files\\QV4\\RIROVERO\\mine.txt"));
  EXPECT_FALSE(fs_.FileExists("C:\\Program Files\\QV4\\RIROVERO\\a.txt"));
}

TEST_F(Removal, WhatCannotBeDeletedStaysListed) {
  fs_.Lock(std::string(kInstall) + "\\RIROVERO\\SUB\\b.txt");
  const RemovalResult r = Remove();
  EXPECT_EQ(r.not_deleted,
            std::vector<std::string>{std::string(kInstall) + "\\RIROVERO\\SUB\\b.txt"});
  const auto rest = ReadUninstallLog(kLog);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->header, log_.header);
  EXPECT_EQ(rest->paths, r.not_deleted);
  EXPECT_EQ(fs_.Content(kLog).substr(fs_.Content(kLog).size() - 2), "\r\n");
}

TEST(UninstallLogFile, ReadsAnyLineEnd) {
  fakes::FakeFileSystem fs;
  fs.AddDrive('C');
  fs.AddFile("C:\\l.log", "A|B|C|D|\r\nC:\\x\rC:\\y\nC:\\z");
  platform::SetFileSystem(&fs);
  const auto log = ReadUninstallLog("C:\\l.log");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->header[3], "D");
  EXPECT_EQ(log->paths, (std::vector<std::string>{"C:\\x", "C:\\y", "C:\\z"}));
  fs.AddFile("C:\\bad.log", "no header here\r\n");
  EXPECT_FALSE(ReadUninstallLog("C:\\bad.log"));
  EXPECT_FALSE(ReadUninstallLog("C:\\missing.log"));
  platform::SetFileSystem(nullptr);
}

}  // namespace
