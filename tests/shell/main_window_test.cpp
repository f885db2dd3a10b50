/*
 * Drives MainWindow through its key, button and timer handlers on the fake machine from ShellTest.
 * Message boxes are recorded in win.dialogs and answered in turn from its answers list. Modal
 * forms are run by the function passed to ui::SetModalDriver, so no call waits for a person. Tests
 * that loop reset the application and language before each Start(), because each Start creates a
 * new form on the shared application.
 */
#include "tests/shell/shell_fixture.h"

namespace {

class MainWindowTest : public ShellTest {
 protected:
  MainWindowTest() {
    // A readme and a license beside the installer make the About and License buttons available,
    // and the viewer captions in the F1 test name these files.
    win.files.AddFile("C:\\Setup\\readme_en.txt", "Readme text\r\n");
    win.files.AddFile("C:\\Setup\\license_en.txt", "License text\r\n");
  }
  void StartWithViewerDriver() {
    Start();
    // Each modal form shown from here on records its caption and is closed with Escape, so the
    // test goes on at once.
    ui::SetModalDriver([this](ui::TForm& f) {
      viewer_captions.push_back(f.Caption());
      f.KeyPress(ui::kCharEscape);
    });
  }
  // Captions of the modal forms shown while the driver is set, in the order they appeared.
  std::vector<std::string> viewer_captions;
};

TEST_F(MainWindowTest, F1OpensTheFirstVisibleViewer) {
  struct Case {
    bool about, license;
    std::vector<std::string> shown;
  };
  // F1 opens the About viewer when that button is visible, else the License viewer, else nothing.
  // Visibility is set after Start, so it overrides what the files decided.
  for (const Case& t :
       {Case{true, true, {"About RI rov ERO [readme_en.txt]"}},
        Case{false, true, {"License agreement [license_en.txt]"}}, Case{false, false, {}}}) {
    ui::Application().Reset();
    ResetLanguage();
    viewer_captions.clear();
    StartWithViewerDriver();
    form->about_button_->SetVisible(t.about);
    form->license_button_->SetVisible(t.license);
    form->KeyDown(ui::kVkF1);
    EXPECT_EQ(viewer_captions, t.shown);
  }
}

TEST_F(MainWindowTest, EscExitAndCloseBoxAllAskBeforeLeaving) {
  // Escape typed in the directory box, the Exit button and closing the form must each ask the same
  // Yes/No confirmation.
  const std::vector<std::function<void(MainWindow&)>> ways = {
      [](MainWindow& f) { f.KeyPress(ui::kCharEscape, f.directory_edit_); },
      [](MainWindow& f) { f.exit_button_->Click(); },
      [](MainWindow& f) { f.Close(); },
  };
  for (const auto& leave : ways) {
    ui::Application().Reset();
    ResetLanguage();
    win.dialogs.messages.clear();
    Start();
    form->Show();
    // The first answer is No, so the program must keep running. Then the same way is tried again
    // with Yes, which must end it.
    win.dialogs.answers = {ui::mrNo};
    leave(*form);
    ASSERT_EQ(win.dialogs.messages.size(), 1u);
    EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Confirmation);
    EXPECT_EQ(win.dialogs.messages[0].buttons, ui::mbYes | ui::mbNo);
    EXPECT_EQ(win.dialogs.messages[0].text,
              "If you exit now, RI rov ERO will not be installed. Are you sure you want to exit "
              "and cancel installation?");
    EXPECT_FALSE(ui::Application().Terminated());
    win.dialogs.answers = {ui::mrYes};
    leave(*form);
    EXPECT_TRUE(ui::Application().Terminated());
  }
}

TEST_F(MainWindowTest, RussianExitQuestion) {
  win.locale.SetRussianSystem(true, true);
  Start();
  form->Close();
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  // Only the text is checked; the Russian question keeps a CR-LF break between its two lines.
  EXPECT_EQ(win.dialogs.messages[0].text,
            "Вы хотите выйти из программы,\r\nне выполнив установку задачника?");
}

TEST_F(MainWindowTest, EnterPressesInstall) {
  Start();
  form->KeyDown(ui::kVkReturn, form->directory_edit_);
  // The install command ran: its first check finds no base product in the default target.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "You need previously install the basic variant of Quillvane of "
                                "version 4.22 or higher in the specified directory."});
}

TEST_F(MainWindowTest, AutoRunStartsTheInstallCommandOnceFromTheTimer) {
  // AutoRun=1 in the options file. The timer stays off after Start and is switched on only when
  // the form is shown, with a 200 ms interval. Firing it leaves it off, so the command runs once.
  // That run fails for lack of a base product: one error box, and the program keeps running.
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nAutoRun=1\r\n");
  Start();
  EXPECT_FALSE(form->auto_run_timer_.Enabled());
  form->Show();
  ASSERT_TRUE(form->auto_run_timer_.Enabled());
  EXPECT_EQ(form->auto_run_timer_.Interval(), 200);
  form->auto_run_timer_.Fire();
  EXPECT_FALSE(form->auto_run_timer_.Enabled());
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(MainWindowTest, BrowseStartsFromTheBoxOrProgramFiles) {
  Start();
  // Browse starts from the box's folder when it exists, else from Program Files. With the answers
  // used up, the second dialog counts as cancelled and leaves the box as typed. A folder chosen in
  // the third dialog replaces the text.
  win.files.AddDir("C:\\Existing");
  form->directory_edit_->SetText("C:\\Existing");
  win.dialogs.directory_answers = {std::string("C:\\Chosen")};
  form->browse_button_->Click();
  form->directory_edit_->SetText("C:\\Nowhere");
  form->browse_button_->Click();  // cancelled
  EXPECT_EQ(win.dialogs.directory_starts,
            (std::vector<std::string>{"C:\\Existing", "C:\\Program Files"}));
  EXPECT_EQ(form->directory_edit_->Text(), "C:\\Nowhere");
  win.dialogs.directory_answers = {std::string("D:\\Picked")};
  form->browse_button_->Click();
  EXPECT_EQ(form->directory_edit_->Text(), "D:\\Picked");
}

}  // namespace
