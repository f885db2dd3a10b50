// Whether a path from outside stays where it belongs: relative names joined under a root, and
// full paths checked against the roots they may lie in.
#include "platform/path_safety.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Kind { Relative, Full };

struct PathCase {
  Kind kind;
  std::string path;
  bool safe;
};

// The roots of every Full case: with and without a trailing "\", a drive's root, and two that
// are no full paths and so admit nothing.
const std::vector<std::string> kRoots = {"C:\\QV4", "D:\\Menu\\Programs\\", "E:\\", "",
                                         "relative\\dir"};

const std::vector<PathCase>& Cases() {
  using enum Kind;
  static const std::vector<PathCase> cases = {
      // Plain names, however odd they look.
      {Relative, "a.txt", true},
      {Relative, "dir\\sub/a.txt", true},
      {Relative, "a\\.\\b", true},
      {Relative, "a\\\\b", true},
      {Relative, "dots.\\f.", true},
      {Relative, "a..b\\..c", true},
      {Relative, "%2e%2e\\f", true},
      {Relative, "CONSOLE.txt", true},
      {Relative, "COM10", true},
      {Relative, "LPT", true},
      {Relative, "nullify", true},
      {Relative, "\xCF\xF0\xE8\xE2\xE5\xF2.txt", true},  // Cyrillic in code page 1251
      // Nothing, or the root itself.
      {Relative, "", false},
      // Climbing out, in every spelling Windows reads as "..".
      {Relative, "..", false},
      {Relative, "..\\evil", false},
      {Relative, "a/../../evil", false},
      {Relative, "a\\..\\..\\evil", false},
      {Relative, ".. \\evil", false},
      {Relative, "a\\... \\evil", false},
      {Relative, ". .\\evil", false},
      {Relative, "...", false},
      {Relative, "   ", false},
      // Roots, drives, shares, namespaces and streams.
      {Relative, "\\lead", false},
      {Relative, "/lead", false},
      {Relative, "\\\\server\\share\\evil", false},
      {Relative, "\\\\?\\C:\\evil", false},
      {Relative, "C:evil", false},
      {Relative, "C:\\evil", false},
      {Relative, "a.txt:stream", false},
      {Relative, "a\\C:\\evil", false},
      {Relative, std::string("a\0\\evil", 7), false},
      // Devices, as file or folder, with an extension, trailing dots or spaces, any case.
      {Relative, "CON", false},
      {Relative, "prn", false},
      {Relative, "AUX .txt", false},
      {Relative, "nul.txt", false},
      {Relative, "PRN.", false},
      {Relative, "a\\Con\\f", false},
      {Relative, "CONIN$", false},
      {Relative, "conout$.log", false},
      {Relative, "CLOCK$", false},
      {Relative, "COM0", false},
      {Relative, "com1", false},
      {Relative, "COM9.txt", false},
      {Relative, "LPT0", false},
      {Relative, "lpt1", false},
      {Relative, "LPT9.log", false},
      // Full paths in a root, in any letter case, or the root itself.
      {Full, "C:\\QV4\\sub\\a.txt", true},
      {Full, "c:\\qv4\\A.TXT", true},
      {Full, "C:\\QV4\\Sub Dir\\a b.txt", true},
      {Full, "C:\\QV4", true},
      {Full, "D:\\Menu\\Programs\\RI rov ERO\\x.lnk", true},
      {Full, "D:\\Menu\\Programs", true},
      {Full, "E:\\x", true},
      // Outside every root, or in none that counts.
      {Full, "C:\\Windows\\system.ini", false},
      {Full, "C:\\QV4X\\a.txt", false},
      {Full, "C:\\QV4 backup\\qv4.exe", false},
      {Full, "D:\\Menu\\ProgramsOld\\x.lnk", false},
      {Full, "D:\\Menu\\x", false},
      {Full, "F:\\QV4\\a.txt", false},
      {Full, "E:", false},
      {Full, "E:\\", false},
      {Full, "relative\\dir\\a.txt", false},
      {Full, "system.ini", false},
      {Full, "", false},
      {Full, "\\\\server\\share\\x", false},
      // In a root on the face of it, but leaving it or not naming a plain file.
      {Full, "C:\\QV4\\..\\Windows\\system.ini", false},
      {Full, "C:\\QV4/../Windows/system.ini", false},
      {Full, "C:\\QV4\\.. \\Windows", false},
      {Full, "C:\\QV4\\", false},
      {Full, "C:\\QV4\\a\\\\b", false},
      {Full, "C:\\QV4\\a.txt:stream", false},
      {Full, "C:\\QV4\\CON", false},
      {Full, "C:\\QV4\\sub\\LPT0.txt", false},
      {Full, std::string("C:\\QV4\\a\0.txt", 13), false},
      // Written by this program, so anything but plain names is forged.
      {Full, "C:\\QV4\\.\\a.txt", false},
      {Full, "C:\\QV4\\...\\a", false},
      {Full, "C:\\QV4\\a.txt ", false},
      {Full, "C:\\QV4\\a.", false},
      {Full, "C:\\QV4\\a*", false},
      {Full, "C:\\QV4\\a|b<c>", false},
      {Full, "C:\\QV4\\a\"b", false},
      {Full, "C:\\QV4\\a\tb", false},
      {Full, "C:\\QV4\\a/b", false},
      {Full, "C:QV4\\a", false},
      {Full, "1:\\a", false},
      {Full, "\\\\?\\C:\\QV4\\a", false},
  };
  return cases;
}

TEST(PathSafety, EveryCaseGetsItsVerdict) {
  for (const PathCase& c : Cases()) {
    SCOPED_TRACE(c.path);
    const bool safe = c.kind == Kind::Relative ? platform::IsSafeRelativePath(c.path)
                                               : platform::IsSafeFullPath(c.path, kRoots);
    EXPECT_EQ(safe, c.safe);
  }
}

// Where device names are ordinary files, only they change: every other refusal stands.
TEST(PathSafety, OrdinaryDeviceNamesChangeNothingElse) {
  using platform::DeviceNames;
  for (const char* path : {"aux.c", "a/Con/f", "NUL.txt", "CONIN$"}) {
    EXPECT_TRUE(platform::IsSafeRelativePath(path, DeviceNames::Ordinary)) << path;
    EXPECT_FALSE(platform::IsSafeRelativePath(path, DeviceNames::Refused)) << path;
  }
  for (const char* path : {"..\\aux.c", "con\\. .\\x", "a:aux", "\\nul", ""}) {
    EXPECT_FALSE(platform::IsSafeRelativePath(path, DeviceNames::Ordinary)) << path;
  }
}

}  // namespace
