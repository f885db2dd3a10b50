// Text inside the program is UTF-8: the code pages at its edges, and the user's sort order.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/text_set.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

TEST(TextLocale, CompareIgnoresCaseOfLatinAndCyrillic) {
#ifdef _WIN32
  // On Windows the test requires the system ANSI code page to be 1251 and stops at once otherwise.
  ASSERT_EQ(GetACP(), 1251u) << "needs the Russian ANSI code page (LC_ALL=ru_RU.UTF-8)";
#endif
  EXPECT_EQ(CompareTextLocale("Привет, Ёж", "ПРИВЕТ, ёЖ"), 0);
  EXPECT_EQ(CompareTextLocale("C:\\Café\\Münster", "c:\\CAFÉ\\MÜNSTER"), 0);
  EXPECT_EQ(CompareTextLocale("readme.TXT", "README.txt"), 0);
  EXPECT_LT(CompareTextLocale("a", "B"), 0);
  // With case ignored, "ab" is a prefix of "abc", so the longer text sorts after.
  EXPECT_GT(CompareTextLocale("abc", "AB"), 0);
  // Order ignores case too: capital "А" still sorts before lowercase "з".
  EXPECT_LT(CompareTextLocale("Алгебра", "задача"), 0);
  // Accents are not folded, so é and e differ.
  EXPECT_NE(CompareTextLocale("Café", "Cafe"), 0);
}

// The key stands for the comparison: equal keys exactly for equal texts, and the same order.
TEST(TextLocale, KeyAgreesWithTheComparison) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"C:\\Игры\\Задачи\\Ёлка.txt", "c:\\ИГРЫ\\задачи\\ёЛКА.TXT", true},
      {"Ёж", "Еж", false},
      {"ЯЩИК", "ящик", true},
      {"Café\\Münster", "CAFÉ\\MÜNSTER", true},
      {"Łódź Ÿ", "łÓDŹ ÿ", true},
      {"Café", "Cafe", false},
      {"readme.TXT", "README.txt", true},
      {"a-b", "ab", false},
      {"abc", "AB", false},
      {"Алгебра", "задача", false},
      {"a", "B", false},
      {"", "", true},
      {"", "a", false},
      {"dir\\file", "dir\\file2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
    const int compared = CompareTextLocale(c.a, c.b);
    EXPECT_EQ(compared == 0, c.equal);
    // Each pair must get the same verdict from the keys as from the comparison.
    const std::string ka = TextLocaleKey(c.a);
    const std::string kb = TextLocaleKey(c.b);
    EXPECT_EQ(ka == kb, c.equal);
    // Reduces both results to -1, 0 or 1, so that the byte order of the keys is checked against
    // the sign of the comparison rather than its size.
    EXPECT_EQ((ka > kb) - (ka < kb), (compared > 0) - (compared < 0));
  }
}

TEST(TextLocale, SetHoldsEachTextOnceWhateverItsCase) {
  TextSet set({"C:\\Задачи\\Ёлка.txt"});
  // Add returns false when an equal text, with case folded, is already held. "Ё" and "Е" stay
  // distinct, so the last Add succeeds.
  EXPECT_FALSE(set.Add("c:\\ЗАДАЧИ\\ёлка.TXT"));
  EXPECT_TRUE(set.Contains("C:\\задачи\\ЁЛКА.txt"));
  EXPECT_FALSE(set.Contains("C:\\Задачи\\Елка.txt"));
  EXPECT_TRUE(set.Add("C:\\Задачи\\Елка.txt"));
}

TEST(Text, TrimTextTakesBlanksAndControlCharactersFromBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"  -lru\r\n", "-lru"}, {"\t a b \t", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}};
  // Spaces, tabs, CR and LF go from both ends only, and an all-blank text becomes empty.
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimText(text), trimmed) << text;
}

// Bytes of each code page and their text; the tables are ours, the same on every system.
TEST(Text, CodePagesConvertBothWays) {
  // Each row must convert both ways and must fit wholly in its page. The row with an embedded zero
  // shows that a NUL byte passes through unchanged.
  const struct {
    unsigned code_page;
    std::string bytes;
    std::string text;
  } cases[] = {
      {kCodePageDosCyrillic, "\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb", "Документы"},
      {kCodePageDosCyrillic, "\xf0\xf1\xfc\xb3\xc4\xdb", "Ёё№│─█"},
      {kCodePageCyrillic, "\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6 \xb9", "Привет, Ёж №"},
      {kCodePageWestern, "Caf\xe9 M\xfcnster \x80", "Café Münster €"},
      {kCodePageWestern, std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CodePageToUtf8(c.bytes, c.code_page), c.text);
    EXPECT_EQ(Utf8ToCodePage(c.text, c.code_page), c.bytes);
    EXPECT_TRUE(CodePageHolds(c.text, c.code_page));
  }
  // Every byte of the DOS page is a character of its own and comes back.
  std::string all;
  // Builds each nonzero byte value once, in order.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  // The round trip is equal only if every byte maps to a character of its own.
  EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, kCodePageDosCyrillic), kCodePageDosCyrillic), all);
}

TEST(Text, WhatACodePageLacksBecomesAQuestionMark) {
  EXPECT_FALSE(CodePageHolds("Café", kCodePageCyrillic));
  // Only the missing character becomes "?", and the rest still converts.
  EXPECT_EQ(Utf8ToCodePage("Café", kCodePageCyrillic), "Caf?");
  EXPECT_FALSE(CodePageHolds("Документы", kCodePageWestern));
  // The emoji, outside the basic plane, still yields a single "?", one per character.
  EXPECT_EQ(Utf8ToCodePage("Я😀", kCodePageWestern), "??");
  // Unassigned bytes.
  EXPECT_EQ(CodePageToUtf8("\x98", kCodePageCyrillic), "?");
  EXPECT_EQ(CodePageToUtf8("\x81", kCodePageWestern), "?");
}

TEST(Text, Utf16RoundTripsAndBrokenUtf8BecomesReplacement) {
  const std::string text = "Café Документы 😀";
  // The emoji becomes a surrogate pair in UTF-16 and joins back into the same four UTF-8 bytes.
  EXPECT_EQ(Utf8ToUtf16(text), u"Café Документы 😀");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  // Each malformed sequence becomes one U+FFFD, and decoding goes on after it, as "a\xffb" keeping
  // both letters shows.
  const std::pair<std::string, std::u16string> broken[] = {
      {"a\xff"
       "b",
       u"a\uFFFDb"},                // no lead byte
      {"a\xd0", u"a\uFFFD"},        // cut short
      {"\xc0\xaf", u"\uFFFD"},      // overlong "/"
      {"\xed\xa0\x80", u"\uFFFD"},  // a surrogate
  };
  for (const auto& [bytes, utf16] : broken) EXPECT_EQ(Utf8ToUtf16(bytes), utf16) << bytes;
  // A lone high surrogate becomes the UTF-8 form of U+FFFD, and the "x" after it survives.
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

// The running system's ANSI code page decides the files whose format is ANSI text.
TEST(Text, AnsiFollowsTheSystemsCodePage) {
  // SetAnsiCodePage changes the page that every Ansi call uses afterwards.
  SetAnsiCodePage(kCodePageWestern);
  EXPECT_EQ(AnsiToUtf8("Caf\xe9"), "Café");
  EXPECT_EQ(Utf8ToAnsi("Café"), "Caf\xe9");
  EXPECT_FALSE(AnsiHolds("Задачи"));
  SetAnsiCodePage(kCodePageCyrillic);
  EXPECT_EQ(AnsiToUtf8("\xc7\xe0\xe4\xe0\xf7\xe8"), "Задачи");
  EXPECT_TRUE(AnsiHolds("Задачи"));
  EXPECT_FALSE(AnsiHolds("Café"));
  // Zero drops the override: the system's page on Windows, Cyrillic elsewhere.
  SetAnsiCodePage(0);
#ifdef _WIN32
  EXPECT_EQ(AnsiCodePage(), GetACP());
#else
  EXPECT_EQ(AnsiCodePage(), kCodePageCyrillic);
#endif
}

}  // namespace
}  // namespace platform
