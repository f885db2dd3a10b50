// "Is this path inside that folder": one answer for every caller, with the siblings that only
// share a prefix as rows of their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file_name.h"

namespace platform {
namespace {

struct InsideCase {
  std::string path;
  std::string dir;
  std::optional<std::string> rest;  // what follows the folder; nullopt: not inside
  bool exact_too;                   // the same verdict when letters compare exactly
};

TEST(PathInside, EveryCaseGetsItsVerdict) {
  const InsideCase cases[] = {
      // Inside, or the folder itself, in any letter case the system folds.
      {"C:\\Program Files\\QV4\\a.txt", "C:\\Program Files\\QV4", "\\a.txt", true},
      {"C:\\Program Files\\QV4\\sub\\b.txt", "C:\\Program Files\\QV4", "\\sub\\b.txt", true},
      {"C:\\Program Files\\QV4", "C:\\Program Files\\QV4", "", true},
      {"C:\\Program Files\\QV4\\", "C:\\Program Files\\QV4", "\\", true},
      {"c:\\program files\\qv4\\A.TXT", "C:\\Program Files\\QV4", "\\A.TXT", false},
      {"C:\\Игры\\задачи\\a.txt", "c:\\ИГРЫ\\ЗАДАЧИ", "\\a.txt", false},
      // Both separators, and a folder given with its trailing one.
      {"C:\\QV4/sub/a.txt", "C:\\QV4", "/sub/a.txt", true},
      {"C:/QV4\\a.txt", "C:\\QV4\\", "\\a.txt", true},
      {"C:\\QV4\\a.txt", "C:/QV4/", "\\a.txt", true},
      // A drive's root, and a bare drive.
      {"E:\\x", "E:\\", "\\x", true},
      {"E:\\", "E:\\", "\\", true},
      {"e:\\x\\y", "E:", "\\x\\y", false},
      {"F:\\x", "E:\\", std::nullopt, true},
      {"E:x", "E:", std::nullopt, true},
      // Siblings that share the folder's prefix.
      {"C:\\Program Files\\QV4X\\a.txt", "C:\\Program Files\\QV4", std::nullopt, true},
      {"C:\\Program Files\\QV4 backup\\qv4.exe", "C:\\Program Files\\QV4", std::nullopt, true},
      {"C:\\Users\\u\\DesktopOld\\x.lnk", "C:\\Users\\u\\Desktop", std::nullopt, true},
      {"C:\\Program Files\\QV4.old", "C:\\Program Files\\QV4", std::nullopt, true},
      {"C:\\QV4", "C:\\QV4\\sub", std::nullopt, true},
      // Elsewhere, and folders that hold nothing.
      {"D:\\Program Files\\QV4\\a.txt", "C:\\Program Files\\QV4", std::nullopt, true},
      {"C:\\Windows\\a.txt", "C:\\Program Files\\QV4", std::nullopt, true},
      {"C:\\QV4\\a.txt", "", std::nullopt, true},
      {"C:\\QV4\\a.txt", "\\", std::nullopt, true},
      {"", "C:\\QV4", std::nullopt, true},
  };
  for (const InsideCase& c : cases) {
    SCOPED_TRACE(c.path + " in " + c.dir);
    const auto rest = PathInside(c.path, c.dir);
    EXPECT_EQ(rest, c.rest);
    const bool below = c.rest && c.rest->size() > 1;
    EXPECT_EQ(IsBelow(c.path, c.dir), below);
    EXPECT_EQ(SamePath(c.path, c.dir), c.rest && !below);
    const bool exact_inside = PathInside(c.path, c.dir, LetterCase::Exact).has_value();
    EXPECT_EQ(exact_inside, c.rest.has_value() == c.exact_too);
  }
}

}  // namespace
}  // namespace platform
