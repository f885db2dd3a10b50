// The finishing step's report and follow-up program: the texts exactly as composed, when
// the report is shown, and how the program is started.
#include "engine/finish_install.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Adds one helper that drives a whole run up to a report that names exactly one file left
// unchanged.
class FinishInstallTest : public EngineTest {
 protected:
  // The worked example: one locked file that the user gives up on, five shortcuts.
  std::string ReportWithOneLockedFile(const std::string& language) {
    // Configure replaces the whole configuration, so it must come before any option set here, or
    // that option would be lost.
    Configure(language);
    config.OptFinalMessage = false;  // problems are reported all the same
    // The locked target makes placement ask Retry/Next; the scripted false answers Next at once,
    // so the file stays "base" and there are two messages: that one question and the report.
    fs().Lock(In(kInstall, "QV4Demo.exe"));
    view().retry_answers = {false};
    SetPayload(ProductPayload().Add(Entry("QV4Demo.exe", "new")));
    Run();
    // The payload holds the targets of the five shortcuts, so five links mean the failed file did
    // not stop the shortcut step.
    EXPECT_EQ(shell().links.size(), 5u);
    EXPECT_EQ(view().messages.size(), 2u);
    EXPECT_EQ(view().messages.back().kind, ScriptedInstallView::Kind::Report);
    EXPECT_EQ(outcome(), InstallOutcome::InstalledWithProblems);
    return MessageTexts().back();
  }
};

TEST_F(FinishInstallTest, WorkedExampleInEnglish) {
  // The failure list "\"C:\\QV4\\QV4Demo.exe\", " ends in a full stop in the report, and the group
  // name is the last part of kGroup.
  EXPECT_EQ(ReportWithOneLockedFile("en"),
            "The RI rov ERO system is installed.\r\n"
            "Shortcuts of the RI rov ERO system are placed in the \"RI rov ERO\" program group "
            "of the Start Menu.\r\n"
            "Could not update the following files: \r\n"
            "\"C:\\QV4\\QV4Demo.exe\".\r\n"
            "These problems may lead to an unproper work of RI rov ERO.\r\n"
            "We recommend to you to reload your computer and repeat the installation of the RI "
            "rov ERO system.");
}

TEST_F(FinishInstallTest, WorkedExampleInRussian) {
  EXPECT_EQ(ReportWithOneLockedFile("ru"),
            "Установка задачника RI rov ERO завершена.\r\n"
            "Ярлыки задачника RI rov ERO помещены в группу \"RI rov ERO\" раздела "
            "\"Программы\" меню \"Пуск\".\r\n"
            "Не удалось обновить следующие файлы: \r\n"
            "\"C:\\QV4\\QV4Demo.exe\".\r\n"
            "Из-за указанных проблем задачник RI rov ERO может работать не вполне "
            "корректно.\r\n"
            "Рекомендуется перезагрузить компьютер и повторно выполнить установку задачника "
            "RI rov ERO.");
}

TEST_F(FinishInstallTest, ProblemFreeReportInBothLanguages) {
  // Each case pairs a language with the complete report that a problem-free run shows.
  const std::pair<std::string, std::string> cases[] = {
      {"en",
       "The RI rov ERO system is installed successfully.\r\n"
       "Shortcuts of the RI rov ERO system are placed in the \"RI rov ERO\" program group of the "
       "Start Menu."},
      {"ru",
       "Установка задачника RI rov ERO успешно завершена.\r\n"
       "Ярлыки задачника RI rov ERO помещены в группу \"RI rov ERO\" раздела "
       "\"Программы\" меню \"Пуск\"."},
  };
  for (const auto& [language, report] : cases) {
    SCOPED_TRACE(language);
    Fresh();
    // Fresh has already configured English, so this call swaps in the case's language.
    Configure(language);
    SetPayload(ProductPayload());
    Run();
    // No file is locked, so no question comes up and the report is the only message.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{report});
    EXPECT_FALSE(fs().DirExists(In(kInstall, "TEMP")));
  }
}

TEST_F(FinishInstallTest, ShortcutSentenceNeedsLinksAndTheStartMenu) {
  // Of the four combinations, only Start Menu on with links present yields the shortcut sentence.
  for (bool start_menu : {true, false}) {
    for (bool links : {false, true}) {
      Fresh();
      config.OptStartMenu = start_menu;
      // An empty Links table leaves no shortcut to create.
      if (!links) config.Links.clear();
      SetPayload(ProductPayload());
      Run();
      // The report is still shown when the sentence is left out.
      ASSERT_EQ(view().messages.size(), 1u);
      EXPECT_EQ(MessageTexts()[0].find("Shortcuts of") != std::string::npos, start_menu && links);
    }
  }
}

TEST_F(FinishInstallTest, TwoFailedFilesAreJoinedByCommaAndEndWithAFullStop) {
  fs().Lock(In(kInstall, "QV4Demo.exe"));
  fs().Lock(In(kInstall, "QV4Load.exe"));
  view().retry_answers = {false, false};
  // A refused link adds a shortcut problem, which is listed after the files and named without
  // ".lnk".
  shell().refused_links = {In(kGroup, "RI rov ERO Readme.lnk")};
  SetPayload(ProductPayload().Add(Entry("QV4Demo.exe", "1")).Add(Entry("QV4Load.exe", "2")));
  Run();
  // Two names are joined by ", " and the trailing separator becomes ".".
  EXPECT_NE(
      MessageTexts().back().find("placed in the \"RI rov ERO\" program group of the Start Menu.\r\n"
                                 "Could not update the following files: \r\n"
                                 "\"C:\\QV4\\QV4Demo.exe\", \"C:\\QV4\\QV4Load.exe\".\r\n"
                                 "Could not create the following shortcuts: \r\n"
                                 "\"C:\\Menu\\Programs\\RI rov ERO\\RI rov ERO Readme\".\r\n"
                                 "These problems"),
      std::string::npos);
}

TEST_F(FinishInstallTest, FollowUpProgramStartsOnlyAfterAProblemFreeRun) {
  for (bool problem : {false, true}) {
    SCOPED_TRACE(problem);
    Fresh();
    ProductConfig& c = config;
    // %InstallDir% expands to C:\QV4, which also becomes the working directory.
    c.SetupRunFile = "%InstallDir%\\QV4Setup.exe";
    c.SetupRunNote = " Setup follows.";
    c.OptFinalMessage = true;
    // A refused Info shortcut is enough of a problem to suppress both the launch and the note.
    if (problem) shell().refused_links = {In(kGroup, "RI rov ERO Info.lnk")};
    SetPayload(ProductPayload());
    Run();
    if (problem) {
      EXPECT_TRUE(shell().launches.empty());
      EXPECT_EQ(MessageTexts()[0].find("Setup follows."), std::string::npos);
    } else {
      ASSERT_EQ(shell().launches.size(), 1u);
      EXPECT_EQ(shell().launches[0].file, "C:\\QV4\\QV4Setup.exe");
      // SetupParams is "-l" plus the language, so English gives "-len".
      EXPECT_EQ(shell().launches[0].params, "-len");
      EXPECT_EQ(shell().launches[0].dir, "C:\\QV4");
      EXPECT_EQ(shell().launches[0].show_command, platform::kSwShow);
      // The note is appended after the shortcut sentence with no line break in between.
      EXPECT_TRUE(MessageTexts()[0].ends_with("Start Menu. Setup follows."));
    }
  }
}

TEST_F(FinishInstallTest, RunProgramMapsWindowStatesToShowCommands) {
  const std::pair<int, int> cases[] = {
      {0, platform::kSwShow},          {1, platform::kSwShowMaximized},
      {2, platform::kSwShowMinimized}, {3, platform::kSwShowMinNoActive},
      {4, platform::kSwHide},          {-1, platform::kSwHide},
  };
  // States 4 and -1 both map to hide; the fake records the launch even when it fails.
  for (const auto& [state, command] : cases) {
    shell().launch_succeeds = state != 4;
    // The result follows the shell: launch_succeeds is false only for state 4, so only that call
    // returns false.
    EXPECT_EQ(RunProgram("a.exe", "-x", "C:\\", state), state != 4);
    EXPECT_EQ(shell().launches.back().show_command, command) << state;
  }
}

TEST_F(FinishInstallTest, AssociationsWriteSixDefaultValuesUnderTheClassRoot) {
  ProductConfig& c = config;
  // The row gives extension, directory, program, description and icon index 3; the icon value
  // comes out as "C:\\QV4\\App\\run.exe,3".
  c.FileExts = {{"xyz", "%InstallDir%\\App", "run.exe", "Task file", 3}};
  SetPayload(ProductPayload());
  Run();
  // Keys read "key|value name", and an empty value name stands for the key's default value.
  EXPECT_EQ(registry().classes_root,
            (std::map<std::string, std::string>{
                {".xyz|", "xyz"},
                {"xyz|", "Task file"},
                {"xyz\\DefaultIcon|", "C:\\QV4\\App\\run.exe,3"},
                {"xyz\\Shell|", "Open"},
                {"xyz\\Shell\\Open|", "Open"},
                {"xyz\\Shell\\Open\\command|", "\"C:\\QV4\\App\\run.exe\" \"%1\""},
            }));
}

TEST_F(FinishInstallTest, RefusedWriteEndsOnlyItsOwnAssociation) {
  struct RefusingRegistry : fakes::FakeRegistry {
    bool WriteClassesRootString(const std::string& key, const std::string& value,
                                const std::string& data) override {
      // Only writes to abc\DefaultIcon fail; every other write reaches the fake.
      return key != "abc\\DefaultIcon" && FakeRegistry::WriteClassesRootString(key, value, data);
    }
  } refusing;
  // The run writes through the global registry, so the refusing one is installed first and the
  // fixture's is restored after Run.
  platform::SetRegistry(&refusing);
  ProductConfig& c = config;
  c.FileExts = {{"abc", "C:\\App", "a.exe", "A", 0}, {"xyz", "C:\\App", "x.exe", "X", 0}};
  SetPayload(ProductPayload());
  Run();
  platform::SetRegistry(&registry());
  EXPECT_EQ(refusing.classes_root.count("abc|"), 1u);
  EXPECT_EQ(refusing.classes_root.count("abc\\Shell|"), 0u);
  // abc keeps its first two writes and stops at the refused one, while xyz still gets all six: 2 +
  // 6.
  EXPECT_EQ(refusing.classes_root.size(), 2u + 6u);
  EXPECT_TRUE(run().Finished());
}

TEST_F(FinishInstallTest, NoAssociationRowsWriteNothing) {
  SetPayload(ProductPayload());
  Run();
  // The configuration as Configure leaves it has no association rows, so the classes root stays
  // empty.
  EXPECT_TRUE(registry().classes_root.empty());
}

}  // namespace
