/*
 * Checks ReadString against a fake disk. The fixture installs a fake drive C as the platform file
 * system for each test and removes it in the destructor. Read writes one INI text and then reads
 * one key with "default" as the fallback.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_file_system.h"

namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  ProfileFileTest() {
    files.AddDrive('C');
    platform::SetFileSystem(&files);
  }
  // Undoes the constructor's SetFileSystem call before the member fake is destroyed.
  ~ProfileFileTest() override { platform::SetFileSystem(nullptr); }

  std::string Read(const std::string& text, const char* section, const char* key) {
    files.AddFile("C:\\a.ini", text);
    return profiles.ReadString("C:\\a.ini", section, key, "default");
  }

  fakes::FakeFileSystem files;
  platform::ProfileFilesOnFileSystem profiles;
};

TEST_F(ProfileFileTest, FollowsTheWindowsRules) {
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
  };
  // Section and key names match whatever their case and surrounding blanks, and enclosing quotes
  // are stripped. A repeated key yields its first value. A key outside the section asked for, or
  // before any section, is not found.
  const Case cases[] = {
      {"[Main]\r\nKey=value\r\n", "main", "KEY", "value"},
      {"  [ Main ]  \r\n  Key  =  spaced value  \r\n", "Main", "Key", "spaced value"},
      {"[Main]\r\nKey=\"quoted \"\r\n", "Main", "Key", "quoted "},
      {"[Main]\r\nKey=\r\n", "Main", "Key", ""},
      {"[Main]\r\n;Key=comment\r\n", "Main", "Key", "default"},
      {"[Other]\r\nKey=x\r\n", "Main", "Key", "default"},
      {"[Main]\nKey=first\nKey=second\n", "Main", "Key", "first"},
      {"[Main]\r\nA=1\r\n[Next]\r\nKey=x\r\n", "Main", "Key", "default"},
      {"Key=outside\r\n[Main]\r\n", "Main", "Key", "default"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(Read(t.text, t.section, t.key), t.expected);
  }
}

// A value of 3000 characters comes back cut to 2047.
TEST_F(ProfileFileTest, ValueKeepsAtMost2047Characters) {
  EXPECT_EQ(Read("[M]\r\nK=" + std::string(3000, 'x') + "\r\n", "M", "K").size(), 2047u);
}

TEST_F(ProfileFileTest, MissingFileGivesTheFallback) {
  EXPECT_EQ(profiles.ReadString("C:\\none.ini", "M", "K", "fb"), "fb");
}

}  // namespace
