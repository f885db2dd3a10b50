/*
 * Tests the directory-picking dialog against a fake Windows that has three drives and a small tree
 * under C:\Base. Run installs a modal driver that hands the shown TSelectDirDialog to a callback
 * playing the user, then returns what SelectDirectoryDialog yields: the chosen path, or nullopt
 * when the dialog is left without one. The tests cover what the dialog shows at the start, typed
 * names that are accepted or questioned, cancelling, the tree, drive changes and the network
 * button. The last test calls ExpandDirectory directly to check how typed paths are normalised.
 */
#include "ui/select_dir_dialog.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_system.h"
#include "ui/dialog_texts.h"
#include "ui/realisation.h"

namespace {

using ui::TSelectDirDialog;

// Drive C with C:\Base (two subdirectories, a hidden one, files), drive D labelled DATA,
// and an empty card reader E.
class SelectDirTest : public ::testing::Test {
 protected:
  SelectDirTest() {
    // Texts are reset first so that the dialog caption and the question compared below are the
    // standard ones, whatever an earlier test set.
    ui::ResetStdTexts();
    win.files.AddDrive('C');
    win.files.AddDrive('D', platform::kDriveFixed, "DATA");
    // Drive E has no label, and the trailing false gives it no medium, so picking it later must
    // leave the dialog where it was.
    win.files.AddDrive('E', platform::kDriveRemovable, "", false);
    win.files.AddDir("C:\\Base\\Sub");
    win.files.AddDir("C:\\Base\\alpha");
    win.files.AddDir("C:\\Base\\Hidden");
    // Hidden directories must not appear in the tree; the expected captions list only alpha and
    // Sub.
    win.files.SetAttributes("C:\\Base\\Hidden", platform::kAttrDirectory | platform::kAttrHidden);
    win.files.AddFile("C:\\Base\\setup.ini");
    win.files.AddFile("C:\\Base\\Readme.txt");
    win.files.AddFile("C:\\Base\\pagefile.sys");
    // System files are likewise left out of the file list.
    win.files.SetAttributes("C:\\Base\\pagefile.sys", platform::kAttrSystem);
    win.files.AddDir("D:\\Games");
  }
  // Run's driver captures its callback by reference, and that callback dies when Run returns, so
  // the driver must not outlive the test.
  ~SelectDirTest() override { ui::SetModalDriver(nullptr); }

  // Shows the dialog at `start`; `user` plays the user while it is up.
  std::optional<std::string> Run(const std::string& start,
                                 std::function<void(TSelectDirDialog&)> user) {
    // The reference dynamic_cast throws std::bad_cast if any other form is shown modally while
    // this driver is set.
    ui::SetModalDriver([&](ui::TForm& form) { user(dynamic_cast<TSelectDirDialog&>(form)); });
    return ui::SelectDirectoryDialog(start);
  }

  static std::vector<std::string> Captions(const ui::TListControl& list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.Item(i).caption);
    return captions;
  }

  static void TypeAndPressOk(TSelectDirDialog& d, const std::string& text) {
    d.NameEdit->TextEdited(text);
    // Return pressed in the name edit acts as OK for the typed text.
    d.KeyDown(ui::kVkReturn, d.NameEdit);
  }

  fakes::FakeWindows win;
};

TEST_F(SelectDirTest, OpensAtTheStartWithItsTreeFilesAndDrive) {
  Run("C:\\Base\\", [](TSelectDirDialog& d) {
    EXPECT_EQ(d.Caption(), "Select Directory");
    EXPECT_EQ(d.NameEdit->Text(), "C:\\Base");
    EXPECT_EQ(d.PathLabel->Caption(), "C:\\Base");
    // The tree lists the root and each directory down the path, then the current directory's
    // children sorted without regard to case, so alpha comes before Sub; the indents below follow
    // the depth.
    EXPECT_EQ(Captions(*d.DirList), (std::vector<std::string>{"C:\\", "Base", "alpha", "Sub"}));
    std::vector<int> indents;
    for (int i = 0; i < d.DirList->Count(); ++i) indents.push_back(d.DirList->Item(i).indent);
    EXPECT_EQ(indents, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(d.DirList->Item(1).glyph, ui::TListGlyph::lgOpenFolder);
    EXPECT_EQ(d.DirList->Item(2).glyph, ui::TListGlyph::lgClosedFolder);
    EXPECT_EQ(d.DirList->ItemIndex(), 1);
    EXPECT_EQ(Captions(*d.FileList), (std::vector<std::string>{"Readme.txt", "setup.ini"}));
    // Drives appear in lower case, with the volume label in brackets when there is one.
    EXPECT_EQ(Captions(*d.DriveList), (std::vector<std::string>{"c:", "d: [DATA]", "e:"}));
    EXPECT_EQ(d.DriveList->ItemIndex(), 0);
    EXPECT_EQ(d.ActiveControl(), d.NameEdit);
  });
  // A start that is no directory opens the current directory.
  Run("C:\\Nowhere", [](TSelectDirDialog& d) { EXPECT_EQ(d.CurrentDirectory(), "C:\\"); });
}

TEST_F(SelectDirTest, TypedDirectoriesAreAcceptedOrQuestioned) {
  struct Case {
    const char* name;
    std::string typed;
    std::deque<int> answers;
    std::optional<std::string> chosen;
    size_t questions;
  };
  // The typed case is kept and a trailing backslash dropped ("sub\\" gives C:\Base\sub); blank
  // text means the current directory. The questions field counts confirmation messages.
  const Case cases[] = {
      {"existing, full path", "D:\\Games", {}, "D:\\Games", 0},
      {"existing, relative to the tree", "sub\\", {}, "C:\\Base\\sub", 0},
      {"parent", "..", {}, "C:\\", 0},
      {"empty: the current directory", "  ", {}, "C:\\Base", 0},
      {"missing, Yes", "C:\\Base\\New", {ui::mrYes}, "C:\\Base\\New", 1},
      {"missing, No: the dialog stays", "New", {ui::mrNo}, std::nullopt, 1},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    win.dialogs.messages.clear();
    win.dialogs.answers = t.answers;
    bool open_after_ok = false;
    const auto chosen = Run("C:\\Base", [&](TSelectDirDialog& d) {
      TypeAndPressOk(d, t.typed);
      // mrNone after OK means the user answered No and the dialog stayed open, so the callback
      // cancels to let Run return.
      open_after_ok = d.ModalResult() == ui::mrNone;
      if (open_after_ok) {
        EXPECT_EQ(d.ActiveControl(), d.NameEdit);
        d.CancelButton->Click();
      }
    });
    EXPECT_EQ(chosen, t.chosen);
    EXPECT_EQ(open_after_ok, !t.chosen.has_value());
    ASSERT_EQ(win.dialogs.messages.size(), t.questions);
    if (t.questions > 0) {
      EXPECT_EQ(win.dialogs.messages[0].text, "The specified directory does not exist. Create it?");
      EXPECT_EQ(win.dialogs.messages[0].kind, ui::DialogKind::Confirmation);
      EXPECT_EQ(win.dialogs.messages[0].buttons, ui::mbYes | ui::mbNo);
    }
  }
  // Accepting a missing directory does not create it.
  EXPECT_FALSE(win.files.DirExists("C:\\Base\\New"));
}

TEST_F(SelectDirTest, NoReturnsToTheDialogForAnotherTry) {
  win.dialogs.answers = {ui::mrNo};
  const auto chosen = Run("C:\\Base", [](TSelectDirDialog& d) {
    TypeAndPressOk(d, "C:\\Typo");
    // The second name exists, so no question is asked; the answer queue held only the one No.
    TypeAndPressOk(d, "C:\\Base\\alpha");
  });
  EXPECT_EQ(chosen, "C:\\Base\\alpha");
}

TEST_F(SelectDirTest, CancelKeepsNothing) {
  // The unary plus turns each captureless lambda into a plain function pointer, so the three share
  // one type in the list.
  for (auto leave : {+[](TSelectDirDialog& d) { d.CancelButton->Click(); },
                     +[](TSelectDirDialog& d) { d.KeyDown(ui::kVkEscape, d.NameEdit); },
                     +[](TSelectDirDialog& d) { d.Close(); }}) {
    const auto chosen = Run("C:\\Base", [&](TSelectDirDialog& d) {
      d.NameEdit->TextEdited("D:\\Games");
      leave(d);
    });
    EXPECT_EQ(chosen, std::nullopt);
  }
  EXPECT_TRUE(win.dialogs.messages.empty());
}

TEST_F(SelectDirTest, TheTreeOpensDirectoriesAndAClickNamesOne) {
  const auto chosen = Run("C:\\Base", [](TSelectDirDialog& d) {
    // A double-click makes Sub current, and the tree narrows to the path and Sub's children, of
    // which there are none.
    d.DirList->DoubleClickItem(d.DirList->IndexOf("Sub"));
    EXPECT_EQ(d.CurrentDirectory(), "C:\\Base\\Sub");
    EXPECT_EQ(d.NameEdit->Text(), "C:\\Base\\Sub");
    EXPECT_EQ(Captions(*d.DirList), (std::vector<std::string>{"C:\\", "Base", "Sub"}));
    EXPECT_EQ(d.DirList->ItemIndex(), 2);
    EXPECT_TRUE(Captions(*d.FileList).empty());
    d.DirList->DoubleClickItem(0);
    EXPECT_EQ(Captions(*d.DirList), (std::vector<std::string>{"C:\\", "Base"}));
    // A single click only names the directory in the edit. The current directory stays C:\, and OK
    // returns the edit's text.
    d.DirList->ClickItem(1);
    EXPECT_EQ(d.NameEdit->Text(), "C:\\Base");
    EXPECT_EQ(d.CurrentDirectory(), "C:\\");
    d.OkButton->Click();
  });
  EXPECT_EQ(chosen, "C:\\Base");
}

TEST_F(SelectDirTest, ADriveChangeOpensItsRootUnlessItCannotBeRead) {
  const auto chosen = Run("C:\\Base", [](TSelectDirDialog& d) {
    d.DriveList->PickItem(d.DriveList->IndexOf("e:"));  // no medium
    EXPECT_EQ(d.CurrentDirectory(), "C:\\Base");
    EXPECT_EQ(d.DriveList->ItemIndex(), 0);
    d.DriveList->PickItem(d.DriveList->IndexOf("d: [DATA]"));
    EXPECT_EQ(d.CurrentDirectory(), "D:\\");
    EXPECT_EQ(d.NameEdit->Text(), "D:\\");
    EXPECT_EQ(Captions(*d.DirList), (std::vector<std::string>{"D:\\", "Games"}));
    d.OkButton->Click();
  });
  EXPECT_EQ(chosen, "D:\\");
}

TEST_F(SelectDirTest, NetworkAsksTheSystemAndListsTheDrivesAgain) {
  Run("C:\\Base", [this](TSelectDirDialog& d) {
    win.files.AddDrive('N', platform::kDriveRemote, "SHARE");
    // Sending "t" is expected to open the system's network dialog once; the drive list is then
    // read again, picking up N while keeping C selected.
    d.DialogChar("t");
    EXPECT_EQ(win.dialogs.network_dialogs, 1);
    EXPECT_EQ(Captions(*d.DriveList),
              (std::vector<std::string>{"c:", "d: [DATA]", "e:", "n: [SHARE]"}));
    EXPECT_EQ(d.DriveList->ItemIndex(), 0);
  });
}

TEST_F(SelectDirTest, TypedPathsAreExpandedFromTheCurrentDirectory) {
  struct Case {
    std::string typed, current, expanded;
  };
  for (const Case& t : {
           // Worked cases: three ".." steps from C:\Base\Sub stop at C:\; a leading backslash
           // roots the path on the current drive; a bare "c:" gives its root; "." and ".." are
           // resolved and doubled or forward slashes are normalised; ".." at a UNC share stays at
           // the share.
           Case{"Sub", "C:\\Base", "C:\\Base\\Sub"},
           Case{"..\\..\\..", "C:\\Base\\Sub", "C:\\"},
           Case{"\\Other\\", "D:\\Games", "D:\\Other"},
           Case{"c:", "D:\\Games", "C:\\"},
           Case{"C:\\A\\.\\B\\..\\C\\\\", "C:\\", "C:\\A\\C"},
           Case{"C:/A/B/", "D:\\", "C:\\A\\B"},
           Case{"\\\\server\\share\\dir\\", "C:\\", "\\\\server\\share\\dir"},
           Case{"..", "\\\\server\\share", "\\\\server\\share"},
       }) {
    EXPECT_EQ(ui::ExpandDirectory(t.typed, t.current), t.expanded) << t.typed;
  }
}

}  // namespace
