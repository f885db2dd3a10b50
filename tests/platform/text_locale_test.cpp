// The text services that Win32 takes from the system: OEM names and the user's sort order.
#include <gtest/gtest.h>

#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

TEST(TextLocale, CompareIgnoresCaseOfLatinAndCyrillic) {
  const std::string hello = Utf8ToCp1251("Привет, Ёж");
  const std::string shout = Utf8ToCp1251("ПРИВЕТ, ёЖ");
#ifdef _WIN32
  ASSERT_EQ(GetACP(), 1251u) << "needs the Russian ANSI code page (LC_ALL=ru_RU.UTF-8)";
#endif
  EXPECT_EQ(CompareTextLocale(hello, shout), 0);
  EXPECT_EQ(CompareTextLocale("readme.TXT", "README.txt"), 0);
  EXPECT_LT(CompareTextLocale("a", "B"), 0);
  EXPECT_GT(CompareTextLocale("abc", "AB"), 0);
  EXPECT_LT(CompareTextLocale(Utf8ToCp1251("Алгебра"), Utf8ToCp1251("задача")), 0);
}

TEST(Text, TrimTextTakesBlanksAndControlCharactersFromBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"  -lru\r\n", "-lru"}, {"\t a b \t", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}};
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimText(text), trimmed) << text;
}

TEST(TextLocale, OemNamesBecomeAnsi) {
#ifdef _WIN32
  ASSERT_EQ(GetOEMCP(), 866u) << "needs the Russian OEM code page (LC_ALL=ru_RU.UTF-8)";
  ASSERT_EQ(GetACP(), 1251u) << "needs the Russian ANSI code page (LC_ALL=ru_RU.UTF-8)";
#endif
  // "Документы" in code page 866
  EXPECT_EQ(OemToAnsiText("\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb"), Utf8ToCp1251("Документы"));
  EXPECT_EQ(OemToAnsiText(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  // Letters agree with our own table; box-drawing characters have no ANSI twin and differ.
  std::string letters;
  for (int c = 0x20; c < 0xB0; ++c) letters += static_cast<char>(c);
  for (int c = 0xE0; c < 0xF2; ++c) letters += static_cast<char>(c);
  EXPECT_EQ(OemToAnsiText(letters), Cp866ToCp1251(letters));
}

}  // namespace
}  // namespace platform
