#include "platform/exceptions.h"
#include "tests/shell/shell_fixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ReflowParagraphs, JoinsHardWrappedLinesAndKeepsBreaks) {
  struct Case {
    const char* name;
    Lines in;
    Lines out;
  };
  const Case cases[] = {
      {"paragraph then empty line", {"one", "  two", "three  "}, {"one two three"}},
      {"paragraph and blank line", {"one", "two", ""}, {"one two", ""}},
      {"two empty lines", {"a", "", "", "b"}, {"a", "", "", "b"}},
      {"list items start paragraphs",
       {"Intro", "  - item one", "    continued", "* star", "next"},
       {"Intro", "  - item one continued", "* star next"}},
      {"copyright in any case",
       {"text", "  copyright 2024", "Holder"},
       {"text", "  copyright 2024 Holder"}},
      {"leading blanks of a first line stay", {"   indented", "more"}, {"   indented more"}},
      {"blank-only line adds one blank", {"a", "   ", "b"}, {"a  b"}},
      {"blank-only line opens a paragraph", {"", "   ", "b"}, {"", "    b"}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(ReflowParagraphs(t.in), t.out);
  }
}

class ViewerTest : public ShellTest {
 protected:
  ViewerTest() {
    win.files.AddFile("C:\\Setup\\readme_en.txt", "Read\r\nme\r\n\r\nEnd");
    win.files.AddFile("C:\\Setup\\license_en.txt", "License\nlines");
    Start();
  }
};

TEST_F(ViewerTest, ShowsEachFileAloneWithItsTitle) {
  std::vector<Lines> seen;
  ui::SetModalDriver([&](ui::TForm& f) {
    EXPECT_EQ(f.ActiveControl(), InstF2->Memo1);
    seen.push_back(InstF2->Memo1->Lines());
    f.KeyDown(ui::kVkReturn, InstF2->Memo1);
  });
  form->Button2->Click();
  EXPECT_EQ(InstF2->Caption(), "About RI rov ERO [readme_en.txt]");
  form->Button3->Click();
  EXPECT_EQ(InstF2->Caption(), "License agreement [license_en.txt]");
  EXPECT_EQ(seen, (std::vector<Lines>{{"Read me", "", "End"}, {"License lines"}}));
}

TEST_F(ViewerTest, EscClosesTheViewer) {
  int result = -1;
  ui::SetModalDriver([&](ui::TForm& f) { f.KeyPress(27, InstF2->Memo1); });
  InstF2->ShowTextFile(1);
  result = InstF2->ModalResult();
  EXPECT_EQ(result, ui::mrCancel);
}

TEST_F(ViewerTest, OtherKindsAndMissingFilesShowNothing) {
  int shown = 0;
  ui::SetModalDriver([&](ui::TForm&) { ++shown; });
  InstF2->ShowTextFile(3);
  win.files.Erase("C:\\Setup\\license_en.txt");
  InstF2->ShowTextFile(2);
  EXPECT_EQ(shown, 0);
}

TEST_F(ViewerTest, UnreadableFileRaisesAndShowsNothing) {
  win.files.Lock("C:\\Setup\\readme_en.txt");
  int shown = 0;
  ui::SetModalDriver([&](ui::TForm&) { ++shown; });
  EXPECT_THROW(form->Button2->Click(), EFOpenError);
  EXPECT_EQ(shown, 0);
}

TEST_F(ViewerTest, OkButtonStaysAtTheRightEdgeWhenResized) {
  InstF2->SetClientSize(800, 500);
  EXPECT_EQ(InstF2->Panel1->Top(), 500 - 47);
  EXPECT_EQ(InstF2->Button1->Left(), 800 - (680 - 596));
  EXPECT_EQ(InstF2->Memo1->Height(), 500 - 47);
  InstF2->SetClientSize(100, 100);  // held at the minimum size
  EXPECT_EQ(InstF2->Width(), 244);
}

}  // namespace
