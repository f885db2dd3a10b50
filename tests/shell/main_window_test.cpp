#include "tests/shell/shell_fixture.h"

namespace {

class MainWindowTest : public ShellTest {
 protected:
  MainWindowTest() {
    win.files.AddFile("C:\\Setup\\readme_en.txt", "Readme text\r\n");
    win.files.AddFile("C:\\Setup\\license_en.txt", "License text\r\n");
  }
  void StartWithViewerDriver() {
    Start();
    ui::SetModalDriver([this](ui::TForm& f) {
      viewer_captions.push_back(f.Caption());
      f.KeyPress(27);
    });
  }
  std::vector<std::string> viewer_captions;
};

TEST_F(MainWindowTest, F1OpensTheFirstVisibleViewer) {
  struct Case {
    bool about, license;
    std::vector<std::string> shown;
  };
  for (const Case& t :
       {Case{true, true, {"About RI rov ERO [readme_en.txt]"}},
        Case{false, true, {"License agreement [license_en.txt]"}}, Case{false, false, {}}}) {
    ui::Application().Reset();
    ResetLanguage();
    viewer_captions.clear();
    StartWithViewerDriver();
    form->Button2->SetVisible(t.about);
    form->Button3->SetVisible(t.license);
    form->KeyDown(ui::kVkF1);
    EXPECT_EQ(viewer_captions, t.shown);
  }
}

TEST_F(MainWindowTest, EscExitAndCloseBoxAllAskBeforeLeaving) {
  const std::vector<std::function<void(TInstF1&)>> ways = {
      [](TInstF1& f) { f.KeyPress(27, f.Edit1); },
      [](TInstF1& f) { f.Button5->Click(); },
      [](TInstF1& f) { f.Close(); },
  };
  for (const auto& leave : ways) {
    ui::Application().Reset();
    ResetLanguage();
    win.dialogs.messages.clear();
    Start();
    form->Show();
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
  EXPECT_EQ(win.dialogs.messages[0].text,
            Cp("Вы хотите выйти из программы,\r\nне выполнив установку задачника?"));
}

TEST_F(MainWindowTest, EnterPressesInstall) {
  Start();
  form->KeyDown(ui::kVkReturn, form->Edit1);
  EXPECT_EQ(win.dialogs.messages.size(), 1u);  // the base product is missing
}

TEST_F(MainWindowTest, AutoRunStartsTheInstallCommandOnceFromTheTimer) {
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nAutoRun=1\r\n");
  Start();
  EXPECT_FALSE(form->Timer1.Enabled());
  form->Show();
  ASSERT_TRUE(form->Timer1.Enabled());
  EXPECT_EQ(form->Timer1.Interval(), 200);
  form->Timer1.Fire();
  EXPECT_FALSE(form->Timer1.Enabled());
  ASSERT_EQ(win.dialogs.messages.size(), 1u);
  EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Error);
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(MainWindowTest, BrowseStartsFromTheBoxOrProgramFiles) {
  Start();
  win.files.AddDir("C:\\Existing");
  form->Edit1->SetText("C:\\Existing");
  win.dialogs.directory_answers = {std::string("C:\\Chosen")};
  form->Button1->Click();
  form->Edit1->SetText("C:\\Nowhere");
  form->Button1->Click();  // cancelled
  EXPECT_EQ(win.dialogs.directory_starts,
            (std::vector<std::string>{"C:\\Existing", "C:\\Program Files"}));
  EXPECT_EQ(form->Edit1->Text(), "C:\\Nowhere");
  win.dialogs.directory_answers = {std::string("D:\\Picked")};
  form->Button1->Click();
  EXPECT_EQ(form->Edit1->Text(), "D:\\Picked");
}

}  // namespace
