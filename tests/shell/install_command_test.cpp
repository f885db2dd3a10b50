/*
 * Tests the main window's install command. Each failing check shows exactly one message in the
 * chosen language and changes nothing else. A valid directory opens the install window under the
 * main one; that window runs once and ends the program. Old shared components and the environment
 * checklist can stop the run or decide which folders it leaves out. After start-up the modal
 * driver only records each form shown, so a test can tell whether any window opened.
 */
#include "tests/shell/shell_fixture.h"

namespace {

class InstallCommandTest : public ShellTest {
 protected:
  static constexpr char kTarget[] = "C:\\Program Files\\QV4";

  // Starts in the given language ("en" on an English system, "ru" on a Russian one).
  // The install window's run ends quietly: nothing to install, no final message.
  void StartIn(const std::string& language) {
    win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nFinalMessage=0\r\n");
    win.locale.SetRussianSystem(language == "ru", language == "ru");
    if (language == "ru") {
      // Started in Russian, the shell shows a modal window before the main one. This driver
      // answers it with OK so start-up goes on.
      ui::SetModalDriver([](ui::TForm& f) { f.SetModalResult(ui::mrOk); });
    }
    Start();
    // Replacing the driver after Start means later modal forms are only recorded and never
    // answered.
    ui::SetModalDriver([this](ui::TForm& f) { shown.push_back(&f); });
  }

  void Install(const std::string& dir) {
    form->directory_edit_->SetText(dir);
    form->install_button_->Click();
  }

  std::vector<ui::TForm*> shown;
};

TEST_F(InstallCommandTest, EachFailingStepShowsItsMessageInBothLanguages) {
  struct Case {
    const char* name;
    std::string dir;
    std::function<void(InstallCommandTest&)> machine;
    ui::DialogKind kind;
    std::string english;
    std::string russian;
  };
  const std::string missing = "D:\\None";
  // The Russian texts break lines with CR LF and name the directory in the base-product case,
  // while the English texts do not, so both are compared whole.
  const std::vector<Case> cases = {
      {"empty box", "", [](auto&) {}, ui::DialogKind::Error,
       "Could not create the \"\" directory. Choose other directory.",
       "Невозможно создать каталог \"\".\r\nВыберите другой каталог для установки задачника."},
      {"directory that does not exist", missing, [](auto&) {}, ui::DialogKind::Error,
       "You need previously install the basic variant of Quillvane of version 4.22 or higher in "
       "the specified directory.",
       "Для успешной установки задачника RI rov ERO необходимо, чтобы в указанном каталоге "
       "уже был установлен базовый вариант задачника Quillvane версии не ниже 4.22.\r\nВ "
       "каталоге \"D:\\None\" базовый вариант задачника требуемой версии не найден."},
      {"one base file missing", kTarget,
       [](auto& t) {
         t.AddBaseProduct(kTarget);
         t.win.files.Erase(std::string(kTarget) + "\\LIB\\QV4__.txt");
       },
       ui::DialogKind::Error,
       "You need previously install the basic variant of Quillvane of version 4.22 or higher in "
       "the specified directory.",
       "Для успешной установки задачника RI rov ERO необходимо, чтобы в указанном каталоге "
       "уже был установлен базовый вариант задачника Quillvane версии не ниже 4.22.\r\nВ "
       "каталоге \"C:\\Program Files\\QV4\" базовый вариант задачника требуемой версии не "
       "найден."},
      {"read-only directory", kTarget,
       [](auto& t) {
         t.AddBaseProduct(kTarget);
         t.win.files.SetReadOnlyDir(kTarget);
       },
       ui::DialogKind::Error,
       "The \"C:\\Program Files\\QV4\" directory is read-only. Choose other directory.",
       "Каталог \"C:\\Program Files\\QV4\" закрыт на запись.\r\nВыберите другой каталог для "
       "установки задачника."},
      {"previous version", kTarget,
       [](auto& t) {
         t.win.files.AddDir("C:\\Old");
         t.form->config_.PreviousVersionDir = "C:\\Old";
       },
       ui::DialogKind::Warning,
       "Before installing Quillvane 4 you have to uninstall its previous version (\"Start | "
       "Programs | Uninstall Quillvane 4\").",
       "Перед установкой данной версии задачника RI rov ERO необходимо удалить ранее "
       "установленную версию (команда \"Пуск | Программы | Quillvane 4 | Удаление Quillvane "
       "4\")."},
  };
  for (const std::string language : {"en", "ru"}) {
    for (const Case& t : cases) {
      SCOPED_TRACE(language + ": " + t.name);
      // Each case starts from a fresh file system holding the drive, Program Files and the setup's
      // data file, with the application and language reset, so nothing carries over from the
      // previous case.
      win.files = fakes::FakeFileSystem();
      win.files.AddDrive('C');
      win.files.AddDir("C:\\Program Files");
      win.files.AddFile("C:\\Setup\\RIrovERO.dat");
      ui::Application().Reset();
      ui::Application().SetExeName(kExe);
      ResetLanguage();
      shown.clear();
      StartIn(language);
      // The case's machine is set up after start-up, so its files and its change to
      // PreviousVersionDir are seen by the install command, not by Start.
      t.machine(*this);
      // Messages from start-up are cleared so the count below covers only the install command.
      win.dialogs.messages.clear();
      Install(t.dir);
      // A failure must show one message with only an OK button, open no window, leave the program
      // running and keep the typed directory in the box.
      ASSERT_EQ(win.dialogs.messages.size(), 1u);
      EXPECT_EQ(win.dialogs.messages[0].text, language == "ru" ? t.russian : t.english);
      EXPECT_EQ(win.dialogs.messages[0].kind, t.kind);
      EXPECT_EQ(win.dialogs.messages[0].buttons, ui::mbOK);
      EXPECT_TRUE(shown.empty());
      EXPECT_FALSE(ui::Application().Terminated());
      EXPECT_EQ(form->directory_edit_->Text(), t.dir);
    }
  }
}

TEST_F(InstallCommandTest, ValidDirectoryOpensTheInstallWindowUnderTheMainWindow) {
  StartIn("en");
  AddBaseProduct(kTarget);
  form->Show();
  // The trailing backslash is dropped from the chosen directory, as the check of install_dir
  // shows.
  Install(std::string(kTarget) + "\\");
  EXPECT_TRUE(win.dialogs.messages.empty());
  const InstallWindow* window = form->install_window_;
  ASSERT_NE(window->Run(), nullptr);
  EXPECT_EQ(window->Run()->Choice().install_dir, kTarget);
  EXPECT_TRUE(window->Run()->Choice().excluded_dirs.empty());
  EXPECT_FALSE(win.files.FileExists(std::string(kTarget) + "\\$$tfile$.tmp"));
  // The install window sits directly below the main window with the same left edge and width. Its
  // progress bar keeps 5 pixels on each side: left 5, width 10 less.
  EXPECT_EQ(window->Left(), form->Left());
  EXPECT_EQ(window->Top(), form->Top() + form->Height());
  EXPECT_EQ(window->Width(), form->Width());
  EXPECT_EQ(window->progress_bar_->Left(), 5);
  EXPECT_EQ(window->progress_bar_->Width(), form->Width() - 10);
  // The run replaced the status line that the install command set.
  EXPECT_EQ(window->status_label_->Caption(), "RI rov ERO Install");
  // The install window's run ends the program; no exit question follows.
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(form->Outcome(), InstallOutcome::Installed);
}

TEST_F(InstallCommandTest, InstallWindowRefusesToCloseAndRunsOnce) {
  StartIn("en");
  AddBaseProduct(kTarget);
  Install(kTarget);
  InstallWindow* window = form->install_window_;
  window->Show();
  // Close is refused: the window stays visible.
  window->Close();
  EXPECT_TRUE(window->Visible());
  const std::string log = std::string(kTarget) + "\\UNINST\\rirovero1_0.log";
  ASSERT_TRUE(win.files.FileExists(log));
  win.files.Erase(log);
  // A second activation must not start another run, so the erased log is not written again.
  window->Activated();  // the window is activated again after a message box
  EXPECT_FALSE(win.files.FileExists(log));
}

// With no base files required, a missing directory is created together with its parent. Under a
// read-only parent the creation fails with the message naming the full path.
TEST_F(InstallCommandTest, MissingDirectoryIsCreatedWhenNoBaseFilesAreRequired) {
  StartIn("en");
  form->config_.BaseRequiredFiles.clear();
  Install("C:\\New\\Deep");
  EXPECT_TRUE(win.files.DirExists("C:\\New\\Deep"));
  EXPECT_TRUE(win.dialogs.messages.empty());

  // The application is reset so the second start does not see the first run's termination.
  ui::Application().Reset();
  StartIn("en");
  form->config_.BaseRequiredFiles.clear();
  win.files.AddDir("C:\\Locked");
  win.files.SetReadOnlyDir("C:\\Locked");
  Install("C:\\Locked\\New");
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].text,
            "Could not create the \"C:\\Locked\\New\" directory. Choose other directory.");
}

TEST_F(InstallCommandTest, OldSharedComponentsAskBeforeInstalling) {
  struct Case {
    uint32_t date;
    int answer;
    bool asked;
    bool installs;
  };
  // The dates use the packed DOS fields: year from bit 25, month from bit 21, day from bit 16.
  // not_a_date has month 0.
  const uint32_t end2005 = (25u << 25) | (12u << 21) | (31u << 16);
  const uint32_t start2006 = (26u << 25) | (1u << 21) | (1u << 16);
  const uint32_t not_a_date = (26u << 25) | (0u << 21) | (1u << 16);
  // Only the component with the end2005 date brings the question. No stops the install while the
  // program keeps running, and Yes lets it go on. The later date and the invalid one are not asked
  // about, and the install goes through.
  for (const Case& t :
       {Case{end2005, ui::mrNo, true, false}, Case{end2005, ui::mrYes, true, true},
        Case{start2006, ui::mrNo, false, true}, Case{not_a_date, ui::mrNo, false, true}}) {
    SCOPED_TRACE(t.date);
    ui::Application().Reset();
    win.dialogs.messages.clear();
    StartIn("en");
    AddBaseProduct(kTarget);
    // The shared component's content is empty; only its date matters here.
    win.files.AddFile("C:\\WINDOWS\\system32\\qv4.dll", "", t.date);
    // The queued answer is consumed by the question, if one is asked.
    win.dialogs.answers = {t.answer};
    Install(kTarget);
    EXPECT_EQ(!win.dialogs.messages.empty(), t.asked);
    if (t.asked) {
      EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Warning);
      EXPECT_EQ(win.dialogs.messages[0].buttons, ui::mbYes | ui::mbNo);
      EXPECT_EQ(win.dialogs.messages[0].text.substr(0, 30), "The old versions of some Quill");
    }
    EXPECT_EQ(ui::Application().Terminated(), t.installs);
  }
}

TEST_F(InstallCommandTest, EnvironmentWindowDecidesTheExcludedFolders) {
  StartIn("en");
  AddBaseProduct(kTarget);
  form->config_.EnvironmentCount = 3;
  form->config_.ExcludeDirs = {"lazarus1", "Samples"};
  form->SetUpEnvironmentWindow();
  EXPECT_TRUE(form->environment_window_->environment_list_->Checked(0));
  EXPECT_FALSE(form->environment_window_->environment_list_->Checked(2));

  // Cancel: nothing happens and the ticks stay as the user left them.
  ui::SetModalDriver([](ui::TForm& f) {
    // Cancel: the first environment is unticked before Esc closes the window.
    auto& env = static_cast<EnvironmentWindow&>(f);
    env.environment_list_->ToggleByUser(0);
    env.KeyDown(ui::kVkEscape);
  });
  Install(kTarget);
  EXPECT_FALSE(ui::Application().Terminated());
  // No run was created, so nothing was installed.
  EXPECT_EQ(form->install_window_->Run(), nullptr);
  EXPECT_FALSE(form->environment_window_->environment_list_->Checked(0));

  // OK: the unticked environments and the other listed folders are left out; a listed
  // environment that the user ticked again is installed.
  ui::SetModalDriver([](ui::TForm& f) {
    auto& env = static_cast<EnvironmentWindow&>(f);
    // OK: the third environment, which started unticked because it is listed in ExcludeDirs, is
    // ticked again, while the first stays unticked from the cancelled attempt.
    env.environment_list_->ToggleByUser(2);
    env.KeyDown(ui::kVkReturn);
  });
  Install(kTarget);
  ASSERT_NE(form->install_window_->Run(), nullptr);
  // Folder names come back in upper case. DELPHI7 is the unticked first environment and SAMPLES is
  // the listed folder that is no environment. The re-ticked environment is not excluded.
  EXPECT_EQ(form->install_window_->Run()->Choice().excluded_dirs,
            (std::vector<std::string>{"DELPHI7", "SAMPLES"}));
  EXPECT_TRUE(ui::Application().Terminated());
}

TEST_F(InstallCommandTest, EnvironmentWindowIsSkippedWhenTheOptionsSaySo) {
  StartIn("en");
  AddBaseProduct(kTarget);
  form->config_.EnvironmentCount = 2;
  // With OptSelectDialog off, the configured environments are not offered, and the run goes ahead
  // without the checklist being shown.
  form->config_.OptSelectDialog = false;
  form->SetUpEnvironmentWindow();
  Install(kTarget);
  for (ui::TForm* f : shown) EXPECT_NE(f, form->environment_window_);
  EXPECT_TRUE(ui::Application().Terminated());
}

}  // namespace
