// The run's helpers: placeholder replacement, tree removal, and the journal that lets a
// failed run put everything back.
#include <gtest/gtest.h>

#include "engine/install_journal.h"
#include "engine/placeholders.h"
#include "engine/tree_removal.h"
#include "tests/fakes/fake_system.h"

namespace {

using platform::kAttrArchive;
using platform::kAttrDirectory;
using platform::kAttrReadOnly;
using platform::kAttrReparsePoint;

// The macro is matched without regard to case, and every occurrence is replaced. An unterminated
// macro is left alone, and an empty value removes the macro.
TEST(PlaceholdersTest, MacroIsFoundInAnyCaseAndReplacedOnce) {
  struct Case {
    const char* text;
    const char* value;
    const char* result;
  };
  const Case cases[] = {
      {"%InstallDir%\\LIB", "D:\\QV4", "D:\\QV4\\LIB"},
      {"Run %installdir% Now", "D:\\x", "Run D:\\x Now"},
      {"%INSTALLDIR%;%iNsTaLlDiR%", "a", "a;a"},
      {"no macro here", "a", "no macro here"},
      {"%INSTALLDIR", "a", "%INSTALLDIR"},
      // A value that holds the macro is inserted once and never searched again.
      {"<%InstallDir%>", "%INSTALLDIR%\\x", "<%INSTALLDIR%\\x>"},
      {"%InstallDir%", "", ""},
  };
  for (const Case& t : cases) {
    // The text is streamed onto the failure so that a failing row can be identified.
    EXPECT_EQ(ReplaceMacro(t.text, "%INSTALLDIR%", t.value), t.result) << t.text;
  }
}

TEST(PlaceholdersTest, StartDirOfABareDriveGetsItsBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"E:", "E:\\ -x"},
      {"E:\\Dist", "E:\\Dist -x"},
  };
  for (const auto& [source, result] : cases) {
    EXPECT_EQ(SubstStartDir("%StartDir% -x", source), result);
  }
  EXPECT_EQ(SubstInstallDir("%installdir%\\a", "C:\\QV4"), "C:\\QV4\\a");
}

class TreeTest : public ::testing::Test {
 protected:
  // The tests work under drive C, which the fake registers before any file is added.
  TreeTest() { fs.AddDrive('C'); }
  fakes::FakeWindows win;
  fakes::FakeFileSystem& fs = win.files;
};

// Files and the folders they empty are removed. The read-only file survives, and so does its
// folder, which stays non-empty.
TEST_F(TreeTest, DeleteTreeRemovesEverythingButReadOnlyFiles) {
  fs.AddFile("C:\\T\\a.txt");
  fs.AddFile("C:\\T\\sub\\deeper\\b.txt");
  fs.AddFile("C:\\T\\kept\\ro.txt");
  fs.SetAttributes("C:\\T\\kept\\ro.txt", kAttrReadOnly);
  DeleteTree("C:\\T");
  EXPECT_FALSE(fs.DirExists("C:\\T\\sub"));
  EXPECT_FALSE(fs.FileExists("C:\\T\\a.txt"));
  EXPECT_TRUE(fs.FileExists("C:\\T\\kept\\ro.txt"));
}

// A reparse-point folder is not entered, whether it is a child of the tree or the root passed in
// itself, so the files seen through it survive.
TEST_F(TreeTest, DeleteTreeNeverEntersADirectoryLink) {
  fs.AddFile("C:\\Data\\precious.txt");
  fs.AddFile("C:\\T\\link\\precious.txt");  // the link's view of C:\Data
  fs.SetAttributes("C:\\T\\link", kAttrDirectory | kAttrReparsePoint);
  fs.AddFile("C:\\L\\precious.txt");
  fs.SetAttributes("C:\\L", kAttrDirectory | kAttrReparsePoint);
  DeleteTree("C:\\T");
  DeleteTree("C:\\L");
  EXPECT_TRUE(fs.FileExists("C:\\T\\link\\precious.txt"));
  EXPECT_TRUE(fs.FileExists("C:\\L\\precious.txt"));
}

// Only the read-only bit is cleared: read-only|archive|hidden becomes archive|hidden.
TEST_F(TreeTest, ClearReadOnlyKeepsTheOtherAttributes) {
  fs.AddFile("C:\\f.txt");
  fs.SetAttributes("C:\\f.txt", kAttrReadOnly | kAttrArchive | platform::kAttrHidden);
  ClearReadOnly("C:\\f.txt");
  EXPECT_EQ(*fs.Attributes("C:\\f.txt"), kAttrArchive | platform::kAttrHidden);
}

// The journal records the folders it forces, the files created and the files kept aside. RollBack
// must undo all of them, down to the pre-existing C:\App.
TEST_F(TreeTest, JournalRollBackUndoesEveryChangeNewestFirst) {
  fs.AddDir("C:\\T");
  fs.AddFile("C:\\App\\f.txt", "original");
  fs.SetAttributes("C:\\App\\f.txt", kAttrReadOnly | kAttrArchive);
  InstallJournal journal;
  journal.Start("C:\\T\\~kept");

  journal.ForceDirectories("C:\\App\\new\\deeper");
  fs.AddFile("C:\\App\\new\\deeper\\n.txt", "new");
  journal.FileCreated("C:\\App\\new\\deeper\\n.txt");
  // The created file is made read-only so that rollback has to remove a file with that attribute.
  fs.SetAttributes("C:\\App\\new\\deeper\\n.txt", kAttrReadOnly);  // a stored attribute
  // Replaced twice in one run: the first replacement is itself kept aside.
  for (const char* content : {"first", "second"}) {
    // On the second pass, KeepAside moves "first" aside. Rollback must therefore unwind newest
    // first, so that "original" is the last version put back, together with its attributes.
    ASSERT_TRUE(journal.KeepAside("C:\\App\\f.txt"));
    EXPECT_FALSE(fs.FileExists("C:\\App\\f.txt"));
    fs.AddFile("C:\\App\\f.txt", content);
    journal.FileCreated("C:\\App\\f.txt");
  }

  EXPECT_TRUE(journal.RollBack());
  EXPECT_EQ(fs.Content("C:\\App\\f.txt"), "original");
  EXPECT_EQ(*fs.Attributes("C:\\App\\f.txt"), kAttrReadOnly | kAttrArchive);
  EXPECT_FALSE(fs.DirExists("C:\\App\\new"));
  EXPECT_TRUE(fs.DirExists("C:\\App"));
}

TEST_F(TreeTest, JournalKeepAsideFailsOnALockedFileAndPutBackRestoresTheLastOne) {
  fs.AddDir("C:\\T");
  fs.AddFile("C:\\a.txt", "a");
  fs.AddFile("C:\\b.txt", "b");
  fs.Lock("C:\\b.txt");
  InstallJournal journal;
  journal.Start("C:\\T\\~kept");
  // A locked file cannot be kept aside: the call fails and the file keeps its content.
  EXPECT_FALSE(journal.KeepAside("C:\\b.txt"));
  EXPECT_EQ(fs.Content("C:\\b.txt"), "b");
  EXPECT_TRUE(journal.KeepAside("C:\\a.txt"));
  // PutBackLast restores a.txt at once. The later RollBack still succeeds and leaves a.txt as it
  // is.
  journal.PutBackLast();
  EXPECT_EQ(fs.Content("C:\\a.txt"), "a");
  EXPECT_TRUE(journal.RollBack());
  EXPECT_EQ(fs.Content("C:\\a.txt"), "a");
}

}  // namespace
