/*
 * Checks what MainWindow works out and shows when it is created. This covers the Program Files
 * folder, the source folder and payload name, the translated texts and layout, the viewer buttons,
 * and options read from the ini file. It also covers how a missing payload or an unexpected
 * failure ends the program. Most tests use ShellTest's machine and call Start(). Tests that loop
 * reset the application and language, or build a new machine, so each case starts from the same
 * state.
 */
#include <functional>

#include "tests/shell/shell_fixture.h"

namespace {

using StartupTest = ShellTest;

// One change to the machine, with the Program Files path the form must settle on.
struct ProgramFilesCase {
  const char* name;
  std::function<void(fakes::FakeWindows&)> machine;
  const char* expected;
};

// The registry's ProgramFilesDir value under the machine key comes first. A key without that
// value, or one that refuses to open, falls back to scanning drives. On each drive "Program Files
// (x86)" comes before "Program Files", and an earlier drive beats a later one. With no such folder
// anywhere, the first drive, "C:", is used. In each case the default target is that folder plus
// "\QV4".
TEST_F(StartupTest, ProgramFilesComesFromRegistryThenDrivesThenFirstDrive) {
  const char* key = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  const std::vector<ProgramFilesCase> cases = {
      {"registry value",
       [&](auto& w) { w.registry.SetMachineString(key, "ProgramFilesDir", "E:\\Apps"); },
       "E:\\Apps"},
      {"key without value", [&](auto& w) { w.registry.AddMachineKey(key); }, "C:\\Program Files"},
      {"key that refuses to open",
       [&](auto& w) {
         // The value exists but the key is denied, so the registry gives nothing and the drive
         // scan decides.
         w.registry.SetMachineString(key, "ProgramFilesDir", "E:\\Apps");
         w.registry.DenyMachineKey(key);
       },
       "C:\\Program Files"},
      {"x86 folder first", [](auto& w) { w.files.AddDir("C:\\Program Files (x86)"); },
       "C:\\Program Files (x86)"},
      {"earlier drive wins",
       [](auto& w) {
         // With C's folder gone, the scan reaches D and E. D's plain "Program Files" wins over E's
         // x86 folder, because D comes first.
         w.files.RemoveDir("C:\\Program Files");
         w.files.AddDrive('D');
         w.files.AddDir("D:\\Program Files");
         w.files.AddDrive('E');
         w.files.AddDir("E:\\Program Files (x86)");
       },
       "D:\\Program Files"},
      {"no folder anywhere: first drive",
       [](auto& w) {
         w.files.RemoveDir("C:\\Program Files");
         w.files.AddDrive('F');
       },
       "C:"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case gets a new machine with drive C, its Program Files folder and a payload, and then
    // applies its own change.
    fakes::FakeWindows machine;
    machine.files.AddDrive('C');
    machine.files.AddDir("C:\\Program Files");
    machine.files.AddFile("C:\\Setup\\RIrovERO.dat");
    test.machine(machine);
    ui::Application().Reset();
    ui::Application().SetExeName(kExe);
    ResetLanguage();
    // The form is created directly rather than through Start, and checked on both the config field
    // and the directory box.
    auto* main = ui::Application().CreateForm<MainWindow>();
    EXPECT_EQ(main->config_.ProgramFilesDir, test.expected);
    EXPECT_EQ(main->directory_edit_->Text(), std::string(test.expected) + "\\QV4");
  }
}

TEST_F(StartupTest, InstallerInDriveRootLooksForPayloadThere) {
  // With the installer in a drive root, SourceDir is "C:" without a trailing backslash. The
  // payload is still looked for there, and found, so no message appears.
  ui::Application().SetExeName("C:\\setup.exe");
  win.files.AddFile("C:\\setup.dat");
  Start();
  EXPECT_EQ(form->config_.SourceDir, "C:");
  EXPECT_EQ(form->config_.DataFileName, "setup.dat");
  EXPECT_TRUE(win.dialogs.messages.empty());
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(StartupTest, MissingPayloadIsReportedAndEndsTheProgram) {
  // The payload name follows the exe name: abc.exe looks for abc.dat. The error box offers OK
  // only, the program is marked terminated, the form is minimized and the text viewer is never
  // created. After Run the form is not visible.
  ui::Application().SetExeName("C:\\Setup\\abc.exe");
  Start();
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].text,
            "The abc.dat file is not found. Installation will be terminated.");
  EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_EQ(win.dialogs.messages[0].buttons, ui::mbOK);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(form->WindowState(), ui::TWindowState::wsMinimized);
  EXPECT_EQ(form->text_viewer_, nullptr);
  ui::Application().Run();
  EXPECT_FALSE(form->Visible());
}

TEST_F(StartupTest, MissingPayloadInRussianNamesTheProduct) {
  // On a Russian system the same failure names the product in the message, split over two lines
  // with CR-LF.
  win.locale.SetRussianSystem(true, true);
  ui::Application().SetExeName("C:\\Setup\\abc.exe");
  Start();
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].text,
            "Не найден файл abc.dat.\r\nВыполнить установку задачника RI rov ERO невозможно.");
}

TEST_F(StartupTest, UnexpectedFailureIsShownAndEndsTheProgram) {
  // Setting broken to a text makes the folder lookup fail with that text. The error box shows
  // exactly that text, and the program is marked terminated.
  win.folders.broken = "Access violation";
  Start();
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].text, "Access violation");
  EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_TRUE(ui::Application().Terminated());
}

TEST_F(StartupTest, MainWindowTextsAndPathsInEnglish) {
  Start();
  const ProductConfig& c = form->config_;
  EXPECT_EQ(c.SourceDir, "C:\\Setup");
  EXPECT_EQ(c.SystemDir, "C:\\WINDOWS\\system32");
  EXPECT_EQ(c.ProgramsMenuDir, "C:\\Menu\\Programs");
  EXPECT_EQ(c.DesktopDir, "C:\\Desktop");
  // SetupParams is "-l" followed by the language code: "-len" here, "-lru" on the Russian run
  // below.
  EXPECT_EQ(c.SetupParams, "-len");
  EXPECT_EQ(c.InstallCaption, "RI rov ERO Install");
  EXPECT_EQ(c.Links[3].LinkDir, "C:\\Menu\\Programs\\RI rov ERO");
  EXPECT_EQ(c.Links[3].Params, "\"%InstallDir%\\UNINST\\rirovero1_0.log\"");
  // Only the password's length is checked.
  EXPECT_EQ(c.ArchivePassword.size(), 34u);
  EXPECT_EQ(ui::Application().Title(), "RIrovERO Install");
  EXPECT_EQ(form->Caption(), "QV4forOOP Install");
  EXPECT_EQ(form->title_label_->Caption(), "Quillvane for OOP");
  EXPECT_EQ(form->title_shadow_label_->Caption(), "Quillvane for OOP");
  EXPECT_EQ(form->title_label_->Font().color, ui::Rgb(0, 0, 192));
  EXPECT_EQ(form->version_label_->Caption(), "Version 1.1 (Build 15.03.2024)");
  EXPECT_EQ(form->browse_button_->Caption(), "Browse...");
  EXPECT_EQ(form->install_button_->Caption(), "Install");
  EXPECT_EQ(form->exit_button_->Caption(), "Exit");
  EXPECT_EQ(form->directory_edit_->Text(), "C:\\Program Files\\QV4");
  // The box starts 20 pixels after its prompt and keeps its right edge.
  EXPECT_EQ(form->directory_edit_->Left(),
            form->directory_prompt_label_->Left() + form->directory_prompt_label_->Width() + 20);
  EXPECT_EQ(form->directory_edit_->Left() + form->directory_edit_->Width(), 336 + 234);
  EXPECT_NE(form->text_viewer_, nullptr);
  EXPECT_NE(form->install_window_, nullptr);
  EXPECT_NE(form->environment_window_, nullptr);
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(StartupTest, RussianSystemAsksForTheLanguageEvenWithAutoRun) {
  // A Russian system shows the language window before anything else, even when the options file
  // sets AutoRun. The driver records the caption and clicks OK, which accepts Russian. That choice
  // then shows in SetupParams, the caption, the version line and the About button.
  win.locale.SetRussianSystem(true, true);
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nAutoRun=1\r\n");
  std::vector<std::string> asked;
  ui::SetModalDriver([&](ui::TForm& f) {
    asked.push_back(f.Caption());
    static_cast<LanguageWindow&>(f).ok_button_->Click();
  });
  Start();
  EXPECT_EQ(asked, std::vector<std::string>{"Language"});
  EXPECT_EQ(Language(), "ru");
  EXPECT_EQ(form->config_.SetupParams, "-lru");
  EXPECT_EQ(form->Caption(), "QV4forOOP Install - Программа установки");
  // The Russian version line gives the date after "от" instead of the "Build" wording.
  EXPECT_EQ(form->version_label_->Caption(), "Версия 1.1 от 15.03.2024");
  EXPECT_EQ(form->about_button_->Caption(), "Описание задачника");
}

TEST_F(StartupTest, PayloadDateThatIsNoDateLeavesVersionEmpty) {
  // A DOS date-time of 0 is not a valid date, so the version line is left empty, and startup still
  // succeeds.
  win.files.SetDosDateTime("C:\\Setup\\RIrovERO.dat", 0);
  Start();
  EXPECT_EQ(form->version_label_->Caption(), "");
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(StartupTest, ViewerButtonsFollowTheFilesBesideTheInstaller) {
  struct Case {
    bool readme, license;
    bool about_visible, license_visible;
    int license_left;
  };
  // The readme decides the About button and the license file decides the License button. When
  // About is hidden, License moves left from 223 to 16, and its caption does not change.
  for (const Case& t :
       {Case{true, true, true, true, 223}, Case{false, true, false, true, 16},
        Case{true, false, true, false, 223}, Case{false, false, false, false, 16}}) {
    SCOPED_TRACE(::testing::Message() << t.readme << t.license);
    ui::Application().Reset();
    ui::Application().SetExeName(kExe);
    ResetLanguage();
    // Both files are erased first, since the previous case may have added them.
    win.files.Erase("C:\\Setup\\readme_en.txt");
    win.files.Erase("C:\\Setup\\license_en.txt");
    if (t.readme) win.files.AddFile("C:\\Setup\\readme_en.txt");
    if (t.license) win.files.AddFile("C:\\Setup\\license_en.txt");
    Start();
    EXPECT_EQ(form->about_button_->Visible(), t.about_visible);
    EXPECT_EQ(form->license_button_->Visible(), t.license_visible);
    EXPECT_EQ(form->license_button_->Left(), t.license_left);
    EXPECT_EQ(form->license_button_->Caption(), "License agreement");
  }
}

TEST_F(StartupTest, OptionsDirectoryReplacesTheDefaultTarget) {
  // InstallDir from the options file replaces the Program Files default in the directory box.
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nInstallDir=D:\\Tasks\r\n");
  Start();
  EXPECT_EQ(form->directory_edit_->Text(), "D:\\Tasks");
}

TEST_F(StartupTest, ExcludedEnvironmentsStartUnticked) {
  // With the default configuration the list is empty. The test then sets three environments and
  // two excluded folders, creates a new EnvironmentWindow and fills it again through
  // SetUpEnvironmentWindow. Only the entry whose folder is excluded, item 1, starts unticked. The
  // window's caption and button are in English too.
  Start();
  EXPECT_EQ(form->environment_window_->environment_list_->Count(), 0);
  form->config_.EnvironmentCount = 3;
  form->config_.ExcludeDirs = {"delphi10", "Samples"};
  form->environment_window_ = ui::Application().CreateForm<EnvironmentWindow>();
  form->SetUpEnvironmentWindow();
  ASSERT_EQ(form->environment_window_->environment_list_->Count(), 3);
  EXPECT_EQ(form->environment_window_->environment_list_->Item(1), "Borland Delphi 2006");
  EXPECT_TRUE(form->environment_window_->environment_list_->Checked(0));
  EXPECT_FALSE(form->environment_window_->environment_list_->Checked(1));
  EXPECT_TRUE(form->environment_window_->environment_list_->Checked(2));
  EXPECT_EQ(form->environment_window_->Caption(), "Environments");
  EXPECT_EQ(form->environment_window_->cancel_button_->Caption(), "Cancel");
  EXPECT_EQ(form->environment_window_->ClientHeight(), 46 + 62 + 185);
}

}  // namespace
