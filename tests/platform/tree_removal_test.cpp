// Removing what the program made for itself: a directory tree, a read-only attribute.
#include "platform/tree_removal.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_system.h"

namespace {

using platform::kAttrArchive;
using platform::kAttrDirectory;
using platform::kAttrReadOnly;
using platform::kAttrReparsePoint;

// Each test gets a fake Windows with drive C. fs refers to its file system, so set-up and checks
// share one disk.
class TreeTest : public ::testing::Test {
 protected:
  TreeTest() { fs.AddDrive('C'); }
  fakes::FakeWindows win;
  fakes::FakeFileSystem& fs = win.files;
};

// Read-only files are removed too, and so are folders emptied on the way. A locked file survives,
// and with it the folder that holds it.
TEST_F(TreeTest, DeleteTreeRemovesEverythingButLockedFiles) {
  fs.AddFile("C:\\T\\a.txt");
  fs.AddFile("C:\\T\\sub\\deeper\\b.txt");
  fs.AddFile("C:\\T\\ro\\ro.txt");
  fs.SetAttributes("C:\\T\\ro\\ro.txt", kAttrReadOnly);
  fs.AddFile("C:\\T\\locked\\l.txt");
  fs.Lock("C:\\T\\locked\\l.txt");
  platform::DeleteTree("C:\\T");
  EXPECT_FALSE(fs.DirExists("C:\\T\\sub"));
  EXPECT_FALSE(fs.FileExists("C:\\T\\a.txt"));
  EXPECT_FALSE(fs.DirExists("C:\\T\\ro"));
  EXPECT_TRUE(fs.FileExists("C:\\T\\locked\\l.txt"));
}

TEST_F(TreeTest, DeleteTreeNeverEntersADirectoryLink) {
  fs.AddFile("C:\\Data\\precious.txt");
  // The fake shows the link's target as a copy under the link's path. The copy surviving shows
  // that DeleteTree did not descend into the link.
  fs.AddFile("C:\\T\\link\\precious.txt");  // the link's view of C:\Data
  fs.SetAttributes("C:\\T\\link", kAttrDirectory | kAttrReparsePoint);
  fs.AddFile("C:\\L\\precious.txt");
  fs.SetAttributes("C:\\L", kAttrDirectory | kAttrReparsePoint);
  platform::DeleteTree("C:\\T");
  // A root that is itself a link must keep its contents as well.
  platform::DeleteTree("C:\\L");
  EXPECT_TRUE(fs.FileExists("C:\\T\\link\\precious.txt"));
  EXPECT_TRUE(fs.FileExists("C:\\L\\precious.txt"));
}

TEST_F(TreeTest, ClearReadOnlyKeepsTheOtherAttributes) {
  fs.AddFile("C:\\f.txt");
  fs.SetAttributes("C:\\f.txt", kAttrReadOnly | kAttrArchive | platform::kAttrHidden);
  platform::ClearReadOnly("C:\\f.txt");
  // Only the read-only bit is dropped; the hidden and archive bits remain.
  EXPECT_EQ(*fs.Attributes("C:\\f.txt"), kAttrArchive | platform::kAttrHidden);
}

}  // namespace
