/*
 * Tests the text viewer in two ways. The first covers the reflow of hard-wrapped lines into
 * paragraphs. The second covers the viewer's modal display, title, Esc key, missing or unreadable
 * files and layout on resize. Each viewer test installs a modal driver that runs where the modal
 * loop would. What the form shows is recorded inside that driver, and the key the driver sends
 * ends the display.
 */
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
    // The files must exist before Start(). The readme uses CRLF with an empty line, and the
    // license uses LF only. That is why the expected lines differ in shape.
    win.files.AddFile("C:\\Setup\\readme_en.txt", "Read\r\nme\r\n\r\nEnd");
    win.files.AddFile("C:\\Setup\\license_en.txt", "License\nlines");
    Start();
  }
};

TEST_F(ViewerTest, ShowsEachFileAloneWithItsTitle) {
  std::vector<Lines> seen;
  // The driver checks that the memo has focus when the viewer opens. It then records the memo's
  // lines, and the Enter it sends to the memo ends the display before the next Click.
  ui::SetModalDriver([&](ui::TForm& f) {
    EXPECT_EQ(f.ActiveControl(), form->text_viewer_->text_memo_);
    seen.push_back(form->text_viewer_->text_memo_->Lines());
    f.KeyDown(ui::kVkReturn, form->text_viewer_->text_memo_);
  });
  form->about_button_->Click();
  EXPECT_EQ(form->text_viewer_->Caption(), "About RI rov ERO [readme_en.txt]");
  form->license_button_->Click();
  EXPECT_EQ(form->text_viewer_->Caption(), "License agreement [license_en.txt]");
  // Each click shows only its own file. The readme's empty line survives as its own line, while
  // hard-wrapped lines are joined.
  EXPECT_EQ(seen, (std::vector<Lines>{{"Read me", "", "End"}, {"License lines"}}));
}

TEST_F(ViewerTest, EscClosesTheViewer) {
  int result = -1;
  ui::SetModalDriver(
      [&](ui::TForm& f) { f.KeyPress(ui::kCharEscape, form->text_viewer_->text_memo_); });
  form->text_viewer_->ShowTextFile(TextKind::Readme);
  result = form->text_viewer_->ModalResult();
  EXPECT_EQ(result, ui::mrCancel);
}

TEST_F(ViewerTest, MissingFileShowsNothing) {
  int shown = 0;
  ui::SetModalDriver([&](ui::TForm&) { ++shown; });
  // The file is erased after Start(), so the fixture saw it but ShowTextFile cannot find it. The
  // driver counter proves no modal display happened.
  win.files.Erase("C:\\Setup\\license_en.txt");
  form->text_viewer_->ShowTextFile(TextKind::License);
  EXPECT_EQ(shown, 0);
}

TEST_F(ViewerTest, UnreadableFileRaisesAndShowsNothing) {
  win.files.Lock("C:\\Setup\\readme_en.txt");
  int shown = 0;
  ui::SetModalDriver([&](ui::TForm&) { ++shown; });
  // The open error from the locked file propagates out of the button click. This happens before
  // any modal display starts.
  EXPECT_THROW(form->about_button_->Click(), EFOpenError);
  EXPECT_EQ(shown, 0);
}

TEST_F(ViewerTest, OkButtonStaysAtTheRightEdgeWhenResized) {
  form->text_viewer_->SetClientSize(800, 500);
  // The button panel is 47 high and sits at the bottom. The OK button keeps its 84 (680 - 596) gap
  // from the right edge. At 800 x 500 that gives a panel top of 453, an OK left of 716 and a memo
  // height of 453.
  EXPECT_EQ(form->text_viewer_->button_panel_->Top(), 500 - 47);
  EXPECT_EQ(form->text_viewer_->ok_button_->Left(), 800 - (680 - 596));
  EXPECT_EQ(form->text_viewer_->text_memo_->Height(), 500 - 47);
  form->text_viewer_->SetClientSize(100, 100);  // held at the minimum size
  EXPECT_EQ(form->text_viewer_->Width(), 244);
}

}  // namespace
