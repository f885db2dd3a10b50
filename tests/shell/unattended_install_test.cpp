// The installer run from a deployment script: the command line, no window and no question
// with /S, the UTF-8 log, the exit status, and where the shortcuts go.
#include "config/bilingual.h"
#include "records/install_journal.h"
#include "records/program_list_entry.h"
#include "records/run_log.h"
#include "shell/installer_program.h"
#include "shell/unattended.h"
#include "tests/fakes/fake_shell.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/zip_builder.h"
#include "uninstaller/killed_removal.h"

namespace {

// Program Files plus "\QV4", which is also the default target on this machine.
constexpr char kTarget[] = "C:\\Program Files\\QV4";
constexpr char kLogFile[] = "C:\\inst.log";
// Given as the common Programs folder; the elevation test expects the shortcut group here when the
// run is elevated.
constexpr char kCommonPrograms[] = "C:\\ProgramData\\Programs";

class UnattendedInstallTest : public ShellTest {
 protected:
  // The payload is a real zip built by ZipBuilder. Each entry is encrypted with the archive
  // password that SetProductIdentity sets for English, so an install can extract the entries and
  // the tests can compare their contents. The uninstaller in system32 and the common Programs and
  // Desktop folders are added as well.
  UnattendedInstallTest() {
    ProductConfig c;
    SetProductIdentity(c, Bilingual("en"));
    ZipBuilder zip;
    for (const char* name : {"RIrovERO/RIrovERO.chm", "RIrovERO/readme.txt",
                             "RIrovERO/readme_en.txt", "LIB/rirovero.dll"}) {
      zip.Add(
          {.name = name, .data = std::string("content of ") + name, .password = c.ArchivePassword});
    }
    win.files.AddFile("C:\\Setup\\RIrovERO.dat", zip.Build(), kDate2024);
    win.files.AddFile("C:\\WINDOWS\\system32\\rmvlogex.exe", "uninstaller");
    win.files.AddDir(kCommonPrograms);
    win.folders.special[platform::kCsidlCommonPrograms] = kCommonPrograms;
    win.folders.special[platform::kCsidlCommonDesktopDirectory] = "C:\\ProgramData\\Desktop";
  }

  // Runs the installer with the command line `tail`; counts the times it puts up windows.
  int Install(const std::string& tail) {
    // The return value is the exit status checked by the tests: 0 installed, 3 nothing installed,
    // 4 left by a killed run. The callback counts each time the run would use windows.
    return RunInstaller(tail, [this] { ++windows_used; });
  }

  // Whole text of the UTF-8 run log written through /LOG.
  std::string Log() const { return win.files.Content(kLogFile); }

  fakes::FakeShell shell;
  int windows_used = 0;
};

TEST_F(UnattendedInstallTest, SilentRunShowsNothingAsksNothingAndLogsWhatHappened) {
  AddBaseProduct(kTarget);
  // Old shared components would bring a question: not asked.
  win.files.AddFile("C:\\WINDOWS\\system32\\qv4.dll", "old", (25u << 25) | (1u << 21) | (1u << 16));
  win.locale.SetRussianSystem(true, true);
  EXPECT_EQ(Install(" /S /LANG=ru /LOG=C:\\inst.log /D=C:\\Program Files\\QV4"), 0);

  EXPECT_EQ(windows_used, 0);
  EXPECT_TRUE(win.dialogs.messages.empty());
  EXPECT_EQ(win.files.Content("C:\\Program Files\\QV4\\RIrovERO\\readme.txt"),
            "content of RIrovERO/readme.txt");
  // Russian without the language window, as /LANG says.
  EXPECT_TRUE(win.files.Content("C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log")
                  .starts_with(platform::Utf8ToAnsi("Удаление RI rov ERO|")));
  const std::string log = Log();
  // Each line must appear somewhere in the log, and their order is not checked. The start line
  // repeats the command with only the exe's file name, and the status line is followed by CR-LF.
  for (const std::string line :
       {"start: RIrovERO.exe /S /LANG=ru /LOG=C:\\inst.log /D=C:\\Program Files\\QV4",
        "target: C:\\Program Files\\QV4", "language: ru",
        "message: На вашем компьютере обнаружены старые версии",
        "placed: C:\\Program Files\\QV4\\RIrovERO\\readme.txt",
        "placed: C:\\Program Files\\QV4\\LIB\\rirovero.dll",
        "shortcut: C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme.lnk",
        "listed in the installed programs: HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
        "Uninstall\\RIrovERO",
        "report: Установка задачника RI rov ERO успешно завершена.", "exit status 0\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
  }
  // The program-list entry records the target as InstallLocation.
  EXPECT_EQ(win.registry.ReadMachineString(kProgramListKey, "InstallLocation"), kTarget);
}

TEST_F(UnattendedInstallTest, SilentRunThatCannotInstallEndsWithStatus3AndSaysWhyInTheLog) {
  struct Case {
    const char* name;
    const char* tail;
    const char* logged;
  };
  // Each failure ends with status 3, no window and no box, no UNINST folder and no program-list
  // entry, and the reason is in the log. In a silent run an unknown switch and /? are written to
  // the log instead of a box.
  const std::vector<Case> cases = {
      {"no base product", " /S /LOG=C:\\inst.log /D=C:\\Empty",
       "message: You need previously install the basic variant"},
      {"no payload", " /S /LOG=C:\\inst.log /D=C:\\Program Files\\QV4",
       "message: The RIrovERO.dat file is not found."},
      {"unknown switch", " /S /LOG=C:\\inst.log /quiet /D=C:\\Program Files\\QV4",
       "Unknown command line switch: /quiet. Nothing was installed."},
      {"list of switches", " /S /? /LOG=C:\\inst.log", "/D=directory - the target directory"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    AddBaseProduct(kTarget);
    // The payload is erased here and not put back, so the cases after this one also run without
    // it.
    if (std::string(test.name) == "no payload") win.files.Erase("C:\\Setup\\RIrovERO.dat");
    EXPECT_EQ(Install(test.tail), 3);
    EXPECT_EQ(windows_used, 0);
    EXPECT_TRUE(win.dialogs.messages.empty());
    EXPECT_FALSE(win.files.DirExists("C:\\Program Files\\QV4\\UNINST"));
    EXPECT_FALSE(win.registry.MachineKeyExists(kProgramListKey));
    EXPECT_NE(Log().find(test.logged), std::string::npos) << Log();
    EXPECT_NE(Log().find("exit status 3"), std::string::npos);
  }
}

// A killed run left a file that cannot go back yet: the status says so, not "nothing
// installed" alone.
TEST_F(UnattendedInstallTest, FilesAKilledRunLeftThatCannotGoBackGiveStatus4) {
  AddBaseProduct(kTarget);
  const std::string left = std::string(kTarget) + "\\made by the killed run.txt";
  {
    // A journal is started and a created file is recorded in it. The journal then goes out of
    // scope with the run unfinished, as a killed run leaves it.
    win.files.AddDir(std::string(kTarget) + "\\UNINST");
    InstallJournal journal;
    ASSERT_TRUE(journal.Start(std::string(kTarget) + "\\UNINST\\rirovero1_0.run",
                              std::string(kTarget) + "\\UNINST\\rirovero1_0.kept"));
    journal.FileCreated(left);
  }
  // The recorded file exists and is locked, so it cannot be removed. The run ends with 4, names
  // the file in the log and installs nothing.
  win.files.AddFile(left, "in use");
  win.files.Lock(left);
  EXPECT_EQ(Install(" /S /LOG=C:\\inst.log /D=C:\\Program Files\\QV4"), 4);
  EXPECT_TRUE(win.dialogs.messages.empty());
  EXPECT_NE(Log().find("Could not put back the following files"), std::string::npos) << Log();
  EXPECT_FALSE(win.files.FileExists(std::string(kTarget) + "\\RIrovERO\\readme.txt"));

  // Once the file is unlocked, a new run removes the leftover and installs, returning 0.
  win.files.Unlock(left);
  EXPECT_EQ(Install(" /S /D=C:\\Program Files\\QV4"), 0);
  EXPECT_FALSE(win.files.FileExists(left));
}

// A removal killed part-way (early, half-way, late), then the installer started again: it
// first finishes that removal, as rmvlogex run again would, then installs onto the base
// product, so the machine is as after the first installation; a removal then leaves it as it
// was before.
TEST_F(UnattendedInstallTest, AnInstallerStartedAfterAKilledRemovalFinishesItFirst) {
  AddBaseProduct(kTarget);
  win.files.AddFile(std::string(kTarget) + "\\RIrovERO\\readme.txt", "an earlier readme");
  // Listings are whole-machine snapshots compared as text. before holds the base product and an
  // earlier readme; installed is the state after the first install.
  const std::string before = win.files.Listing();
  ASSERT_EQ(Install(" /S /D=C:\\Program Files\\QV4"), 0);
  const std::string installed = win.files.Listing();
  const std::string log = std::string(kTarget) + "\\UNINST\\rirovero1_0.log";
  // Each call reads the uninstall log and its record again, so every attempt starts from what the
  // previous killed removal left.
  const auto remove = [&log] {
    return RemoveInstallation(*ReadUninstallLog(log), *ReadUninstallRecord(RecordPathOf(log)), log,
                              ShortcutFolders());
  };
  for (const int64_t changes : {4, 10, 16}) {
    SCOPED_TRACE("removal killed after " + std::to_string(changes) + " changes");
    // The fake file system throws Killed after the given number of changes, and -1 switches that
    // off. Each round checks that the machine differs from the installed state, then that a new
    // install restores it exactly, with its program-list entry.
    win.files.KillAfter(changes);
    EXPECT_THROW(remove(), fakes::FakeFileSystem::Killed);
    win.files.KillAfter(-1);
    ASSERT_NE(win.files.Listing(), installed);
    EXPECT_EQ(Install(" /S /D=C:\\Program Files\\QV4"), 0);
    EXPECT_EQ(win.files.Listing(), installed);
    EXPECT_TRUE(win.registry.MachineKeyExists(kProgramListKey));
  }
  // A full removal then brings back the listing from before the first install, the earlier readme
  // included.
  EXPECT_TRUE(remove().Complete());
  EXPECT_EQ(win.files.Listing(), before);
}

// Another installer or uninstaller is at work: its journal is live, not a killed run's. This
// one says so and changes nothing.
TEST_F(UnattendedInstallTest, ASecondRunAtTheSameTimeEndsWithStatus3AndChangesNothing) {
  AddBaseProduct(kTarget);
  {
    win.files.AddDir(std::string(kTarget) + "\\UNINST");
    InstallJournal journal;
    ASSERT_TRUE(journal.Start(std::string(kTarget) + "\\UNINST\\rirovero1_0.run",
                              std::string(kTarget) + "\\UNINST\\rirovero1_0.kept"));
    journal.FileCreated(std::string(kTarget) + "\\being placed.txt");
  }
  win.files.AddFile(std::string(kTarget) + "\\being placed.txt", "the other run's");
  // The journal and its file alone would look like a killed run. Holding this machine lock makes
  // them a live run's, so the installer must stop with 3. other keeps the lock until the test
  // ends.
  const auto other = win.files.TakeMachineLock(kInstallOrRemovalLock);
  const std::string before = win.files.Listing();
  EXPECT_EQ(Install(" /S /LOG=C:\\inst.log /D=C:\\Program Files\\QV4"), 3);
  EXPECT_NE(Log().find("Another installation or removal is running"), std::string::npos) << Log();
  // The log is the run's only file, so it is erased before the listing is compared with before.
  win.files.Erase("C:\\inst.log");
  EXPECT_EQ(win.files.Listing(), before);
}

TEST_F(UnattendedInstallTest, WithWindowsAWrongSwitchOrTheHelpIsABoxAndNothingIsInstalled) {
  AddBaseProduct(kTarget);
  // Without /S each call uses windows once and shows one box: an error naming /X for the first,
  // the switch list for -h. Both return 3 and leave no UNINST folder.
  EXPECT_EQ(Install(" /X"), 3);
  EXPECT_EQ(Install(" -h"), 3);
  EXPECT_EQ(windows_used, 2);
  ASSERT_EQ(win.dialogs.messages.size(), 2u);
  EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_TRUE(win.dialogs.messages[0].text.starts_with("Unknown command line switch: /X."));
  EXPECT_EQ(win.dialogs.messages[1].text, SwitchesText("en"));
  EXPECT_FALSE(win.files.DirExists("C:\\Program Files\\QV4\\UNINST"));
}

TEST_F(UnattendedInstallTest, CommandLineWinsOverTheOptionsFile) {
  // Both folders hold the base product, so either could be the target. Lower-case /s and /d work,
  // and /d wins over the ini InstallDir.
  AddBaseProduct("C:\\QV4");
  AddBaseProduct("C:\\Other");
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nInstallDir=C:\\Other\r\n");
  EXPECT_EQ(Install(" /s /d=C:\\QV4"), 0);
  EXPECT_TRUE(win.files.FileExists("C:\\QV4\\RIrovERO\\readme.txt"));
  EXPECT_FALSE(win.files.FileExists("C:\\Other\\RIrovERO\\readme.txt"));
}

TEST_F(UnattendedInstallTest, ElevatedRunPutsShortcutsWhereEveryAccountSeesThem) {
  struct Case {
    bool elevated;
    bool common_folders;  // the system resolves the folders of every account
    const char* tail;
    const char* group;
  };
  // Shortcuts go to the common Programs folder only when the run is elevated, /CURRENTUSER is
  // absent and the system resolves that folder. Otherwise they go to the current user's Programs.
  // The link's path must also appear in the uninstall log.
  for (const Case& test :
       {Case{true, true, " /S /D=C:\\Program Files\\QV4", kCommonPrograms},
        Case{true, true, " /S /CURRENTUSER /D=C:\\Program Files\\QV4", "C:\\Menu\\Programs"},
        Case{false, true, " /S /D=C:\\Program Files\\QV4", "C:\\Menu\\Programs"},
        Case{true, false, " /S /D=C:\\Program Files\\QV4", "C:\\Menu\\Programs"}}) {
    SCOPED_TRACE(test.tail);
    AddBaseProduct(kTarget);
    win.folders.elevated = test.elevated;
    if (!test.common_folders) win.folders.special.erase(platform::kCsidlCommonPrograms);
    // Cleared so each case checks only the shortcuts of its own run.
    shell.links.clear();
    EXPECT_EQ(Install(test.tail), 0);
    const std::string link = std::string(test.group) + "\\RI rov ERO\\RI rov ERO Readme.lnk";
    EXPECT_TRUE(std::any_of(shell.links.begin(), shell.links.end(),
                            [&](const auto& l) { return l.link_file == link; }));
    EXPECT_NE(win.files.Content("C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log").find(link),
              std::string::npos);
  }
}

TEST_F(UnattendedInstallTest, InstallWindowWritesTheRunToTheLogToo) {
  AddBaseProduct(kTarget);
  RunLog log(kLogFile);
  // The form gets the parsed options and the RunLog directly, and the install starts from the
  // Install button. The window path writes the same placed and report lines, with the report in
  // English.
  form = ui::Application().CreateForm<MainWindow>(ParseLaunchOptions(" /LOG=C:\\inst.log"), &log);
  form->directory_edit_->SetText(kTarget);
  form->install_button_->Click();
  EXPECT_EQ(form->Outcome(), InstallOutcome::Installed);
  EXPECT_NE(Log().find("placed: C:\\Program Files\\QV4\\RIrovERO\\readme.txt"), std::string::npos);
  EXPECT_NE(Log().find("report: The RI rov ERO system is installed successfully."),
            std::string::npos);
}

// UnattendedView answers retry questions itself. It says yes kRetries times for one text, sleeping
// kRetryPause through the given function before each, and then says no. The pauses add up to at
// least three seconds. A different text gets its own tries, and the question text goes to the log.
TEST(UnattendedView, LockedFileIsTriedAgainAFewTimesOverSomeSecondsThenLeft) {
  fakes::FakeWindows win;
  win.files.AddDrive('C');
  RunLog log(kLogFile);
  std::chrono::milliseconds waited{0};
  UnattendedView view(log, [&](std::chrono::milliseconds time) { waited += time; });
  for (int i = 0; i < UnattendedView::kRetries; ++i) EXPECT_TRUE(view.AskRetry("locked a"));
  EXPECT_FALSE(view.AskRetry("locked a"));
  EXPECT_EQ(waited, UnattendedView::kRetries * UnattendedView::kRetryPause);
  EXPECT_GE(waited, std::chrono::seconds(3));
  // Another file gets its own tries.
  EXPECT_TRUE(view.AskRetry("locked b"));
  EXPECT_NE(win.files.Content(kLogFile).find("locked a"), std::string::npos);
}

}  // namespace
