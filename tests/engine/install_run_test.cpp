// The install run as a whole: a full installation, the volume loop, the abort path that
// leaves the machine as it was, and the run's failures that are not extraction errors.
#include "tests/engine/engine_fixture.h"

namespace {

using InstallRunTest = EngineTest;

// With the final message turned off, a successful run ends with no message at all and the view
// closed; the rest of this test checks every file, shortcut and log line the product payload
// leaves behind.
TEST_F(InstallRunTest, FullInstallationPlacesLinksLogsAndEndsSilently) {
  config.OptFinalMessage = false;
  SetPayload(ProductPayload());
  Run();

  EXPECT_EQ(fs().Content(In(kInstall, "RIrovERO\\readme.txt")), "readme");
  EXPECT_EQ(fs().Content(In(kInstall, "LIB\\rirovero.dll")), "library");
  EXPECT_EQ(fs().Content(In(kSystem, "qv4.dll")), "core");
  // The TEMP folder under the install directory is gone after a successful run, so no staged copy
  // outlives it.
  EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
  EXPECT_TRUE(fs().DirExists(kGroup));
  // LinkFiles() lists the shortcuts in the same order as shell().links, so index 2 below is the
  // uninstall shortcut in UNINST and index 0 is the Info shortcut in the group.
  EXPECT_EQ(LinkFiles(), (std::vector<std::string>{
                             In(kGroup, "RI rov ERO Info.lnk"),
                             In(kGroup, "RI rov ERO Readme.lnk"),
                             In(kInstall, "UNINST\\RIrovEROUninstall.lnk"),
                             In(kGroup, "RI rov ERO Uninstall.lnk"),
                             In(kGroup, "RI rov ERO Readme (en).lnk"),
                         }));
  // The uninstall shortcut starts rmvlogex.exe from the system directory and passes it the log
  // path in quotes, so a path with spaces stays one argument.
  EXPECT_EQ(shell().links[2].target, In(kSystem, "rmvlogex.exe"));
  EXPECT_EQ(shell().links[2].arguments, "\"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  EXPECT_EQ(shell().links[2].working_dir, kSystem);
  EXPECT_EQ(shell().links[0].working_dir, kInstall);

  // The log is one header line of pipe-separated texts, each closed by "|", then one path per line
  // ending in CRLF: files first, shortcuts after in creation order. The system directory's qv4.dll
  // is not among them.
  EXPECT_EQ(fs().Content(kLog),
            "Uninstall RI rov ERO|Do you want to uninstall RI rov ERO?|RI rov ERO is completely "
            "uninstalled.|RI rov ERO is uninstalled but the following files are not deleted:|\r\n"
            "C:\\QV4\\RIrovERO\\RIrovERO.chm\r\n"
            "C:\\QV4\\RIrovERO\\readme.txt\r\n"
            "C:\\QV4\\RIrovERO\\readme_en.txt\r\n"
            "C:\\QV4\\LIB\\rirovero.dll\r\n"
            "C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Info.lnk\r\n"
            "C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme.lnk\r\n"
            "C:\\QV4\\UNINST\\RIrovEROUninstall.lnk\r\n"
            "C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Uninstall.lnk\r\n"
            "C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme (en).lnk\r\n");

  EXPECT_TRUE(run().Finished());
  EXPECT_TRUE(view().messages.empty());
  EXPECT_EQ(outcome(), InstallOutcome::Installed);
  EXPECT_TRUE(view().closed);
}

// With one volume and five shortcuts the bar's length is 1 × 100 + 5 × 5 = 125.
TEST_F(InstallRunTest, ProgressRunsToVolumesTimesHundredPlusFivePerShortcut) {
  for (bool start_menu : {true, false}) {
    SCOPED_TRACE(start_menu);
    Fresh();
    config.OptStartMenu = start_menu;
    SetPayload(ProductPayload());
    Run();
    // Without the Start Menu the four group shortcuts are skipped, so 4 × 5 = 20 steps stay
    // undone: 125 − 20 = 105. The UNINST shortcut's five steps still count.
    EXPECT_EQ(view().steps, 125);
    // Each skipped Start Menu shortcut leaves its five steps undone.
    EXPECT_EQ(view().progress, start_menu ? 125 : 105);
  }
}

// The macros are matched in any case, and the run resolves them in its own copy of the
// configuration.
TEST_F(InstallRunTest, PlaceholdersAreReplacedInTheRunsCopyOfTheConfiguration) {
  ProductConfig& c = config;
  c.SetupRunFile = "%installdir%\\Setup.exe";
  c.SetupRunParams = "/dir=%InstallDir%";
  c.SetupParams = "  %StartDir% %INSTALLDIR% ";
  c.FileExts = {{"xyz", "%InstallDir%\\BIN", "run.exe", "Task", 0}};
  SetPayload(ProductPayload());
  Run();
  const ProductConfig& made = run().Config();
  EXPECT_EQ(made.SetupRunFile, "C:\\QV4\\Setup.exe");
  EXPECT_EQ(made.SetupRunDir, "C:\\QV4");
  // %StartDir% becomes the setup's own folder, C:\Setup, and the leading and trailing spaces of
  // the value are dropped.
  EXPECT_EQ(made.SetupParams, "C:\\Setup C:\\QV4");
  // The run's SetupRunParams ends up equal to the resolved SetupParams, not to the "/dir=" text
  // set above.
  EXPECT_EQ(made.SetupRunParams, "C:\\Setup C:\\QV4");
  EXPECT_EQ(made.CreateDirs[0], "C:\\QV4\\LIB");
  EXPECT_EQ(made.Links[0].Target, "C:\\QV4\\RIrovERO\\RIrovERO.chm");
  EXPECT_EQ(made.Links[2].Params, "\"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  EXPECT_EQ(made.Links[2].LinkDir, "C:\\QV4\\UNINST");
  EXPECT_EQ(made.FileExts[0].ProgDir, "C:\\QV4\\BIN");
  // The configuration the run was given stays as it was.
  EXPECT_EQ(c.SetupRunFile, "%installdir%\\Setup.exe");
  EXPECT_EQ(c.Links[0].Target, "%InstallDir%\\RIrovERO\\RIrovERO.chm");
}

// Volume 2 exists but is not a zip archive, so the loop stops there and volume 3 is never opened.
// Volume 1's files are then taken back by the abort path.
TEST_F(InstallRunTest, LaterVolumesFollowTheFirstAndAFailedOneEndsTheLoop) {
  config.VolumeCount = 3;
  SetPayload(ProductPayload());
  fs().AddFile(std::string(kPayload) + "2", "not a zip archive");
  SetPayload(ZipBuilder().Add(Entry("third.txt", "3")), 3);
  Run();
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{
                "Data-copy error. It seems likely that the install application is not in the "
                "administrator mode or the RIrovERO.dat2 file is corrupted. Installation will be "
                "terminated.\r\nIncomplete Zip File"}));
  EXPECT_EQ(view().messages[0].kind, ScriptedInstallView::Kind::Error);
  EXPECT_FALSE(fs().FileExists(In(kInstall, "third.txt")));
  EXPECT_FALSE(fs().FileExists(In(kInstall, "RIrovERO\\readme.txt")));
  EXPECT_EQ(outcome(), InstallOutcome::Aborted);
}

// The read-only, archived readme and the two system DLLs exist before the run, and added.dll and
// NEW\deep do not. Volume 2 is never provided, so the run takes the abort path after volume 1.
TEST_F(InstallRunTest, AbortPathLeavesInstallAndSystemDirectoriesAsTheyWere) {
  fs().AddFile(In(kInstall, "readme_en.txt"), "old readme", kOlder);
  fs().SetAttributes(In(kInstall, "readme_en.txt"),
                     platform::kAttrReadOnly | platform::kAttrArchive);
  fs().AddFile(In(kSystem, "qv4.dll"), "old core", kOlder);
  fs().AddFile(In(kSystem, "other.dll"), "old other", kOlder);
  config.VolumeCount = 2;
  SetPayload(ZipBuilder()
                 .Add(Entry("readme_en.txt", "new readme"))
                 .Add(Entry("NEW/deep/file.txt", "new"))
                 .Add(Entry("SYSTEM/qv4.dll", "new core"))
                 .Add(Entry("SYSTEM/other.dll", "new other"))
                 .Add(Entry("SYSTEM/added.dll", "added")));
  Run();  // volume 2 is missing

  ASSERT_EQ(view().messages.size(), 1u);
  // The content, attributes and date of the replaced file all come back, not just its bytes.
  EXPECT_EQ(fs().Content(In(kInstall, "readme_en.txt")), "old readme");
  EXPECT_EQ(*fs().Attributes(In(kInstall, "readme_en.txt")),
            platform::kAttrReadOnly | platform::kAttrArchive);
  EXPECT_EQ(*fs().DosDateTime(In(kInstall, "readme_en.txt")), kOlder);
  EXPECT_EQ(fs().Content(In(kSystem, "qv4.dll")), "old core");
  EXPECT_EQ(fs().Content(In(kSystem, "other.dll")), "old other");
  EXPECT_FALSE(fs().FileExists(In(kSystem, "added.dll")));
  // Folders the run made, even nested ones like NEW\deep, are removed again, unlike LIB, which is
  // still there.
  EXPECT_FALSE(fs().DirExists(In(kInstall, "NEW")));
  EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
  EXPECT_FALSE(fs().DirExists(In(kInstall, "UNINST")));
  EXPECT_TRUE(fs().DirExists(In(kInstall, "LIB")));
  EXPECT_EQ(fs().Content(In(kInstall, "results.dat")), "base");
  // No log existed before the run, so none may exist after the abort.
  EXPECT_FALSE(fs().FileExists(kLog));
  EXPECT_EQ(outcome(), InstallOutcome::Aborted);
}

// The locked log makes the finishing step fail only after the shortcuts exist, so this abort must
// undo shortcuts and a replaced link as well as files.
TEST_F(InstallRunTest, AbortAfterShortcutsRestoresTheOldLogAndShortcuts) {
  // The old log cannot be read: the finishing step fails after the shortcuts.
  fs().AddFile(kLog, "old log\r\n");
  fs().Lock(kLog);
  fs().AddFile(In(kGroup, "RI rov ERO Info.lnk"), "old link");
  SetPayload(ProductPayload());
  Run();

  EXPECT_FALSE(run().Finished());
  ASSERT_EQ(view().messages.size(), 1u);
  EXPECT_EQ(fs().Content(kLog), "old log\r\n");
  EXPECT_EQ(fs().Content(In(kGroup, "RI rov ERO Info.lnk")), "old link");
  EXPECT_FALSE(fs().FileExists(In(kGroup, "RI rov ERO Readme.lnk")));
  EXPECT_FALSE(fs().FileExists(In(kInstall, "UNINST\\RIrovEROUninstall.lnk")));
  EXPECT_FALSE(fs().FileExists(In(kInstall, "RIrovERO\\readme.txt")));
  EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
}

// The payload's only entry is the protected file. With volume 2 missing the run aborts, and the
// file must still hold its base content afterwards.
TEST_F(InstallRunTest, ProtectedFileThatExistedSurvivesTheAbortPath) {
  ProductConfig& c = config;
  c.ProtectedCount = 1;  // RESULTS.DAT
  c.VolumeCount = 2;
  SetPayload(ZipBuilder().Add(Entry("results.dat", "new results")));
  Run();
  EXPECT_EQ(fs().Content(In(kInstall, "results.dat")), "base");
}

// Each case appends one last entry to the product payload: a directory, an entry with a wrong CRC,
// or one with a wrong password. The finishing step must still run after it.
TEST_F(InstallRunTest, FinishingStepRunsWhenTheLastEntryIsADirectoryOrDropped) {
  ZipEntrySpec bad = Entry("damaged.txt", "damaged");
  bad.crc = 0x12345678;
  ZipEntrySpec wrong_password = Entry("secret.txt", "secret");
  wrong_password.password = "not the password";
  const std::vector<std::pair<std::string, ZipEntrySpec>> last_entries = {
      {"directory", {.name = "EMPTY/"}},
      {"bad checksum", bad},
      {"bad password", wrong_password},
  };
  for (const auto& [what, last] : last_entries) {
    SCOPED_TRACE(what);
    Fresh();
    config.OptFinalMessage = false;
    SetPayload(ProductPayload().Add(last));
    Run();
    EXPECT_TRUE(run().Finished());
    EXPECT_TRUE(fs().FileExists(kLog));
    if (what != "directory") {
      // A dropped entry is a problem the report names.
      EXPECT_EQ(problems().files_not_created, "\"C:\\QV4\\" + last.name + "\", ");
      ASSERT_EQ(view().messages.size(), 1u);
      EXPECT_NE(MessageTexts()[0].find("Could not create the following files: \r\n\"C:"
                                       "\\QV4\\" +
                                       last.name + "\"."),
                std::string::npos);
    } else {
      // The final message is off, so a directory as the last entry leaves no message at all.
      EXPECT_TRUE(view().messages.empty());
    }
  }
}

// The installer is killed while the Repeat/Next question is up: its journal tells the next
// start what to put back, before anything else.
TEST_F(InstallRunTest, RunKilledAtTheQuestionIsPutBackByTheNextStart) {
  // Throwing from the question callback stands in for killing the process. Only the journal on
  // disk then tells the next start what to undo.
  struct Killed {};
  fs().AddFile(In(kInstall, "TEMP\\notes.txt"), "the user's notes");
  fs().SetAttributes(In(kInstall, "demo.dat"), platform::kAttrReadOnly);
  SetPayload(ZipBuilder()
                 .Add(Entry("demo.dat", "new demo"))
                 .Add(Entry("NEW/x.txt", "x"))
                 .Add(Entry("qv4demo.exe", "new exe")));
  const std::string before = fs().Listing();
  // The payload's qv4demo.exe matches the locked QV4Demo.exe regardless of case, so placing it
  // fails and the Repeat/Next question comes up. demo.dat, though read-only, has already been
  // replaced by then.
  fs().Lock(In(kInstall, "QV4Demo.exe"));
  view().on_question = [] { throw Killed(); };
  EXPECT_THROW(Run(), Killed);
  EXPECT_EQ(fs().Content(In(kInstall, "demo.dat")), "new demo");
  fs().Unlock(In(kInstall, "QV4Demo.exe"));

  // An empty list means every file was put back. A second call finds nothing left to do and
  // changes nothing, and the user's TEMP\notes.txt survives both.
  EXPECT_EQ(PutBackKilledRun(config, kInstall), std::vector<std::string>{});
  EXPECT_EQ(fs().Listing(), before);
  EXPECT_EQ(PutBackKilledRun(config, kInstall), std::vector<std::string>{});
}

// The abort path cannot delete a placed file (in use by then): it says which, the status
// says so, and the original waits beside the log until a later start puts it back.
TEST_F(InstallRunTest, AbortPathThatCannotPutAFileBackSaysSo) {
  const std::string readme = In(kInstall, "readme_en.txt");
  fs().SetAttributes(readme, platform::kAttrReadOnly | platform::kAttrArchive);
  config.VolumeCount = 2;
  SetPayload(ZipBuilder().Add(Entry("readme_en.txt", "new readme")));
  const std::string before = fs().Listing();
  // Locking the readme when the data-copy error is shown makes it impossible for the abort path to
  // restore the original. The original is kept as kKept\1 instead.
  view().on_error = [&] { fs().Lock(readme); };
  Run();
  const std::string not_put_back =
      "Could not put back the following files as they were before the installation: \r\n"
      "\"C:\\QV4\\readme_en.txt\".\r\nClose the applications that use them and start the install "
      "program again: it first puts them back.";
  ASSERT_EQ(MessageTexts().size(), 2u);
  EXPECT_EQ(MessageTexts()[1], not_put_back);
  EXPECT_EQ(outcome(), InstallOutcome::NotPutBack);
  EXPECT_EQ(run().NotPutBack(), std::vector<std::string>{readme});
  EXPECT_EQ(fs().Content(In(kKept, "1")), "base");

  // Still in use: the next run says so and changes nothing.
  view().messages.clear();
  // While the file is still locked, the next run tries to put it back first, fails, and stops with
  // only that message. Once the file is unlocked, PutBackKilledRun restores the machine
  // completely.
  Run();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{not_put_back});
  EXPECT_EQ(outcome(), InstallOutcome::NotPutBack);
  fs().Unlock(readme);
  EXPECT_EQ(PutBackKilledRun(config, kInstall), std::vector<std::string>{});
  EXPECT_EQ(fs().Listing(), before);
}

TEST_F(InstallRunTest, StagingOrUninstallDirectoryThatCannotBeMadeTakesTheAbortPath) {
  // With the install directory read-only the run cannot make its folders there, so it shows one
  // error and aborts before any payload file is placed.
  fs().SetReadOnlyDir(kInstall);
  SetPayload(ProductPayload());
  Run();
  EXPECT_EQ(view().messages.size(), 1u);
  EXPECT_FALSE(run().Finished());
  EXPECT_EQ(outcome(), InstallOutcome::Aborted);
  EXPECT_FALSE(fs().FileExists(In(kInstall, "RIrovERO\\readme.txt")));
}

}  // namespace
