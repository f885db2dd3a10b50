// The lines about one file that the record and the journals write alike: one formatter and one
// parser per kind, a table each.
#include "records/file_lines.h"

#include <gtest/gtest.h>

namespace {

// Each kept record formats as kind, attributes, second field and path joined by "|", and must
// parse back to an equal record.
TEST(FileLines, KeptLinesReadBackAsWritten) {
  const KeptFile kept[] = {
      {"C:\\QV4\\readme_en.txt", "1", 0x21},
      {"C:\\QV4\\LIB\\Задачи.txt", "C:\\QV4\\UNINST\\rirovero1_0.kept\\17", 0},
      {"C:\\QV4\\a b.txt", "2", 0xFFFFFFFF},
  };
  // Attributes 0x21 are written as eight uppercase hex digits, zero-padded.
  EXPECT_EQ(FormatKeptLine(kept[0]), "kept|00000021|1|C:\\QV4\\readme_en.txt");
  for (const KeptFile& k : kept) {
    const std::string line = FormatKeptLine(k);
    const auto [kind, fields] = SplitKind(line);
    EXPECT_EQ(kind, kKeptKind);
    EXPECT_EQ(ParseKeptFields(fields), k) << line;
  }
}

TEST(FileLines, SumLinesReadBackAsWritten) {
  const PlacedFile placed[] = {
      {"C:\\QV4\\readme_en.txt", {8000, 0xCBF43926}},
      {"C:\\QV4\\empty.txt", {0, 0}},
      {"C:\\QV4\\big.dat", {0x123456789A, 0xFFFFFFFF}},
  };
  // 8000 is 0x1F40, padded to sixteen hex digits; the checksum takes eight.
  EXPECT_EQ(FormatSumLine("sum", placed[0]),
            "sum|0000000000001F40|CBF43926|C:\\QV4\\readme_en.txt");
  for (const PlacedFile& p : placed) {
    // The kind is whatever the caller passes, so "placed" splits back unchanged.
    const std::string line = FormatSumLine("placed", p);
    const auto [kind, fields] = SplitKind(line);
    EXPECT_EQ(kind, "placed");
    EXPECT_EQ(ParseSumFields(fields), p) << line;
  }
}

TEST(FileLines, FieldsThatAreNotALine) {
  for (const char* fields : {"", "00000021", "00000021|1", "00000021|1|", "00000021||C:\\a",
                             "|1|C:\\a", "0000002G|1|C:\\a", "-1|1|C:\\a", "21 |1|C:\\a"}) {
    EXPECT_FALSE(ParseKeptFields(fields)) << fields;
  }
  for (const char* fields :
       {"", "10|CBF43926", "10|CBF43926|", "|CBF43926|C:\\a", "10||C:\\a", "-10|CBF43926|C:\\a",
        "1G|CBF43926|C:\\a", "10|CBF43926X|C:\\a", "10|1CBF43926|C:\\a"}) {
    EXPECT_FALSE(ParseSumFields(fields)) << fields;
  }
  // A line with no "|" is all kind. The split happens only at the first bar, so a path keeps any
  // later ones.
  EXPECT_EQ(SplitKind("kind only").kind, "kind only");
  EXPECT_EQ(SplitKind("dir|C:\\a|b").fields, "C:\\a|b");
}

}  // namespace
