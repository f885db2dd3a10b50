// The run log: one dated line per entry, CR LF, the exit status last; no path, no log.
#include "records/run_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/fakes/fake_system.h"

namespace {

// Every Line gets a date and time prefix and ends with CR LF. A line break inside the text is kept
// as given, so the second entry spans two lines under one prefix. ExitStatus adds "exit status N"
// as the final entry.
TEST(RunLog, EachEntryIsOneDatedLineAndTheExitStatusTheLast) {
  fakes::FakeWindows win;
  win.files.AddDrive('C');
  {
    RunLog log("C:\\run.log");
    log.Line("start: RIrovERO.exe /S");
    log.Line("Задача не выполнена:\r\nC:\\QV4\\a.txt");
    log.ExitStatus(4);
  }
  const std::regex expected(
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d start: RIrovERO.exe /S\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Задача не выполнена:\r\nC:\\\\QV4\\\\a.txt\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d exit status 4\r\n");
  EXPECT_TRUE(std::regex_match(win.files.Content("C:\\run.log"), expected))
      << win.files.Content("C:\\run.log");
}

// An empty path and a file that cannot be written both leave Line and ExitStatus writing nothing.
TEST(RunLog, WithoutAPathOrAFileNothingIsWritten) {
  fakes::FakeWindows win;
  win.files.AddDrive('C');
  win.files.SetUnwritable("C:\\run.log");
  RunLog none("");
  RunLog refused("C:\\run.log");
  none.Line("x");
  refused.ExitStatus(0);
  EXPECT_FALSE(win.files.FileExists("C:\\run.log"));
}

}  // namespace
