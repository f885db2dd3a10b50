/*
 * Checks Format's placeholder rules and the Windows path helpers against fixed expected strings.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include "platform/file_name.h"

namespace {

TEST(Format, PlainAndIndexedPlaceholders) {
  EXPECT_EQ(platform::Format("The %s file", {"a.dat", "unused"}), "The a.dat file");
  EXPECT_EQ(platform::Format("The %1:s %0:s is installed.", {"RI", "system"}),
            "The system RI is installed.");
  // An indexed placeholder moves the plain counter, so after %1:s the next %s takes index 2, "c".
  EXPECT_EQ(platform::Format("%1:s then %s", {"a", "b", "c"}), "b then c");
  EXPECT_EQ(platform::Format("100%% of %s", {"x"}), "100% of x");
  // A placeholder with no argument left expands to nothing.
  EXPECT_EQ(platform::Format("%s and %s", {"only"}), "only and ");
}

TEST(FileName, PartsOfWindowsPaths) {
  EXPECT_EQ(platform::ExtractFileDir("C:\\Setup\\RIrovERO.exe"), "C:\\Setup");
  EXPECT_EQ(platform::ExtractFileDir("C:\\setup.exe"), "C:\\");
  EXPECT_EQ(platform::ExtractFileName("C:\\Setup\\RIrovERO.exe"), "RIrovERO.exe");
  EXPECT_EQ(platform::ChangeFileExt("C:\\Setup\\RIrovERO.exe", ".ini"), "C:\\Setup\\RIrovERO.ini");
  // The dot in "a.b" belongs to a folder, so the new extension is appended.
  EXPECT_EQ(platform::ChangeFileExt("C:\\a.b\\setup", ".dat"), "C:\\a.b\\setup.dat");
}

}  // namespace
