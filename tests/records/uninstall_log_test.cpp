// The uninstall log: line splitting, the first write, the merge into an earlier log, and
// the failures that must leave an earlier log untouched.
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/text.h"
#include "records/install_journal.h"
#include "records/uninstall_log.h"
#include "tests/fakes/fake_system.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr char kLog[] = "C:\\QV4\\UNINST\\rirovero1_0.log";
const std::string kEnglishHeader =
    "Uninstall RI rov ERO|Do you want to uninstall RI rov ERO?|RI rov ERO is completely "
    "uninstalled.|RI rov ERO is uninstalled but the following files are not deleted:|";

class UninstallLogTest : public ::testing::Test {
 protected:
  // Each test gets a started journal, because WriteUninstallLog takes the run's journal to note
  // its change to the log.
  UninstallLogTest() {
    win.files.AddDrive('C');
    win.files.AddDir("C:\\QV4\\UNINST");
    journal.Start("C:\\QV4\\UNINST\\rirovero1_0.run", "C:\\QV4\\UNINST\\rirovero1_0.kept");
  }

  void Write(const std::vector<std::string>& lines) { WriteUninstallLog(kLog, lines, journal); }

  fakes::FakeWindows win;
  InstallJournal journal;
};

// SplitLines breaks at CR LF, at a lone CR and at a lone LF, and drops one empty piece after a
// final break. "a\n\r" gives "a" and one empty line because an LF followed by a CR is two breaks,
// and "\r\n" alone gives a single empty line.
TEST(SplitLinesTest, BreaksAtCrLfCrOrLf) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"\r\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(platform::SplitLines(text), lines) << text;
}

// Every line, the header included, ends with CR LF, even though none of the given lines carry one.
TEST_F(UninstallLogTest, FirstWriteEndsEveryLineWithCrLf) {
  Write({kEnglishHeader, "C:\\QV4\\a.txt", "C:\\Menu\\x.lnk"});
  EXPECT_EQ(win.files.Content(kLog), kEnglishHeader + "\r\nC:\\QV4\\a.txt\r\nC:\\Menu\\x.lnk\r\n");
}

// The old log is stored in the Cyrillic code page and ends with a bare LF. Its header is replaced
// and its paths keep their spelling and order. A new path is added only if no old or earlier new
// line matches it without case: a.txt falls to A.TXT, NEW.txt falls to new.txt, and old.txt gets
// CR LF.
TEST_F(UninstallLogTest, ReinstallationRefreshesTheHeaderAndAddsOnlyNewPaths) {
  const std::string russian_header =
      "Удаление RI rov ERO|Удалить задачник RI rov ERO и связанные с ним компоненты?|Задачник "
      "RI rov ERO полностью удален.|Задачник RI rov ERO удален, за исключением следующих "
      "файлов:|";
  win.files.AddFile(
      kLog, platform::Utf8ToCodePage(russian_header + "\r\nC:\\QV4\\A.TXT\r\nC:\\QV4\\old.txt\n",
                                     platform::kCodePageCyrillic));
  Write({kEnglishHeader, "C:\\QV4\\a.txt", "C:\\QV4\\new.txt", "C:\\QV4\\NEW.txt"});
  EXPECT_EQ(win.files.Content(kLog),
            kEnglishHeader + "\r\nC:\\QV4\\A.TXT\r\nC:\\QV4\\old.txt\r\nC:\\QV4\\new.txt\r\n");
}

// MergeLogLines keeps the header of the second list and the first list's spelling of a path both
// hold. Case-blind matching of Cyrillic letters depends on the ANSI code page, which is why it is
// checked on Windows.
TEST(MergeLogLinesTest, RussianPathsCompareWithoutCase) {
#ifdef _WIN32
  ASSERT_EQ(GetACP(), 1251u) << "needs the Russian ANSI code page (LC_ALL=ru_RU.UTF-8)";
#endif
  const std::string upper = "C:\\QV4\\ЗАДАЧИ.TXT";
  const std::string lower = "C:\\QV4\\задачи.txt";
  EXPECT_EQ(MergeLogLines({"h", upper}, {"h2", lower}), (std::vector<std::string>{"h2", upper}));
}

// An empty old log and a read-only one are both rewritten. The read-only log's path still survives
// the merge, placed before the new one.
TEST_F(UninstallLogTest, EmptyOrReadOnlyOldLogIsRewritten) {
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only);
    win.files.AddFile(kLog, read_only ? "old header\r\nC:\\QV4\\kept.txt\r\n" : "");
    if (read_only) win.files.SetAttributes(kLog, platform::kAttrReadOnly);
    Write({kEnglishHeader, "C:\\QV4\\a.txt"});
    EXPECT_EQ(win.files.Content(kLog), kEnglishHeader + (read_only ? "\r\nC:\\QV4\\kept.txt" : "") +
                                           "\r\nC:\\QV4\\a.txt\r\n");
  }
}

// The log is ANSI text of the running system; a path its code page cannot hold goes into the
// record beside the log, once, and the rest of the log is written as ever.
TEST_F(UninstallLogTest, PathsTheCodePageCannotHoldGoIntoTheRecord) {
  // Under the Western code page, "Café" fits (é becomes byte E9) but the Cyrillic names do not.
  // Those stay out of the log. Over two writes, neither the repeated path nor its upper-case
  // spelling adds a second entry to the record.
  platform::SetAnsiCodePage(platform::kCodePageWestern);
  const std::string cafe = "C:\\QV4\\Café.txt";
  const std::string tasks = "C:\\QV4\\Задачи.txt";
  UninstallRecord record;
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{kEnglishHeader, cafe, tasks},
        std::vector<std::string>{kEnglishHeader, cafe, tasks, "C:\\QV4\\ЗАДАЧИ.txt"}}) {
    Write(lines);
    RecordUnloggedPaths(record, lines);
  }
  // Resetting to 0 before the checks keeps the Western code page from reaching later tests.
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(win.files.Content(kLog), kEnglishHeader + "\r\nC:\\QV4\\Caf\xe9.txt\r\n");
  EXPECT_EQ(record.unlogged_files, std::vector<std::string>{tasks});
}

TEST(UninstallLogFailureTest, ThrowsAndTheRollBackBringsTheOldLogBack) {
  struct Case {
    const char* name;
    std::function<void(fakes::FakeFileSystem&)> fault;
  };
  const Case cases[] = {
      {"unreadable old log", [](auto& fs) { fs.Lock(kLog); }},
      {"read-only directory", [](auto& fs) { fs.SetReadOnlyDir("C:\\QV4\\UNINST"); }},
      {"full disk", [](auto& fs) { fs.SetFreeSpace(10); }},
  };
  // Each case builds its own machine because the faults differ. Only the lock is lifted before
  // RollBack, so the old log must come back even with a read-only directory or a nearly full disk.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    fakes::FakeWindows machine;
    machine.files.AddDrive('C');
    machine.files.AddFile(kLog, "old log\r\n");
    InstallJournal run;
    run.Start("C:\\QV4\\UNINST\\rirovero1_0.run", "C:\\QV4\\UNINST\\rirovero1_0.kept");
    t.fault(machine.files);
    // Each fault makes WriteUninstallLog throw EStreamError rather than leave a partly written
    // log.
    EXPECT_THROW(WriteUninstallLog(kLog, {kEnglishHeader, "C:\\QV4\\a.txt"}, run), EStreamError);
    machine.files.Unlock(kLog);
    run.RollBack();
    EXPECT_EQ(machine.files.Content(kLog), "old log\r\n");
  }
}

}  // namespace
