// The program group and the shortcuts: which entries are skipped, what a missing or empty
// target does, the group failure, and what is recorded.
#include "engine/shortcuts.h"
#include "tests/engine/engine_fixture.h"

namespace {

class ShortcutsTest : public EngineTest {
 protected:
  // The final message is turned off so that view().messages holds only what a test enables. The
  // payload is set here, so each test changes only config.
  ShortcutsTest() {
    config.OptFinalMessage = false;
    SetPayload(ProductPayload());
  }
};

// With the Start menu option off, no group is made. The uninstall link in the install's UNINST
// folder is still created, and neither a problem nor a message results.
TEST_F(ShortcutsTest, StartMenuOffSkipsGroupEntriesButNotTheUninstallFolder) {
  config.OptStartMenu = false;
  Run();
  EXPECT_FALSE(fs().DirExists(kGroup));
  EXPECT_EQ(LinkFiles(), (std::vector<std::string>{In(kInstall, "UNINST\\RIrovEROUninstall.lnk")}));
  EXPECT_TRUE(problems().shortcuts_not_created.empty());
  EXPECT_TRUE(view().messages.empty());
}

// The desktop folder is compared without regard to case, so "c:\DESKTOP" is skipped. A subfolder
// of the desktop still gets its link, for 6 links in all.
TEST_F(ShortcutsTest, DesktopOffSkipsOnlyTheDesktopFolderItself) {
  ProductConfig& c = config;
  c.OptDesktop = false;
  c.Links.push_back({"%InstallDir%\\RIrovERO\\readme.txt", "", "", "c:\\DESKTOP", "On desktop"});
  c.Links.push_back({"%InstallDir%\\RIrovERO\\readme.txt", "", "", "C:\\Desktop\\Sub", "Below"});
  fs().AddDir("C:\\Desktop\\Sub");
  Run();
  EXPECT_FALSE(fs().FileExists("C:\\Desktop\\On desktop.lnk"));
  EXPECT_TRUE(fs().FileExists("C:\\Desktop\\Sub\\Below.lnk"));
  EXPECT_EQ(shell().links.size(), 6u);
}

// This payload has an empty help file and no readme.txt. Both of their stale links are removed and
// 3 links remain, with no problem reported.
TEST_F(ShortcutsTest, MissingOrEmptyTargetMakesNoShortcutAndRemovesAStaleOne) {
  SetPayload(ZipBuilder()
                 .Add(Entry("RIrovERO/RIrovERO.chm", ""))
                 .Add(Entry("RIrovERO/readme_en.txt", "readme en")));
  fs().AddFile(In(kGroup, "RI rov ERO Info.lnk"), "stale");
  fs().AddFile(In(kGroup, "RI rov ERO Readme.lnk"), "stale");
  Run();
  // The empty target itself goes too; a missing one is no problem to report.
  EXPECT_FALSE(fs().FileExists(In(kInstall, "RIrovERO\\RIrovERO.chm")));
  EXPECT_FALSE(fs().FileExists(In(kGroup, "RI rov ERO Info.lnk")));
  EXPECT_FALSE(fs().FileExists(In(kGroup, "RI rov ERO Readme.lnk")));
  EXPECT_EQ(shell().links.size(), 3u);
  EXPECT_TRUE(problems().shortcuts_not_created.empty());
  EXPECT_EQ(view().progress, 125);
}

// Links 0 and 1 are pointed at a hidden file and a system file. Both files stay, and no Info link
// is made.
TEST_F(ShortcutsTest, HiddenOrSystemTargetsAreNeverDeleted) {
  ProductConfig& c = config;
  const std::string hidden = In(kInstall, "hidden.txt");
  const std::string system = In(kInstall, "system.txt");
  fs().AddFile(hidden);
  fs().AddFile(system);
  fs().SetAttributes(hidden, platform::kAttrHidden);
  fs().SetAttributes(system, platform::kAttrSystem);
  c.Links[0].Target = hidden;
  c.Links[1].Target = system;
  Run();
  EXPECT_TRUE(fs().FileExists(hidden));
  EXPECT_TRUE(fs().FileExists(system));
  EXPECT_FALSE(fs().FileExists(In(kGroup, "RI rov ERO Info.lnk")));
  // FileSizeOf gives -1 for a hidden file, a folder or a missing file; only the 4-byte results.dat
  // gets its size.
  EXPECT_EQ(FileSizeOf(hidden), -1);
  EXPECT_EQ(FileSizeOf(kInstall), -1);
  EXPECT_EQ(FileSizeOf(In(kInstall, "missing")), -1);
  EXPECT_EQ(FileSizeOf(In(kInstall, "results.dat")), 4);
}

// A read-only Programs folder records the group error and lists each group shortcut, quoted and
// followed by ", ". The single final message carries only the group error line.
TEST_F(ShortcutsTest, GroupThatCannotBeMadeIsReportedInsteadOfItsShortcuts) {
  config.OptFinalMessage = true;
  fs().SetReadOnlyDir(kPrograms);
  Run();
  EXPECT_EQ(problems().group_error, "Could not create the \"RI rov ERO\" program group.\r\n");
  EXPECT_EQ(problems().shortcuts_not_created,
            "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Info\", "
            "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme\", "
            "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Uninstall\", "
            "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme (en)\", ");
  ASSERT_EQ(view().messages.size(), 1u);
  EXPECT_EQ(view().messages[0].text,
            "The RI rov ERO system is installed.\r\n"
            "Could not create the \"RI rov ERO\" program group.\r\n"
            "These problems may lead to an unproper work of RI rov ERO.\r\n"
            "We recommend to you to reload your computer and repeat the installation of the RI "
            "rov ERO system.");
}

// When the shell refuses a link, the old link file is left as it was and the log gets no line for
// it.
TEST_F(ShortcutsTest, FailedShortcutIsListedByFolderAndName) {
  shell().refused_links = {In(kGroup, "RI rov ERO Readme.lnk")};
  fs().AddFile(In(kGroup, "RI rov ERO Readme.lnk"), "old link");
  Run();
  EXPECT_EQ(problems().shortcuts_not_created,
            "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme\", ");
  EXPECT_EQ(fs().Content(In(kGroup, "RI rov ERO Readme.lnk")), "old link");
  EXPECT_EQ(fs().Content(kLog).find("RI rov ERO Readme.lnk"), std::string::npos);
}

TEST_F(ShortcutsTest, ExistingShortcutIsOverwritten) {
  fs().AddFile(In(kGroup, "RI rov ERO Info.lnk"), "old link");
  Run();
  // The fake shell writes "LINK", the target and the arguments (empty here), so new content shows
  // that the old link was replaced.
  EXPECT_EQ(fs().Content(In(kGroup, "RI rov ERO Info.lnk")),
            "LINK C:\\QV4\\RIrovERO\\RIrovERO.chm ");
  EXPECT_TRUE(problems().shortcuts_not_created.empty());
}

// With no Programs folder and the group links moved into the group, the group fails instead of
// being made at the drive root.
TEST_F(ShortcutsTest, NoProgramsFolderFailsTheGroupInsteadOfUsingTheDriveRoot) {
  config.ProgramsMenuDir.clear();
  for (int i : {0, 1, 3, 4}) config.Links[i].LinkDir = config.StartMenuGroup;
  Run();
  EXPECT_FALSE(fs().DirExists("C:\\RI rov ERO"));
  EXPECT_FALSE(problems().group_error.empty());
}

}  // namespace
