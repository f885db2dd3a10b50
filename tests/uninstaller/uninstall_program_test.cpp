// rmvlogex as a user meets it: the log's texts, the question, the report, the exit code.
#include "uninstaller/uninstall_program.h"

#include <gtest/gtest.h>

#include "language/language_choice.h"
#include "platform/text.h"
#include "records/install_journal.h"
#include "records/program_list_entry.h"
#include "tests/fakes/fake_system.h"
#include "ui/dialog_texts.h"

namespace {

constexpr char kLog[] = "C:\\QV4\\UNINST\\rirovero1_0.log";
constexpr char kRecord[] = "C:\\QV4\\UNINST\\rirovero1_0.rec";

class UninstallProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    win_.files.AddDrive('C');
    win_.files.AddFile("C:\\QV4\\qv4.exe", "base");
    win_.files.AddFile("C:\\QV4\\RIROVERO\\a.txt", "a");
    win_.files.AddFile("C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO.lnk");
    // The special folder at index 2 is set to the parent of the shortcut's folder;
    // AsksWithTheLogsTextsAndRemoves expects it to survive while its RI rov ERO subfolder is
    // removed.
    win_.folders.special[2] = "C:\\Menu\\Programs";
    // The log is ANSI text of a Russian system.
    win_.files.AddFile(
        kLog, platform::Utf8ToCodePage("Удаление RI rov ERO|Удалить?|Удален.|Осталось:|\r\n"
                                       "C:\\QV4\\RIROVERO\\a.txt\r\n"
                                       "C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO.lnk\r\n",
                                       platform::kCodePageCyrillic));
    // The record sits beside the log with the same name and a .rec extension. After a header line,
    // each "dir|" line names a folder, and both folders are expected gone after a complete run,
    // including UNINST, which holds the log itself.
    win_.files.AddFile(kRecord,
                       "RIrovERO uninstall record 1\r\n"
                       "dir|C:\\QV4\\UNINST\r\ndir|C:\\Menu\\Programs\\RI rov ERO\r\n");
  }

  // The Russian log switches the standard button texts, so the language is put back here to keep
  // that from leaking into the next test.
  void TearDown() override {
    SetLanguage("en");
    ResetLanguage();
  }

  fakes::FakeWindows win_;
};

TEST_F(UninstallProgram, AsksWithTheLogsTextsAndRemoves) {
  // Answers are consumed in order: Yes to the question, then OK to the report.
  win_.dialogs.answers = {ui::mrYes, ui::mrOk};
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallComplete);
  ASSERT_EQ(win_.dialogs.messages.size(), 2u);
  EXPECT_EQ(win_.dialogs.messages[0].caption, "Удаление RI rov ERO");
  EXPECT_EQ(win_.dialogs.messages[0].text, "Удалить?");
  EXPECT_EQ(win_.dialogs.messages[0].buttons, ui::mbYes | ui::mbNo);
  // The log's language also chooses the standard button captions, not only the texts taken from
  // the log.
  EXPECT_EQ(ui::GetStdText(ui::StdText::ButtonYes), "Да");
  EXPECT_EQ(win_.dialogs.messages[1].text, "Удален.");
  EXPECT_FALSE(win_.files.DirExists("C:\\QV4\\UNINST"));
  EXPECT_FALSE(win_.files.DirExists("C:\\Menu\\Programs\\RI rov ERO"));
  EXPECT_TRUE(win_.files.DirExists("C:\\Menu\\Programs"));
  EXPECT_TRUE(win_.files.FileExists("C:\\QV4\\qv4.exe"));
}

TEST_F(UninstallProgram, AnEnglishLogAsksWithEnglishButtons) {
  // Adding kLog again replaces the Cyrillic log from SetUp with an English one.
  win_.files.AddFile(kLog, "Uninstall|Remove?|Removed.|Left:|\r\nC:\\QV4\\RIROVERO\\a.txt\r\n");
  win_.dialogs.answers = {ui::mrNo};
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallDeclined);
  EXPECT_EQ(ui::GetStdText(ui::StdText::ButtonYes), "&Yes");
  EXPECT_EQ(ui::GetStdText(ui::StdText::ButtonNo), "&No");
}

TEST_F(UninstallProgram, NoKeepsEverything) {
  win_.dialogs.answers = {ui::mrNo};
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallDeclined);
  EXPECT_TRUE(win_.files.FileExists("C:\\QV4\\RIROVERO\\a.txt"));
  EXPECT_TRUE(win_.files.FileExists(kLog));
}

TEST_F(UninstallProgram, SilentRemovalAndWhatIsLeft) {
  win_.files.Lock("C:\\QV4\\RIROVERO\\a.txt");
  // With /s no dialog is shown at all, and the locked file makes the run incomplete.
  EXPECT_EQ(RunUninstaller({"/s", kLog}), kUninstallIncomplete);
  EXPECT_TRUE(win_.dialogs.messages.empty());
  win_.files.Unlock("C:\\QV4\\RIROVERO\\a.txt");
  // The switch is accepted in either case. The rerun works with the same log, so an incomplete run
  // must leave the log in place.
  EXPECT_EQ(RunUninstaller({"/S", kLog}), kUninstallComplete);
  EXPECT_FALSE(win_.files.FileExists("C:\\QV4\\RIROVERO\\a.txt"));
}

// A deployment script: no window, a log of its own, and once everything is removed the
// list of installed programs no longer offers the installation.
TEST_F(UninstallProgram, SilentRemovalWithALogTakesTheProgramOffTheListWhenDone) {
  // The program list entry points at this very log. The test expects it to stay while anything
  // remains and to vanish once the removal completes.
  win_.registry.SetMachineString(
      kProgramListKey, "UninstallString",
      std::string("\"C:\\WINDOWS\\system32\\rmvlogex.exe\" \"") + kLog + "\"");
  win_.files.Lock("C:\\QV4\\RIROVERO\\a.txt");
  // /LOG= works in any case and in any position among the arguments, before or after /S.
  EXPECT_EQ(RunUninstaller({"/LOG=C:\\removal.log", "/S", kLog}), kUninstallIncomplete);
  EXPECT_TRUE(win_.registry.MachineKeyExists(kProgramListKey));
  const std::string first = win_.files.Content("C:\\removal.log");
  EXPECT_NE(first.find("C:\\QV4\\RIROVERO\\a.txt"), std::string::npos) << first;
  EXPECT_NE(first.find("exit status 1"), std::string::npos) << first;

  win_.files.Unlock("C:\\QV4\\RIROVERO\\a.txt");
  EXPECT_EQ(RunUninstaller({"/S", "/log=C:\\removal.log", kLog}), kUninstallComplete);
  EXPECT_TRUE(win_.dialogs.messages.empty());
  EXPECT_FALSE(win_.registry.MachineKeyExists(kProgramListKey));
  const std::string second = win_.files.Content("C:\\removal.log");
  // The run's own log repeats the log's completion text ("Удален.") and ends with the numeric exit
  // status: 1 when incomplete, 0 when complete.
  EXPECT_NE(second.find(" Удален.\r\n"), std::string::npos) << second;
  EXPECT_NE(second.find("exit status 0"), std::string::npos) << second;
}

// The log's path as a script or a user may spell it: every spelling is the same log, and
// removes the installation.
TEST_F(UninstallProgram, TheLogInAnySpellingIsTheSameLog) {
  const char* spellings[] = {
      "C:\\QV4\\\\UNINST\\rirovero1_0.log",
      "C:/QV4/UNINST/rirovero1_0.log",
      "QV4\\UNINST\\rirovero1_0.log",  // from the current directory, the root of C:
      "C:\\QV4\\UNINST\\..\\UNINST\\.\\rirovero1_0.log",
      "c:\\qv4\\uninst\\RIROVERO1_0.LOG",
  };
  for (const char* spelling : spellings) {
    SCOPED_TRACE(spelling);
    // Each spelling needs a fresh installation, because the previous pass removed it. The file
    // system is rebuilt and SetUp is rerun to restore the drive and files.
    win_.files = fakes::FakeFileSystem();
    SetUp();
    EXPECT_EQ(RunUninstaller({"/S", spelling}), kUninstallComplete);
    EXPECT_FALSE(win_.files.FileExists("C:\\QV4\\RIROVERO\\a.txt"));
    EXPECT_FALSE(win_.files.DirExists("C:\\QV4\\UNINST"));
  }
}

// Another installer or uninstaller is at work: this one says so and touches nothing.
TEST_F(UninstallProgram, ASecondRunAtTheSameTimeChangesNothing) {
  // The lock is held for the whole test, so the uninstaller finds it taken and must stop before
  // touching anything.
  const auto other = win_.files.TakeMachineLock(kInstallOrRemovalLock);
  // A snapshot of every file, compared afterwards to prove nothing changed.
  const std::string before = win_.files.Listing();
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallBusy);
  ASSERT_EQ(win_.dialogs.messages.size(), 1u);
  EXPECT_EQ(win_.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_EQ(win_.files.Listing(), before);
}

// A file of someone else's keeps the UNINST folder: the report names the folder and the exit
// status says something remains; with nothing of the add-on left, the list of installed
// programs no longer offers it.
TEST_F(UninstallProgram, AFolderKeptForSomeoneElsesFileIsReported) {
  win_.registry.SetMachineString(
      kProgramListKey, "UninstallString",
      std::string("\"C:\\WINDOWS\\system32\\rmvlogex.exe\" \"") + kLog + "\"");
  // This file is not named in the log, so UNINST cannot be emptied and is kept.
  win_.files.AddFile("C:\\QV4\\UNINST\\notes.txt", "the user's");
  EXPECT_EQ(RunUninstaller({"/S", "/LOG=C:\\removal.log", kLog}), kUninstallIncomplete);
  const std::string log = win_.files.Content("C:\\removal.log");
  // The kept folder is listed under the log's own "left" heading, followed by a note that other
  // files remained in it.
  EXPECT_NE(log.find("Осталось:\nC:\\QV4\\UNINST (в папке остались другие файлы)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("exit status 1"), std::string::npos) << log;
  // Unlike a locked file, a kept foreign file does not keep the log. The add-on's own files are
  // all gone, so its list entry goes too.
  EXPECT_FALSE(win_.files.FileExists(kLog));
  EXPECT_FALSE(win_.registry.MachineKeyExists(kProgramListKey));
}

TEST_F(UninstallProgram, IncompleteReportNamesTheFilesLeft) {
  win_.files.Lock("C:\\QV4\\RIROVERO\\a.txt");
  win_.dialogs.answers = {ui::mrYes, ui::mrOk};
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallIncomplete);
  // The report is the log's "left" heading, a line break, then each path that remains.
  EXPECT_EQ(win_.dialogs.messages[1].text, "Осталось:\nC:\\QV4\\RIROVERO\\a.txt");
}

TEST_F(UninstallProgram, UnreadableLog) {
  EXPECT_EQ(RunUninstaller({"C:\\QV4\\UNINST\\missing.log"}), kUninstallLogUnreadable);
  ASSERT_EQ(win_.dialogs.messages.size(), 1u);
  EXPECT_NE(win_.dialogs.messages[0].text.find("missing.log"), std::string::npos);
  // Giving no arguments at all ends with the same status as an unreadable log.
  EXPECT_EQ(RunUninstaller({}), kUninstallLogUnreadable);
  EXPECT_EQ(RunUninstaller({"/S", "C:\\nothing.log"}), kUninstallLogUnreadable);
}

TEST_F(UninstallProgram, AnUnreadableRecordStopsEverything) {
  // An unparsable record aborts the run before anything is removed. The error names the record's
  // path, not the log's.
  win_.files.AddFile(kRecord, "garbage");
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallLogUnreadable);
  ASSERT_EQ(win_.dialogs.messages.size(), 1u);
  EXPECT_NE(win_.dialogs.messages[0].text.find(kRecord), std::string::npos);
  EXPECT_TRUE(win_.files.FileExists("C:\\QV4\\RIROVERO\\a.txt"));
}

TEST_F(UninstallProgram, RefusedLinesAreReported) {
  // A file outside the installation's folders is refused. Refused lines are reported as left,
  // while the remaining lines are still removed.
  win_.files.AddFile("C:\\Data\\keep.txt", "the user's");
  win_.files.AddFile(kLog,
                     "Uninstall|Remove?|Removed.|Left:|\r\nC:\\Data\\keep.txt\r\n"
                     "C:\\QV4\\RIROVERO\\a.txt\r\n");
  win_.dialogs.answers = {ui::mrYes, ui::mrOk};
  EXPECT_EQ(RunUninstaller({kLog}), kUninstallIncomplete);
  EXPECT_EQ(win_.dialogs.messages[1].text, "Left:\nC:\\Data\\keep.txt");
  EXPECT_EQ(win_.files.Content("C:\\Data\\keep.txt"), "the user's");
  EXPECT_FALSE(win_.files.FileExists("C:\\QV4\\RIROVERO\\a.txt"));
}

}  // namespace
