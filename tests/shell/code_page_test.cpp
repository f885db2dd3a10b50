// The readme, the licence and the options file are ANSI text of the running system, which is
// code page 1251 only on a Russian one; names typed or read stay whole inside the program.
#include "tests/shell/shell_fixture.h"

namespace {

class CodePageTest : public ShellTest {
 protected:
  ~CodePageTest() override { platform::SetAnsiCodePage(0); }

  // An English system with its code page; its texts are English.
  void StartOnEnglishSystem() {
    platform::SetAnsiCodePage(platform::kCodePageWestern);
    win.files.AddFile("C:\\Setup\\readme_en.txt", "Caf\xe9 M\xfcnster\r\nline two\r\n");
    win.files.AddFile("C:\\Setup\\RIrovERO.ini",
                      "[Main]\r\nInstallDir=C:\\Caf\xe9\r\nFinalMessage=0\r\n");
    Start();
  }
};

TEST_F(CodePageTest, AnEnglishSystemReadsItsFilesInItsOwnCodePage) {
  StartOnEnglishSystem();
  std::vector<std::string> lines;
  ui::SetModalDriver([&](ui::TForm&) { lines = form->text_viewer_->text_memo_->Lines(); });
  form->about_button_->Click();
  EXPECT_EQ(lines, std::vector<std::string>{"Café Münster line two"});
  EXPECT_EQ(form->directory_edit_->Text(), "C:\\Café");
}

TEST_F(CodePageTest, ABaseProductInADirectoryWithAnAccentedNameIsFound) {
  StartOnEnglishSystem();
  AddBaseProduct("C:\\Café");
  ui::SetModalDriver([](ui::TForm&) {});
  form->directory_edit_->SetText("C:\\Café");
  form->install_button_->Click();
  EXPECT_TRUE(win.dialogs.messages.empty());
  ASSERT_NE(form->install_window_->Run(), nullptr);
  EXPECT_EQ(form->install_window_->Run()->Choice().install_dir, "C:\\Café");
}

TEST_F(CodePageTest, ARussianSystemReadsItsFilesInCodePage1251) {
  platform::SetAnsiCodePage(platform::kCodePageCyrillic);
  win.files.AddFile("C:\\Setup\\readme_en.txt", "\xc7\xe0\xe4\xe0\xf7\xe8 \xb9 1");
  Start();
  std::vector<std::string> lines;
  ui::SetModalDriver([&](ui::TForm&) { lines = form->text_viewer_->text_memo_->Lines(); });
  form->about_button_->Click();
  EXPECT_EQ(lines, std::vector<std::string>{"Задачи № 1"});
}

}  // namespace
