// The journal's lines: every kind of change written and read back, the marks, and the lines
// that are none of these.
#include "records/journal_lines.h"

#include <gtest/gtest.h>

#include "records/install_journal.h"

namespace {

using Change = InstallJournal::Change;
using Kind = InstallJournal::Kind;
using Keep = InstallJournal::Keep;
using Outcome = InstallJournal::Outcome;

// Each change is written by LineOf and read back by ParseLine. A created file with a known sum
// becomes a "placed" line, with its size as sixteen hex digits (8000 gives 0000000000001F40) and
// its sum as eight. A kept file carries its attributes as eight hex digits, then the kept path,
// then the original path.
TEST(JournalLines, EveryChangeReadsBackAsWritten) {
  const struct {
    Change change;
    const char* line;
  } cases[] = {
      {{Kind::CreatedDir, "C:\\QV4\\UNINST"}, "dir|C:\\QV4\\UNINST"},
      {{Kind::StagingDir, "C:\\QV4\\UNINST\\x.tmp"}, "staging|C:\\QV4\\UNINST\\x.tmp"},
      {{Kind::CreatedFile, "C:\\QV4\\UNINST\\x.log"}, "file|C:\\QV4\\UNINST\\x.log"},
      {{Kind::CreatedFile, "C:\\QV4\\a.txt", {}, 0, Keep::ForTheRun, FileSum{8000, 0xCBF43926}},
       "placed|0000000000001F40|CBF43926|C:\\QV4\\a.txt"},
      {{Kind::KeptFile, "C:\\QV4\\Задачи.txt", "C:\\QV4\\UNINST\\x.kept\\1", 0x21},
       "kept|00000021|C:\\QV4\\UNINST\\x.kept\\1|C:\\QV4\\Задачи.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstallJournal::LineOf(c.change), c.line);
    std::vector<Change> read;
    int ordinal = 0;
    ASSERT_TRUE(InstallJournal::ParseLine(c.line, read, ordinal)) << c.line;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, c.change.kind);
    EXPECT_EQ(read[0].path, c.change.path);
    EXPECT_EQ(read[0].kept_path, c.change.kept_path);
    EXPECT_EQ(read[0].attributes, c.change.attributes);
    EXPECT_EQ(read[0].sum, c.change.sum);
    // ParseLine numbers each change it appends from the counter it is passed, so the first change
    // read with the counter at zero gets ordinal 1.
    EXPECT_EQ(read[0].ordinal, 1);
  }
}

TEST(JournalLines, ForgetCancelsTheLastChangeAndDoneMarksOne) {
  std::vector<Change> read;
  int ordinal = 0;
  // "forget" drops the last change read, the file C:\a\y. "done|2" then marks the change with
  // ordinal 2, the file C:\a\x, as Done, while the directory with ordinal 1 stays Pending.
  for (const char* line : {"dir|C:\\a", "file|C:\\a\\x", "file|C:\\a\\y", "forget", "done|2"}) {
    ASSERT_TRUE(InstallJournal::ParseLine(line, read, ordinal)) << line;
  }
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].path, "C:\\a\\x");
  EXPECT_EQ(read[1].outcome, Outcome::Done);
  EXPECT_EQ(read[0].outcome, Outcome::Pending);
  EXPECT_EQ(DoneLine(12), "done|12");
  EXPECT_EQ(ParseDoneLine("done|12"), 12);
}

TEST(JournalLines, LinesThatAreNoneOfThese) {
  for (const char* line : {"", "dir", "dir|", "file|", "staging|", "moved|C:\\a", "forget|",
                           "done|", "done|x", "done|3", "done|1 ", "placed|10|CBF43926",
                           "placed|x|CBF43926|C:\\a", "kept|21|C:\\k", "kept|2G|C:\\k|C:\\a"}) {
    // Each line is tried against one change with ordinal 1 and the counter at 1. "done|1" would
    // therefore be valid, but "done|3" names no change, and trailing text, missing fields and
    // non-hex numbers are refused the same way.
    std::vector<Change> read = {{Kind::CreatedDir, "C:\\a"}};
    read[0].ordinal = 1;
    int ordinal = 1;
    EXPECT_FALSE(InstallJournal::ParseLine(line, read, ordinal)) << line;
  }
}

}  // namespace
